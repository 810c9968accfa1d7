#include "engine/sdk/JsonLines.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstdio>
#include <cstring>
#include <ctime>
#include <utility>

#include "engine/core/Debug.h"
#include "engine/storage/Files.h"

namespace engine::sdk {
namespace fs = std::filesystem;

namespace {
bool WriteAll(int fd, const char* data, size_t size) {
    while (size > 0) {
        ssize_t n = ::write(fd, data, size);
        if (n < 0) {
            if (errno == EINTR) continue;
            return false;
        }
        if (n == 0) {
            errno = EIO;
            return false;
        }
        data += n;
        size -= static_cast<size_t>(n);
    }
    return true;
}
}  // namespace

JsonLinesFile::JsonLinesFile(fs::path path, std::uintmax_t maxBytes) : path_(std::move(path)), maxBytes_(maxBytes) {}

bool JsonLinesFile::Append(std::string_view line) {
    std::string text;
    text.reserve(line.size() + 2);

    struct stat st {};
    const bool exists = ::stat(path_.c_str(), &st) == 0;
    if (exists && maxBytes_ > 0 && static_cast<std::uintmax_t>(st.st_size) + line.size() + 1 > maxBytes_ &&
        st.st_size > 0) {
        const auto numbered = [this](int n) {
            fs::path p = path_;
            p += "." + std::to_string(n);
            return p;
        };
        // ".3" is replaced by ".2", ".2" by ".1", ".1" by the full log.
        for (int n = kKeptOldFiles - 1; n >= 1; --n) {
            const fs::path from = numbered(n);
            if (std::rename(from.c_str(), numbered(n + 1).c_str()) != 0 && errno != ENOENT)
                Debug::LogWarning("Cannot move " + from.string() + " on: " + std::strerror(errno));
        }
        if (std::rename(path_.c_str(), numbered(1).c_str()) != 0)
            Debug::LogWarning("Cannot move " + path_.string() + " aside: " + std::strerror(errno));
        checkedTail_ = true;  // a fresh file has no cut-short line
    }

    const int flags = O_RDWR | O_CREAT | O_APPEND | O_CLOEXEC;  // read: the tail check
    int fd = ::open(path_.c_str(), flags, 0644);
    if (fd < 0 && errno == ENOENT && !triedFolder_ && !path_.parent_path().empty()) {
        triedFolder_ = true;
        if (Files::CreateDirectories(path_.parent_path())) fd = ::open(path_.c_str(), flags, 0644);
        else reportedFailure_ = true;  // the folder's error says it all
    }
    if (fd < 0) {
        if (!reportedFailure_) Debug::LogError("Cannot open " + path_.string() + ": " + std::strerror(errno));
        reportedFailure_ = true;
        return false;
    }
    if (!checkedTail_) {
        // A line cut short by a crash must not swallow the first line of this run.
        checkedTail_ = true;
        struct stat now {};
        char last = '\n';
        if (::fstat(fd, &now) == 0 && now.st_size > 0 && ::pread(fd, &last, 1, now.st_size - 1) == 1 && last != '\n')
            text.push_back('\n');
    }
    text.append(line);
    text.push_back('\n');
    const bool ok = WriteAll(fd, text.data(), text.size());
    const int err = errno;
    ::close(fd);
    if (!ok) {
        if (!reportedFailure_) Debug::LogError("Cannot append to " + path_.string() + ": " + std::strerror(err));
        reportedFailure_ = true;
    }
    return ok;
}

std::string FormatUtc(std::chrono::system_clock::time_point time) {
    using namespace std::chrono;
    const auto ms = duration_cast<milliseconds>(time.time_since_epoch()).count();
    std::time_t secs = static_cast<std::time_t>(ms / 1000);
    long millis = static_cast<long>(ms % 1000);
    if (millis < 0) {
        millis += 1000;
        --secs;
    }
    std::tm tm{};
    ::gmtime_r(&secs, &tm);
    char buf[96];
    std::snprintf(buf, sizeof buf, "%04d-%02d-%02dT%02d:%02d:%02d.%03ldZ", tm.tm_year + 1900, tm.tm_mon + 1,
                  tm.tm_mday, tm.tm_hour, tm.tm_min, tm.tm_sec, millis);
    return buf;
}

}  // namespace engine::sdk
