#include "core/SerializationManager.h"

#include <filesystem>
#include <atomic>
#include <set>

#include "core/SavePointPreferences.h"
#include "engine/storage/Application.h"
#include "engine/storage/Files.h"

namespace game {
namespace {

constexpr std::string_view kRecordEnding = ".meta";

// Damaged current files that could not be moved aside: never written over in this run.
std::set<std::string>& UnmovableFiles() {
    static std::set<std::string> files;
    return files;
}

// The batch the saving actions of this thread encode into, when one is gathering.
thread_local SaveBatch* gathering = nullptr;
std::atomic<int> failedSaves{0};

std::string Joined(const std::vector<std::string>& names) {
    std::string out;
    for (const std::string& n : names) out += (out.empty() ? "" : ", ") + n;
    return out;
}

}  // namespace

std::string SerializationManager::CurrentFolder() {
    return engine::Application::persistentDataPath() + "/" + folderName;
}

std::string SerializationManager::CurrentPath(const std::string& name) {
    return CurrentFolder() + "/" + name + std::string(kRecordEnding);
}

std::string SerializationManager::OlderPath(const std::string& name) {
    // No separator: older installs joined the path and the name directly.
    return engine::Application::persistentDataPath() + name + std::string(kRecordEnding);
}

bool SerializationManager::CurrentFolderExists() { return engine::Files::IsDirectory(CurrentFolder()); }

SerializationManager::Gathering::Gathering(SaveBatch& batch) : previous_(gathering) { gathering = &batch; }

SerializationManager::Gathering::~Gathering() { gathering = previous_; }

bool SerializationManager::SaveBytes(std::vector<std::uint8_t> bytes, const std::string& name) {
    if (!UnmovableFiles().empty()) {
        const std::string path = CurrentPath(name);
        if (UnmovableFiles().count(path)) {
            engine::Debug::LogError("Not writing " + path + ": it holds a damaged save that could not be kept aside");
            return false;
        }
    }
    if (bytes.empty()) {
        engine::Debug::LogError("Cannot encode record " + name);
        return false;
    }
    const std::string file = name + std::string(kRecordEnding);
    if (SaveBatch* batch = gathering) {
        // A record saved twice in one save: the later state is the one written.
        for (auto& staged : batch->files)
            if (staged.name == file) {
                staged.bytes = std::move(bytes);
                staged.encode = nullptr;
                return true;
            }
        batch->files.push_back({file, std::move(bytes)});
        return true;
    }
    SaveBatch single;
    single.files.push_back({file, std::move(bytes)});
    const auto ticket = Submit(std::move(single));
    return ticket && Finish(*ticket);
}

bool SerializationManager::SaveEncodedLater(const std::string& name, std::function<std::vector<std::uint8_t>()> encode) {
    SaveBatch* batch = gathering;
    if (!batch || UnmovableFiles().count(CurrentPath(name))) return SaveBytes(encode(), name);
    const std::string file = name + std::string(kRecordEnding);
    for (auto& staged : batch->files)
        if (staged.name == file) {
            staged.bytes.clear();
            staged.encode = std::move(encode);
            return true;
        }
    batch->files.push_back({file, {}, std::move(encode)});
    return true;
}

std::optional<engine::SaveWriter::Ticket> SerializationManager::Submit(SaveBatch&& batch) {
    const std::string folder = CurrentFolder();
    if (!batch.files.empty() && !engine::Files::IsDirectory(folder) && !engine::Files::CreateDirectories(folder)) {
        engine::Debug::LogError("Cannot create save folder " + folder);
        ++failedSaves;
        return std::nullopt;
    }
    return engine::SaveWriter::Get().Submit(folder, std::move(batch.files));
}

bool SerializationManager::Finish(engine::SaveWriter::Ticket ticket) {
    const engine::SaveFiles::Outcome outcome = engine::SaveWriter::Get().Collect(ticket);
    for (const std::string& note : outcome.notes) engine::Debug::LogWarning(note);
    if (!outcome.ok) {
        engine::Debug::LogError(outcome.error);
        ++failedSaves;
    }
    return outcome.ok;
}

int SerializationManager::FailedSaves() { return failedSaves.load(); }

std::optional<std::string> SerializationManager::ReadFile(const std::string& path, Place place) {
    // What was handed to the writer is what a read must see.
    engine::SaveWriter::Get().WaitIdle();
    if (!engine::Files::Exists(path)) return std::nullopt;
    auto bytes = engine::Files::ReadAll(path);
    if (!bytes) OnDamaged(path, "it cannot be read", place);
    return bytes;
}

void SerializationManager::OnDamaged(const std::string& path, const std::string& reason, Place place) {
    const std::string head = "Failed to load Data: " + path + " is damaged (" + reason + ")";
    if (place == Place::Older) {
        engine::Debug::LogError(head + "; it stays where it is and defaults are used");
        return;
    }
    if (auto aside = engine::Files::KeepAside(path)) {
        engine::Debug::LogError(head + "; kept it as " + aside->string() + " and defaults are used");
    } else {
        UnmovableFiles().insert(path);
        engine::Debug::LogError(head + "; it could not be kept aside, so it is not written over in this run;"
                                       " defaults are used");
    }
}

void SerializationManager::OnMismatch(const std::string& path, const engine::nrbf::DecodeReport& report, Place place) {
    std::string text = "Save file " + path + " does not match its record:";
    if (!report.missing.empty()) text += " not in the file, left at defaults: " + Joined(report.missing) + ";";
    if (!report.mistyped.empty()) text += " of another type, left at defaults: " + Joined(report.mistyped) + ";";
    if (!report.unknown.empty()) text += " not known, ignored: " + Joined(report.unknown) + ";";
    // The next save would drop what could not be used; the file as found stays beside it.
    if (place == Place::Current && report.LostSomething()) {
        if (auto copy = engine::Files::KeepCopyAside(path))
            text += " the file as found is kept as " + copy->string();
        else
            text += " the file as found could not be kept";
    }
    if (text.back() == ';') text.pop_back();
    engine::Debug::LogWarning(text);
}

void SerializationManager::TidySaveFolder() {
    namespace fs = std::filesystem;
    const fs::path folder = CurrentFolder();
    const auto isRecord = [](std::string_view name) {
        return name.size() > kRecordEnding.size() && name.ends_with(kRecordEnding);
    };
    engine::SaveWriter::Get().WaitIdle();
    // A save cut short is finished or dropped before anything is read.
    const engine::SaveFiles::Outcome recovered = engine::SaveFiles::RecoverSave(folder);
    for (const std::string& note : recovered.notes) engine::Debug::LogWarning(note);
    if (!recovered.ok) engine::Debug::LogError(recovered.error);
    engine::Files::RemoveStrayTemps(folder, isRecord);
    // The preferences of saved objects back to the save point the records are from.
    SavePointPreferences::Restore(folder);

    std::error_code ec;
    std::vector<std::string> records;
    for (fs::directory_iterator it(folder, ec), end; !ec && it != end; it.increment(ec))
        if (isRecord(it->path().filename().string())) records.push_back(it->path().string());
    for (const std::string& path : records) {
        auto bytes = ReadFile(path, Place::Current);
        if (!bytes) continue;
        std::string why;
        const auto span = std::span<const std::uint8_t>(reinterpret_cast<const std::uint8_t*>(bytes->data()), bytes->size());
        if (!engine::nrbf::Read(span, RecordLimits(), &why)) OnDamaged(path, why.empty() ? "malformed stream" : why, Place::Current);
    }
}

void SerializationManager::DeleteFile(const std::string& name) {
    const std::string path = OlderPath(name);
    if (engine::Files::Exists(path)) engine::Files::Delete(path);
}

bool SerializationManager::IsFileSaved(const std::string& name) { return engine::Files::Exists(OlderPath(name)); }

}  // namespace game
