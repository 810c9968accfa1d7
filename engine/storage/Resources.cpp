#include "engine/storage/Resources.h"

#include <algorithm>
#include <filesystem>
#include <mutex>
#include <system_error>

#include "engine/core/Debug.h"
#include "engine/storage/Files.h"

#ifndef SORTLINE_CONTENT_DIR
#define SORTLINE_CONTENT_DIR "content/data"
#endif

namespace engine {
namespace fs = std::filesystem;

namespace {
std::mutex rootMutex;
std::string rootOverride;

// The file or folder under the root, or nothing (logged) when `relative` is absolute
// or climbs out of the root: content never names files elsewhere.
std::optional<fs::path> Resolve(const std::string& relative) {
    const fs::path rel = fs::path(relative).lexically_normal();
    if (rel.is_absolute()) {
        Debug::LogError("Resources: \"" + relative + "\" is not a path under the content root");
        return std::nullopt;
    }
    for (const auto& part : rel) {
        if (part == "..") {
            Debug::LogError("Resources: \"" + relative + "\" leaves the content root");
            return std::nullopt;
        }
    }
    fs::path full = fs::path(Resources::root());
    if (!rel.empty() && rel != ".") full /= rel;
    return full;
}

std::optional<std::string> ReadFile(const fs::path& path) {
    auto text = Files::ReadAll(path, Resources::kMaxFileBytes);
    if (!text) Debug::LogError("Resources: could not read " + path.string() + "; left out");
    return text;
}
}  // namespace

void Resources::SetRoot(const std::string& path) {
    std::lock_guard lock(rootMutex);
    rootOverride = path;
}

std::string Resources::root() {
    std::lock_guard lock(rootMutex);
    return rootOverride.empty() ? defaultRoot() : rootOverride;
}

std::string Resources::defaultRoot() { return SORTLINE_CONTENT_DIR; }

std::vector<TextAsset> Resources::LoadAllText(const std::string& folderPath) {
    std::vector<TextAsset> out;
    const auto dir = Resolve(folderPath);
    if (!dir) return out;

    std::error_code ec;
    if (!fs::is_directory(*dir, ec)) {
        Debug::LogWarning("Resources: no folder " + dir->string());
        return out;
    }

    std::vector<fs::path> files;
    for (fs::directory_iterator it(*dir, ec), end; !ec && it != end; it.increment(ec)) {
        const fs::path& path = it->path();
        const std::string name = path.filename().string();
        // Hidden files are editor leftovers, not content.
        if (path.extension() != ".json" || name.front() == '.') continue;
        files.push_back(path);
    }
    if (ec) Debug::LogError("Resources: cannot list all of " + dir->string() + ": " + ec.message());

    std::sort(files.begin(), files.end(),
              [](const fs::path& a, const fs::path& b) { return a.filename().string() < b.filename().string(); });

    for (const auto& path : files) {
        const auto status = fs::status(path, ec);
        if (fs::is_directory(status)) continue;  // a folder that happens to end in .json
        if (!fs::is_regular_file(status)) {
            // Never open a pipe or a dangling link: it would block or fail.
            Debug::LogError("Resources: " + path.string() + " is not a readable file; skipped");
            continue;
        }
        auto text = ReadFile(path);
        if (!text) continue;
        out.push_back({path.stem().string(), std::move(*text)});
    }
    return out;
}

std::optional<std::string> Resources::LoadText(const std::string& path) {
    const auto file = Resolve(path);
    if (!file) return std::nullopt;

    std::error_code ec;
    const auto status = fs::status(*file, ec);
    if (!fs::exists(status)) {
        Debug::LogWarning("Resources: no file " + file->string());
        return std::nullopt;
    }
    if (!fs::is_regular_file(status)) {
        Debug::LogError("Resources: " + file->string() + " is not a readable file");
        return std::nullopt;
    }
    return ReadFile(*file);
}

std::optional<Json> Resources::LoadJsonList(const std::string& path, std::string_view items, std::string& problem) {
    const auto text = LoadText(path);
    if (!text) {
        problem = "could not be loaded";
        return std::nullopt;
    }
    std::string reason;
    auto json = TryParseJson(*text, &reason);
    if (!json) {
        problem = "not valid JSON (" + reason + ")";
        return std::nullopt;
    }
    if (!json->is_array()) {
        problem = std::string("holds ") + json->type_name() + ", not a list of " + std::string(items);
        return std::nullopt;
    }
    return json;
}

}  // namespace engine
