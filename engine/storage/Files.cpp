#include "engine/storage/Files.h"

#include <fcntl.h>
#include <signal.h>
#include <stdio.h>
#include <sys/stat.h>
#include <unistd.h>

#include <atomic>
#include <charconv>
#include <limits>
#include <cerrno>
#include <cstring>
#include <system_error>

#include "engine/core/Debug.h"

namespace engine::Files {
namespace fs = std::filesystem;

namespace {
std::atomic<unsigned> tempCounter{0};

std::string ErrnoText(int err) { return std::strerror(err); }

// Returns 0 or the errno of the failed write.
int WriteAll(int fd, const std::uint8_t* data, size_t size) {
    while (size > 0) {
        ssize_t n = ::write(fd, data, size);
        if (n < 0) {
            if (errno == EINTR) continue;
            return errno;
        }
        if (n == 0) return EIO;  // a regular file never accepts nothing; don't spin
        data += n;
        size -= static_cast<size_t>(n);
    }
    return 0;
}

// Makes a rename or create in `dir` durable. Some file systems refuse fsync on
// folders (EINVAL); the data itself is already on disk then, so that is not fatal.
void SyncDirectory(const fs::path& dir) {
    int fd = ::open(dir.empty() ? "." : dir.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
    if (fd < 0) {
        Debug::LogWarning("Cannot open folder " + dir.string() + " to sync it: " + ErrnoText(errno));
        return;
    }
    if (::fsync(fd) != 0 && errno != EINVAL && errno != EROFS)
        Debug::LogWarning("Cannot sync folder " + dir.string() + ": " + ErrnoText(errno));
    ::close(fd);
}

// Temporary name beside the target. Long names are cut so the suffix still fits
// in a file name; pid + counter keep writers in different processes apart.
fs::path TempPathFor(const fs::path& path) {
    std::string name = path.filename().string();
    if (name.size() > 200) name.resize(200);
    return path.parent_path() /
           (name + ".tmp-" + std::to_string(::getpid()) + "-" + std::to_string(tempCounter.fetch_add(1)));
}
}  // namespace

bool WriteAtomic(const fs::path& path, std::span<const std::uint8_t> bytes) {
    if (path.empty() || !path.has_filename()) {
        Debug::LogError("Cannot write \"" + path.string() + "\": not a file path");
        return false;
    }
    const fs::path dir = path.parent_path();

    // A replaced file keeps its permissions; a new one gets 0644 less the umask.
    mode_t mode = 0644;
    bool keepMode = false;
    if (struct stat st; ::stat(path.c_str(), &st) == 0 && S_ISREG(st.st_mode)) {
        mode = st.st_mode & 07777;
        keepMode = true;
    }

    fs::path temp;
    int fd = -1;
    for (int attempt = 0; attempt < 16 && fd < 0; ++attempt) {
        temp = TempPathFor(path);
        // O_EXCL: never write through a leftover file or a link planted under our name.
        fd = ::open(temp.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC, mode);
        if (fd < 0 && errno != EEXIST) break;
    }
    if (fd < 0) {
        Debug::LogError("Cannot write " + path.string() + ": " + ErrnoText(errno));
        return false;
    }

    int err = WriteAll(fd, bytes.data(), bytes.size());
    if (err == 0 && keepMode && ::fchmod(fd, mode) != 0) err = errno;
    if (err == 0 && ::fsync(fd) != 0) err = errno;
    if (::close(fd) != 0 && err == 0) err = errno;
    if (err == 0 && ::rename(temp.c_str(), path.c_str()) != 0) err = errno;
    if (err != 0) {
        ::unlink(temp.c_str());
        Debug::LogError("Cannot write " + path.string() + ": " + ErrnoText(err));
        return false;
    }
    SyncDirectory(dir);
    return true;
}

bool WriteAtomic(const fs::path& path, std::string_view text) {
    return WriteAtomic(path, std::span(reinterpret_cast<const std::uint8_t*>(text.data()), text.size()));
}

std::optional<std::string> ReadAll(const fs::path& path, std::uintmax_t maxBytes) {
    int fd = ::open(path.c_str(), O_RDONLY | O_CLOEXEC);
    if (fd < 0) {
        // A file that is simply not there is the caller's ordinary case.
        if (errno != ENOENT && errno != ENOTDIR)
            Debug::LogError("Cannot read " + path.string() + ": " + ErrnoText(errno));
        return std::nullopt;
    }
    struct FdCloser {
        int fd;
        ~FdCloser() { ::close(fd); }
    } closer{fd};

    struct stat st {};
    if (::fstat(fd, &st) != 0) {
        Debug::LogError("Cannot read " + path.string() + ": " + ErrnoText(errno));
        return std::nullopt;
    }
    if (!S_ISREG(st.st_mode)) {
        Debug::LogError("Cannot read " + path.string() + ": not a regular file");
        return std::nullopt;
    }
    const auto tooLarge = [&] {
        Debug::LogError("Cannot read " + path.string() + ": larger than " + std::to_string(maxBytes) + " bytes");
        return std::nullopt;
    };
    if (static_cast<std::uintmax_t>(st.st_size) > maxBytes) return tooLarge();

    // Read to the end rather than trusting the size: the file may change under us.
    std::string data;
    data.reserve(static_cast<size_t>(st.st_size));
    char buffer[64 * 1024];
    for (;;) {
        ssize_t n = ::read(fd, buffer, sizeof buffer);
        if (n < 0) {
            if (errno == EINTR) continue;
            Debug::LogError("Cannot read " + path.string() + ": " + ErrnoText(errno));
            return std::nullopt;
        }
        if (n == 0) break;
        if (data.size() + static_cast<size_t>(n) > maxBytes) return tooLarge();
        data.append(buffer, static_cast<size_t>(n));
    }
    return data;
}

bool Exists(const fs::path& path) {
    std::error_code ec;
    return fs::exists(path, ec);
}

bool IsDirectory(const fs::path& path) {
    std::error_code ec;
    return fs::is_directory(path, ec);
}

bool CreateDirectories(const fs::path& path) {
    std::error_code ec;
    fs::create_directories(path, ec);
    std::error_code ignored;
    if (fs::is_directory(path, ignored)) return true;
    Debug::LogError("Cannot create folder " + path.string() + ": " +
                    (ec ? ec.message() : std::string("a file is in the way")));
    return false;
}

bool Delete(const fs::path& path) {
    std::error_code ec;
    fs::remove(path, ec);
    if (ec) Debug::LogError("Cannot delete " + path.string() + ": " + ec.message());
    return !ec;
}

namespace {
// Puts `path` under the first free "<name>.corrupt-N": moved there, or with
// `keepOriginal` linked (copied where links are not possible) so the file stays too.
// Never replaces an earlier kept file, even one another process makes at the same time.
std::optional<fs::path> PlaceAside(const fs::path& path, bool keepOriginal) {
    const std::string what = keepOriginal ? "a copy of " + path.string() : path.string();
    if (!Exists(path)) {
        Debug::LogError("Cannot keep " + what + " aside: it does not exist");
        return std::nullopt;
    }
    const auto placed = [&](const fs::path& aside) {
        SyncDirectory(path.parent_path());
        return std::optional<fs::path>(aside);
    };
    for (int i = 1; i < 1000; ++i) {
        fs::path aside = path.string() + ".corrupt-" + std::to_string(i);
        const int rc = keepOriginal ? ::link(path.c_str(), aside.c_str())
                                    : ::renameat2(AT_FDCWD, path.c_str(), AT_FDCWD, aside.c_str(), RENAME_NOREPLACE);
        if (rc == 0) return placed(aside);
        if (errno == EEXIST) continue;
        const bool noLinks = errno == EPERM || errno == EXDEV || errno == EMLINK || errno == ENOTSUP;
        if (keepOriginal && noLinks) {
            // File system without hard links: a copy that refuses an existing target.
            std::error_code ec;
            if (fs::copy_file(path, aside, fs::copy_options::none, ec)) return placed(aside);
            if (ec == std::errc::file_exists) continue;
            Debug::LogError("Cannot keep " + what + " aside: " + ec.message());
            return std::nullopt;
        }
        if (!keepOriginal && (errno == EINVAL || errno == ENOSYS)) {
            // File system without no-replace renames: check, then rename.
            if (Exists(aside)) continue;
            std::error_code ec;
            fs::rename(path, aside, ec);
            if (!ec) return placed(aside);
            Debug::LogError("Cannot keep " + what + " aside: " + ec.message());
            return std::nullopt;
        }
        Debug::LogError("Cannot keep " + what + " aside: " + ErrnoText(errno));
        return std::nullopt;
    }
    Debug::LogError("Cannot keep " + what + " aside: too many kept copies");
    return std::nullopt;
}

// The writer's pid of "<target>.tmp-<pid>-<n>", when `name` has that form.
std::optional<long> TempWriterPid(std::string_view name, std::string_view& target) {
    const auto dash = name.rfind('-');
    if (dash == std::string_view::npos || dash + 1 == name.size()) return std::nullopt;
    const auto digits = [](std::string_view t) {
        return !t.empty() && t.size() <= 18 && t.find_first_not_of("0123456789") == std::string_view::npos;
    };
    if (!digits(name.substr(dash + 1))) return std::nullopt;
    const std::string_view head = name.substr(0, dash);
    const auto tmp = head.rfind(".tmp-");
    if (tmp == std::string_view::npos || tmp == 0 || !digits(head.substr(tmp + 5))) return std::nullopt;
    target = name.substr(0, tmp);
    const std::string_view pid = head.substr(tmp + 5);
    long value = 0;
    std::from_chars(pid.data(), pid.data() + pid.size(), value);
    return value;
}
}  // namespace

std::optional<fs::path> KeepAside(const fs::path& path) { return PlaceAside(path, false); }

std::optional<fs::path> KeepCopyAside(const fs::path& path) { return PlaceAside(path, true); }

std::size_t RemoveStrayTemps(const fs::path& folder, const std::function<bool(std::string_view)>& isOurTarget) {
    std::error_code ec;
    fs::directory_iterator it(folder, ec);
    if (ec) return 0;  // no folder yet: nothing was ever written there
    std::size_t removed = 0;
    for (const fs::directory_entry& entry : it) {
        const std::string name = entry.path().filename().string();
        std::string_view target;
        const auto pid = TempWriterPid(name, target);
        if (!pid || !isOurTarget(target)) continue;
        std::error_code typeEc;
        if (!entry.is_regular_file(typeEc) || entry.is_symlink(typeEc)) continue;
        // A writer still running elsewhere (another copy of the game) keeps its file.
        // Our own pid is a leftover of an earlier process: callers sweep before they write.
        const bool mayRun = *pid > 0 && *pid <= std::numeric_limits<pid_t>::max() && *pid != ::getpid();
        if (mayRun && (::kill(static_cast<pid_t>(*pid), 0) == 0 || errno == EPERM)) continue;
        if (Delete(entry.path())) {
            ++removed;
            Debug::Log("Removed " + entry.path().string() + ", left by an interrupted write");
        }
    }
    return removed;
}

}  // namespace engine::Files
