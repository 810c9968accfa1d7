#pragma once
// Save files: one NRBF file per named record. Current files live in
// <persistent data path>/Quillane/<name>.meta; older installs kept them directly after
// the data path with no separator (<persistent data path><name>.meta), which is read
// for migration and kept exactly so.
#include <cstdint>
#include <functional>
#include <optional>
#include <span>
#include <string>
#include <vector>

#include "engine/core/Debug.h"
#include "engine/storage/SaveWriter.h"
#include "engine/storage/nrbf/Serialize.h"

namespace game {

// The records of one save, encoded on the main thread and written together.
struct SaveBatch {
    std::vector<engine::SaveFiles::StagedFile> files;
};

class SerializationManager {
public:
    // Folder of the current save files, under the persistent data path.
    static inline std::string folderName = "Quillane";

    // Writes `data` as record `name` at the current location, creating the folder when
    // missing. The previous file stays intact until the new one is complete. While a
    // batch is gathering (Gathering below), the record is only encoded into it and true
    // means it was; the batch's files are then written together.
    template <class T>
    static bool Save(const T& data, const std::string& name) {
        return SaveBytes(engine::nrbf::Serialize(data), name);
    }

    // As Save, for a record whose encoding is too long for one frame: while a batch is
    // gathering, `encode` makes its bytes on the writer's thread, so it must own a
    // snapshot of the record (taken now, this frame: the save's one point in time);
    // otherwise it runs at once.
    static bool SaveEncodedLater(const std::string& name, std::function<std::vector<std::uint8_t>()> encode);

    // While alive, every Save on this thread goes into `batch` instead of to disk.
    class Gathering {
    public:
        explicit Gathering(SaveBatch& batch);
        ~Gathering();
        Gathering(const Gathering&) = delete;
        Gathering& operator=(const Gathering&) = delete;

    private:
        SaveBatch* previous_;
    };

    // Hands a gathered batch to the writer; nothing (logged) when the folder cannot be
    // made. An empty batch gets a ticket too, that is done at once.
    static std::optional<engine::SaveWriter::Ticket> Submit(SaveBatch&& batch);
    // Waits for a submitted batch and logs what happened; true when its files are current.
    static bool Finish(engine::SaveWriter::Ticket ticket);
    // Saves that did not reach the disk in this run (a runner's exit status tells of them).
    static int FailedSaves();

    // Record `name` from the current location. Nothing when the folder or file is
    // missing. A file that cannot be decoded gives nothing and "Failed to load Data"
    // with its path and the reason, and is kept aside as "<name>.meta.corrupt-N" so
    // the next save cannot overwrite it. Fields the file lacks or holds with another
    // type keep their defaults and are logged by name.
    template <class T>
    static std::optional<T> LoadFile(const std::string& name) {
        if (!CurrentFolderExists()) return std::nullopt;
        return Decode<T>(CurrentPath(name), Place::Current);
    }

    // Record `name` from the older location; same failure handling, except that a bad
    // file stays where it is (nothing writes there).
    template <class T>
    static std::optional<T> Load(const std::string& name) {
        return Decode<T>(OlderPath(name), Place::Older);
    }

    // Deletes the older-location file of `name` when it exists.
    static void DeleteFile(const std::string& name);
    // Whether the older-location file of `name` exists.
    static bool IsFileSaved(const std::string& name);

    // Once per run, before the first read: removes the temporary files of interrupted
    // writes and keeps aside every record file that is not a readable stream at all
    // (also those nobody reads back, which a later write would replace unseen).
    static void TidySaveFolder();

    static std::string CurrentFolder();
    static std::string CurrentPath(const std::string& name);
    static std::string OlderPath(const std::string& name);

private:
    enum class Place { Current, Older };

    // A record file is one stream and nothing after it.
    static engine::nrbf::ReadLimits RecordLimits() {
        engine::nrbf::ReadLimits limits;
        limits.allowTrailingBytes = false;
        return limits;
    }

    static bool SaveBytes(std::vector<std::uint8_t> bytes, const std::string& name);
    static bool CurrentFolderExists();
    // The file's bytes; nothing when missing (silently) or unreadable (handled as damaged).
    static std::optional<std::string> ReadFile(const std::string& path, Place place);
    static void OnDamaged(const std::string& path, const std::string& reason, Place place);
    static void OnMismatch(const std::string& path, const engine::nrbf::DecodeReport& report, Place place);

    template <class T>
    static std::optional<T> Decode(const std::string& path, Place place) {
        auto bytes = ReadFile(path, place);
        if (!bytes) return std::nullopt;
        engine::nrbf::DecodeReport report;
        auto record = engine::nrbf::Deserialize<T>(
            std::span<const std::uint8_t>(reinterpret_cast<const std::uint8_t*>(bytes->data()), bytes->size()),
            report, RecordLimits());
        if (!record)
            OnDamaged(path, report.error, place);
        else if (!report.Clean())
            OnMismatch(path, report, place);
        return record;
    }
};

}  // namespace game
