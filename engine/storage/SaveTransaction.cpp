#include "engine/storage/SaveTransaction.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <charconv>
#include <cstdio>
#include <cstring>
#include <set>
#include <sstream>
#include <system_error>

namespace engine::SaveFiles {
namespace fs = std::filesystem;

namespace {

constexpr const char* kJournalHead = "sortline save journal 1";
constexpr const char* kJournalTemp = "save.journal.tmp";
// A record is far smaller; anything larger is not ours to read back.
constexpr std::uintmax_t kMaxStagedBytes = 256u * 1024u * 1024u;

class OsFileOps final : public FileOps {
public:
    int WriteSynced(const fs::path& path, std::span<const std::uint8_t> bytes) override {
        // O_NOFOLLOW: never write through a link planted under a staged name.
        const int fd = ::open(path.c_str(), O_WRONLY | O_CREAT | O_TRUNC | O_CLOEXEC | O_NOFOLLOW, 0644);
        if (fd < 0) return errno;
        int err = 0;
        const std::uint8_t* data = bytes.data();
        std::size_t left = bytes.size();
        while (left > 0 && err == 0) {
            const ssize_t n = ::write(fd, data, left);
            if (n < 0 && errno == EINTR) continue;
            if (n < 0) err = errno;
            else if (n == 0) err = EIO;
            else {
                data += n;
                left -= static_cast<std::size_t>(n);
            }
        }
        if (err == 0 && ::fsync(fd) != 0) err = errno;
        if (::close(fd) != 0 && err == 0) err = errno;
        return err;
    }
    int Rename(const fs::path& from, const fs::path& to) override {
        return ::rename(from.c_str(), to.c_str()) == 0 ? 0 : errno;
    }
    int Remove(const fs::path& path) override {
        if (::unlink(path.c_str()) == 0 || errno == ENOENT) return 0;
        return errno;
    }
    int SyncFolder(const fs::path& folder) override {
        const int fd = ::open(folder.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
        if (fd < 0) return errno;
        // Some file systems refuse to sync folders; their renames are as durable as they get.
        const int err = ::fsync(fd) == 0 || errno == EINVAL || errno == EROFS ? 0 : errno;
        ::close(fd);
        return err;
    }
};

// Thread-safe, unlike strerror: the worker thread builds these texts.
std::string ErrnoText(int err) { return std::generic_category().message(err); }

// 0, or ENOENT when missing, or another errno; a non-regular file is EISDIR.
int ReadBytes(const fs::path& path, std::vector<std::uint8_t>& out) {
    out.clear();
    const int fd = ::open(path.c_str(), O_RDONLY | O_CLOEXEC | O_NOFOLLOW);
    if (fd < 0) return errno;
    struct stat st {};
    int err = 0;
    if (::fstat(fd, &st) != 0) err = errno;
    else if (!S_ISREG(st.st_mode)) err = EISDIR;
    else if (static_cast<std::uintmax_t>(st.st_size) > kMaxStagedBytes) err = EFBIG;
    if (err == 0) {
        out.resize(static_cast<std::size_t>(st.st_size));
        std::size_t got = 0;
        while (got < out.size()) {
            const ssize_t n = ::read(fd, out.data() + got, out.size() - got);
            if (n < 0 && errno == EINTR) continue;
            if (n <= 0) {
                err = n < 0 ? errno : EIO;  // shorter than it said: changed under us
                break;
            }
            got += static_cast<std::size_t>(n);
        }
    }
    ::close(fd);
    return err;
}

struct JournalEntry {
    std::string name;
    std::uint64_t size = 0;
    std::uint64_t checksum = 0;
};

bool PlainName(std::string_view name) {
    return !name.empty() && name != "." && name != ".." && name.find('/') == std::string_view::npos &&
           name.find('\n') == std::string_view::npos && name.find('\0') == std::string_view::npos &&
           name != kJournalName && name != kJournalTemp;
}

std::string JournalText(std::span<const StagedFile> files) {
    std::ostringstream out;
    out << kJournalHead << '\n';
    for (const StagedFile& f : files) {
        char hex[17];
        std::snprintf(hex, sizeof hex, "%016llx", static_cast<unsigned long long>(Checksum(f.bytes)));
        out << f.bytes.size() << ' ' << hex << ' ' << f.name << '\n';
    }
    out << "end " << files.size() << '\n';
    return out.str();
}

// The entries of a whole journal; false for one cut short or not ours.
bool ParseJournal(std::string_view text, std::vector<JournalEntry>& entries) {
    entries.clear();
    std::size_t pos = 0;
    const auto nextLine = [&](std::string_view& line) {
        const std::size_t end = text.find('\n', pos);
        if (end == std::string_view::npos) return false;  // a line without its newline was cut short
        line = text.substr(pos, end - pos);
        pos = end + 1;
        return true;
    };
    std::string_view line;
    if (!nextLine(line) || line != kJournalHead) return false;
    while (nextLine(line)) {
        if (line.starts_with("end ")) {
            std::size_t count = 0;
            const auto digits = line.substr(4);
            const auto r = std::from_chars(digits.data(), digits.data() + digits.size(), count);
            return r.ec == std::errc{} && r.ptr == digits.data() + digits.size() && count == entries.size() &&
                   pos == text.size();
        }
        JournalEntry e;
        const auto r1 = std::from_chars(line.data(), line.data() + line.size(), e.size);
        if (r1.ec != std::errc{} || r1.ptr == line.data() + line.size() || *r1.ptr != ' ') return false;
        const char* hexStart = r1.ptr + 1;
        const auto r2 = std::from_chars(hexStart, line.data() + line.size(), e.checksum, 16);
        if (r2.ec != std::errc{} || r2.ptr - hexStart != 16 || r2.ptr == line.data() + line.size() || *r2.ptr != ' ')
            return false;
        e.name = std::string(r2.ptr + 1, line.data() + line.size());
        if (!PlainName(e.name)) return false;
        entries.push_back(std::move(e));
    }
    return false;
}

bool Matches(const std::vector<std::uint8_t>& bytes, const JournalEntry& e) {
    return bytes.size() == e.size && Checksum(bytes) == e.checksum;
}

std::vector<fs::path> StagedFilesIn(const fs::path& folder) {
    std::vector<fs::path> out;
    std::error_code ec;
    for (fs::directory_iterator it(folder, ec), end; !ec && it != end; it.increment(ec)) {
        const std::string name = it->path().filename().string();
        if (name.size() > std::strlen(kStagedEnding) && name.ends_with(kStagedEnding)) out.push_back(it->path());
    }
    return out;
}

// Removes the staged files and the journal's temporary file; how many went.
std::size_t DropStaged(const fs::path& folder, FileOps& ops) {
    std::size_t dropped = 0;
    for (const fs::path& p : StagedFilesIn(folder))
        if (ops.Remove(p) == 0) ++dropped;
    struct stat st {};
    if (::lstat((folder / kJournalTemp).c_str(), &st) == 0 && ops.Remove(folder / kJournalTemp) == 0) ++dropped;
    return dropped;
}

}  // namespace

FileOps& SystemFileOps() {
    static OsFileOps ops;
    return ops;
}

std::uint64_t Checksum(std::span<const std::uint8_t> bytes) {
    // Eight bytes a step: a save of a few megabytes is checked in about a millisecond.
    std::uint64_t h = 14695981039346656037ull ^ bytes.size();
    const auto mix = [&h](std::uint64_t w) {
        h = (h ^ w) * 0x9E3779B97F4A7C15ull;
        h ^= h >> 29;
    };
    std::size_t i = 0;
    for (; i + 8 <= bytes.size(); i += 8) {
        std::uint64_t w;
        std::memcpy(&w, bytes.data() + i, 8);
        mix(w);
    }
    std::uint64_t tail = 0;
    for (std::size_t k = 0; i + k < bytes.size(); ++k) tail |= std::uint64_t{bytes[i + k]} << (8 * k);
    mix(tail);
    return h;
}

Outcome RecoverSave(const fs::path& folder, FileOps& ops) {
    Outcome out;
    const fs::path journal = folder / kJournalName;
    std::vector<std::uint8_t> text;
    const int readErr = ReadBytes(journal, text);
    if (readErr == ENOENT || readErr == ENOTDIR) {
        // No commit point reached: whatever was staged belongs to a save that never happened.
        if (const std::size_t n = DropStaged(folder, ops); n > 0) {
            ops.SyncFolder(folder);
            out.notes.push_back("Dropped an interrupted save in " + folder.string() + " (" + std::to_string(n) +
                                " unfinished files); the save before it stays current");
        }
        return out;
    }
    std::vector<JournalEntry> entries;
    if (readErr != 0 ||
        !ParseJournal(std::string_view(reinterpret_cast<const char*>(text.data()), text.size()), entries)) {
        // A journal is made current whole, so a damaged one was never a commit.
        DropStaged(folder, ops);
        ops.Remove(journal);
        ops.SyncFolder(folder);
        out.notes.push_back("Dropped an interrupted save in " + folder.string() + ": its journal " +
                            (readErr != 0 ? "cannot be read (" + ErrnoText(readErr) + ")" : std::string("is incomplete")) +
                            "; the save before it stays current");
        return out;
    }

    std::size_t moved = 0;
    std::vector<std::string> problems;
    std::vector<std::uint8_t> bytes;
    for (const JournalEntry& e : entries) {
        const fs::path staged = folder / (e.name + kStagedEnding);
        const fs::path target = folder / e.name;
        if (ReadBytes(staged, bytes) == 0 && Matches(bytes, e)) {
            if (const int err = ops.Rename(staged, target); err != 0)
                problems.push_back("cannot make " + target.string() + " current: " + ErrnoText(err));
            else
                ++moved;
            continue;
        }
        // Made current before the interruption, or lost: the current file tells which.
        if (ReadBytes(target, bytes) != 0 || !Matches(bytes, e))
            problems.push_back(target.string() + " is neither the saved file nor its staged copy");
    }
    ops.SyncFolder(folder);
    if (!problems.empty()) {
        std::string why;
        for (const std::string& p : problems) why += (why.empty() ? "" : "; ") + p;
        // Nothing better can be done with this journal: it goes, so later saves can run.
        DropStaged(folder, ops);
        ops.Remove(journal);
        ops.SyncFolder(folder);
        out.ok = false;
        out.error = "An interrupted save in " + folder.string() + " could not be finished: " + why;
        return out;
    }
    if (const int err = ops.Remove(journal); err != 0) {
        out.ok = false;
        out.error = "Cannot remove the journal " + journal.string() + ": " + ErrnoText(err);
        return out;
    }
    DropStaged(folder, ops);  // strays of a save given up before this one
    ops.SyncFolder(folder);
    if (moved > 0)
        out.notes.push_back("Finished an interrupted save in " + folder.string() + ": " + std::to_string(moved) +
                            " of " + std::to_string(entries.size()) + " files made current");
    return out;
}

Outcome CommitFiles(const fs::path& folder, std::span<const StagedFile> files, FileOps& ops) {
    Outcome out = RecoverSave(folder, ops);
    if (!out.ok) return out;
    if (files.empty()) return out;
    std::set<std::string_view> names;
    for (const StagedFile& f : files) {
        if (!PlainName(f.name) || !names.insert(f.name).second) {
            out.ok = false;
            out.error = "Cannot save \"" + f.name + "\": not a plain file name, or named twice in one save";
            return out;
        }
    }
    // A rename cannot replace a folder: found now, before anything is written, rather
    // than after the commit point, where it would leave the save half made current.
    for (const StagedFile& f : files) {
        struct stat st {};
        if (::lstat((folder / f.name).c_str(), &st) == 0 && S_ISDIR(st.st_mode)) {
            out.ok = false;
            out.error = "Cannot write " + (folder / f.name).string() + ": a folder is in the way";
            return out;
        }
    }
    const auto fail = [&](std::string why) {
        // Before the commit point nothing current has changed: the staged files go.
        DropStaged(folder, ops);
        out.ok = false;
        out.error = std::move(why);
        return out;
    };

    for (const StagedFile& f : files) {
        const fs::path staged = folder / (f.name + kStagedEnding);
        if (const int err = ops.WriteSynced(staged, f.bytes); err != 0)
            return fail("Cannot write " + (folder / f.name).string() + ": " + ErrnoText(err));
    }
    if (const int err = ops.SyncFolder(folder); err != 0)
        return fail("Cannot sync the save folder " + folder.string() + ": " + ErrnoText(err));
    const std::string journalText = JournalText(files);
    const fs::path temp = folder / kJournalTemp;
    const fs::path journal = folder / kJournalName;
    if (const int err = ops.WriteSynced(
            temp, std::span(reinterpret_cast<const std::uint8_t*>(journalText.data()), journalText.size()));
        err != 0)
        return fail("Cannot write the save journal " + journal.string() + ": " + ErrnoText(err));
    if (const int err = ops.Rename(temp, journal); err != 0)
        return fail("Cannot write the save journal " + journal.string() + ": " + ErrnoText(err));

    // Committed: from here an interruption is finished by the next start.
    if (const int err = ops.SyncFolder(folder); err != 0)
        out.notes.push_back("Cannot sync the save folder " + folder.string() + ": " + ErrnoText(err));
    for (const StagedFile& f : files) {
        const fs::path target = folder / f.name;
        if (const int err = ops.Rename(folder / (f.name + kStagedEnding), target); err != 0) {
            out.ok = false;
            out.error = "Cannot make " + target.string() + " current: " + ErrnoText(err) +
                        "; the next save or start finishes it";
            return out;
        }
    }
    ops.SyncFolder(folder);
    // A journal that outlives a crash only has the next start check files already current.
    if (const int err = ops.Remove(journal); err != 0)
        out.notes.push_back("Cannot remove the save journal " + journal.string() + ": " + ErrnoText(err));
    return out;
}

}  // namespace engine::SaveFiles
