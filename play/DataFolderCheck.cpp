/*
 * Tries the folder out by making it and then creating, writing and deleting a one-byte file in it,
 * and returns the reason as text when a step fails.
 */
#include "play/DataFolderCheck.h"

#include <fcntl.h>
#include <unistd.h>

#include <cerrno>
#include <cstring>
#include <filesystem>
#include <system_error>

#include "engine/core/Debug.h"
#include "engine/storage/Application.h"

namespace play {

std::string DataFolderProblem(const std::string& folder) {
    namespace fs = std::filesystem;
    std::error_code ec;
    fs::create_directories(folder, ec);
    std::error_code typeEc;
    if (!fs::is_directory(folder, typeEc)) {
        // symlink_status does not follow links, so a link to nowhere also counts as something
        // other than a folder.
        if (fs::exists(fs::symlink_status(folder, typeEc))) return "it is not a folder";
        return "it cannot be created (" + (ec ? ec.message() : std::string("unknown reason")) + ")";
    }
    // Only a file really made there proves the folder takes the saves.
    const fs::path probe = fs::path(folder) / (".sortline-write-check-" + std::to_string(::getpid()));
    const int fd = ::open(probe.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC, 0600);
    if (fd < 0) return std::string("it cannot be written (") + std::strerror(errno) + ")";
    const bool wrote = ::write(fd, "x", 1) == 1;
    // Saved at once because close and unlink may overwrite errno.
    const int writeErr = errno;
    ::close(fd);
    ::unlink(probe.c_str());
    if (!wrote) return std::string("it cannot be written (") + std::strerror(writeErr) + ")";
    return {};
}

std::string CurrentDataFolderProblem(std::string& folder) {
    // Mutes the log for both calls below; the previous sink has to be put back before returning.
    const engine::Debug::Sink previous = engine::Debug::SetSink([](engine::LogType, std::string_view) {});
    folder = engine::Application::persistentDataPath();
    std::string why = DataFolderProblem(folder);
    engine::Debug::SetSink(previous);
    return why;
}

}  // namespace play
