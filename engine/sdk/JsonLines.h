#pragma once
// An append-only log of JSON objects, one per line, for the local analytics and
// attribution records a user can read.
//
// A log is the one kind of file not rewritten through Files::WriteAtomic (that would
// copy the whole file per line). Each line goes out in a single write() on a file
// opened with O_APPEND, so lines never interleave or overwrite each other; a crash
// can at worst leave the last line cut short, and the next line written starts on a
// fresh line after it, so readers only need to skip lines that do not parse. Past
// maxBytes (1 MiB by default) the file is renamed to "<name>.1", the older ones move
// on to ".2" and ".3", the oldest beyond that goes, and a fresh file is started: a log
// never takes more than four times its limit.
#include <chrono>
#include <cstdint>
#include <filesystem>
#include <string>
#include <string_view>

namespace engine::sdk {

class JsonLinesFile {
public:
    static constexpr std::uintmax_t kDefaultMaxBytes = 1024u * 1024u;
    static constexpr int kKeptOldFiles = 3;

    explicit JsonLinesFile(std::filesystem::path path, std::uintmax_t maxBytes = kDefaultMaxBytes);

    // Appends `line` (one JSON text without a newline) and a newline. False, with
    // the first failure logged, when the file cannot be written.
    bool Append(std::string_view line);
    const std::filesystem::path& path() const { return path_; }

private:
    std::filesystem::path path_;
    std::uintmax_t maxBytes_;
    bool checkedTail_ = false;
    bool triedFolder_ = false;
    bool reportedFailure_ = false;
};

// "2024-05-01T12:00:00.123Z"
std::string FormatUtc(std::chrono::system_clock::time_point time);

}  // namespace engine::sdk
