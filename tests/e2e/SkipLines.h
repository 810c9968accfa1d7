#pragma once
// The log's "<Owner>.<call> skipped: no <Owner>" lines. A skip is right only while its
// owner's class is not in the build (or its instance can be missing, which these runs
// of the whole game never hit); the owners not built yet are listed here by hand, and
// the list is checked against the source tree.
#include <cctype>
#include <set>
#include <string>
#include <string_view>
#include <vector>

#include "engine/core/Debug.h"

namespace e2e {

inline const std::set<std::string, std::less<>> kOwnersNotBuiltYet = {
    "OutlineHighlight",
};

// The owner a skip line names, or "" for any other line.
inline std::string SkippedOwner(std::string_view line) {
    constexpr std::string_view marker = " skipped: no ";
    const size_t at = line.find(marker);
    if (at == std::string_view::npos) return {};
    const size_t start = at + marker.size();
    size_t end = start;
    while (end < line.size() && (std::isalnum(static_cast<unsigned char>(line[end])) || line[end] == '_')) ++end;
    return std::string(line.substr(start, end - start));
}

// Skip lines whose owner is built: each is a call that should have been made.
inline std::vector<std::string> SkipsOfBuiltOwners(const std::vector<std::string>& lines) {
    std::vector<std::string> out;
    for (const std::string& line : lines) {
        const std::string owner = SkippedOwner(line);
        if (!owner.empty() && !kOwnersNotBuiltYet.contains(owner)) out.push_back(line);
    }
    return out;
}

inline std::vector<std::string> MessagesOf(const engine::LogCapture& log) {
    std::vector<std::string> out;
    for (const auto& e : log.entries()) out.push_back(e.message);
    return out;
}

}  // namespace e2e
