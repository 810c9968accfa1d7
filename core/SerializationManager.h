#pragma once
// Save files: one NRBF file per named record. Current files live in
// <persistent data path>/Quillane/<name>.meta; older installs kept them directly after
// the data path with no separator (<persistent data path><name>.meta), which is read
// for migration and kept exactly so.
#include <chrono>
#include <cstdint>
#include <exception>
#include <functional>
#include <future>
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

    // A decoded record and what the decoding noted, before anything is logged.
    template <class T>
    struct Decoded {
        std::optional<T> record;
        engine::nrbf::DecodeReport report;
    };

    // A record file this large is decoded on a worker thread (LoadFileInBackground);
    // a smaller one within the call, so what lands in which frame stays the same.
    static constexpr std::size_t kBackgroundDecodeBytes = 64 * 1024;

    // What LoadFile gives, with the decoding of a large file done away from the main
    // thread: the file is read at once, Ready() says when the record can be taken, and
    // Take() (main thread, once) logs and keeps a damaged file aside as LoadFile does.
    template <class T>
    class PendingLoad {
    public:
        bool Ready() const {
            return !pending_.valid() || pending_.wait_for(std::chrono::seconds(0)) == std::future_status::ready;
        }
        std::optional<T> Take() {
            if (pending_.valid()) decoded_ = pending_.get();
            if (!path_.empty()) return Report(path_, decoded_, Place::Current);
            return std::nullopt;
        }

    private:
        friend class SerializationManager;
        std::string path_;  // empty: nothing to read
        Decoded<T> decoded_;
        std::future<Decoded<T>> pending_;
    };

    template <class T>
    static PendingLoad<T> LoadFileInBackground(const std::string& name) {
        PendingLoad<T> load;
        if (!CurrentFolderExists()) return load;
        const std::string path = CurrentPath(name);
        auto bytes = ReadFile(path, Place::Current);
        if (!bytes) return load;
        load.path_ = path;
        if (bytes->size() < kBackgroundDecodeBytes)
            load.decoded_ = DecodeBytes<T>(*bytes);
        else
            load.pending_ = std::async(std::launch::async, [b = std::move(*bytes)] { return DecodeBytes<T>(b); });
        return load;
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

    // Bytes to record, logging nothing: runs on any thread.
    template <class T>
    static Decoded<T> DecodeBytes(const std::string& bytes) {
        Decoded<T> out;
        try {
            out.record = engine::nrbf::Deserialize<T>(
                std::span<const std::uint8_t>(reinterpret_cast<const std::uint8_t*>(bytes.data()), bytes.size()),
                out.report, RecordLimits());
        } catch (const std::exception&) {
            out.record.reset();
            out.report.error = "out of memory";
        }
        return out;
    }

    template <class T>
    static std::optional<T> Report(const std::string& path, Decoded<T>& decoded, Place place) {
        if (!decoded.record)
            OnDamaged(path, decoded.report.error, place);
        else if (!decoded.report.Clean())
            OnMismatch(path, decoded.report, place);
        return std::move(decoded.record);
    }

    template <class T>
    static std::optional<T> Decode(const std::string& path, Place place) {
        auto bytes = ReadFile(path, place);
        if (!bytes) return std::nullopt;
        Decoded<T> decoded = DecodeBytes<T>(*bytes);
        return Report(path, decoded, place);
    }
};

}  // namespace game
