#pragma once
// One save as one transaction over several files of one folder: every file is written
// and synced under a staged name ("<name>.pending"), then a small journal
// ("save.journal") listing them with their sizes and checksums is made current, which
// is the commit point, then the staged files are renamed over the current ones and the
// journal is removed. RecoverSave, run before the folder is read, finishes a save
// whose journal is complete and drops one that never got that far, so a reader always
// sees the files of one save, never a mix.
//
// Nothing here logs: the writer may run on a worker thread, so errors come back as text
// for the caller to log.
#include <cstdint>
#include <filesystem>
#include <functional>
#include <span>
#include <string>
#include <vector>

namespace engine::SaveFiles {

constexpr const char* kJournalName = "save.journal";
constexpr const char* kStagedEnding = ".pending";

struct StagedFile {
    std::string name;  // a plain file name inside the folder
    std::vector<std::uint8_t> bytes;
    // When set, the bytes are made by it on the writer's thread before the commit (it
    // must own what it reads); empty bytes from it fail the save. CommitFiles takes bytes.
    std::function<std::vector<std::uint8_t>()> encode = nullptr;
};

// The file operations a commit makes, one call per step, so tests can stop a save at
// any of them. Each returns 0 or an errno value.
class FileOps {
public:
    virtual ~FileOps() = default;
    // Creates or replaces `path` with `bytes` and syncs it to disk.
    virtual int WriteSynced(const std::filesystem::path& path, std::span<const std::uint8_t> bytes) = 0;
    virtual int Rename(const std::filesystem::path& from, const std::filesystem::path& to) = 0;
    // A missing file is not an error.
    virtual int Remove(const std::filesystem::path& path) = 0;
    // Makes the folder's renames and removals durable.
    virtual int SyncFolder(const std::filesystem::path& folder) = 0;
};

// The operating system's own calls.
FileOps& SystemFileOps();

struct Outcome {
    bool ok = true;
    std::string error;          // why it failed
    std::vector<std::string> notes;  // what recovery did, for the log
};

// Makes `files` current in `folder` together. The folder must exist. A save left
// unfinished by an earlier failure is finished (or dropped) first.
Outcome CommitFiles(const std::filesystem::path& folder, std::span<const StagedFile> files,
                    FileOps& ops = SystemFileOps());

// Finishes or drops an interrupted save in `folder`; nothing to do is ok with no notes.
Outcome RecoverSave(const std::filesystem::path& folder, FileOps& ops = SystemFileOps());

// A 64-bit checksum: the journal's check that a staged file is the one it lists.
std::uint64_t Checksum(std::span<const std::uint8_t> bytes);

}  // namespace engine::SaveFiles
