/*
 * Answers HTTP requests on a loopback port with one fixed reply from a background thread. The
 * constructor starts that thread only once the port is known and the wake pipe exists. The thread
 * serves clients one after another until the destructor writes to the pipe, joins it and then
 * closes the descriptors.
 */
#include "play/LocalProbe.h"

#include <arpa/inet.h>
#include <fcntl.h>
#include <netinet/in.h>
#include <poll.h>
#include <sys/socket.h>
#include <unistd.h>

#include <cerrno>
#include <cstring>

namespace play {
namespace {

// Content-Length has to match the two-byte body "ok"; change them together.
constexpr char kProbeAnswer[] = "HTTP/1.1 200 OK\r\nContent-Length: 2\r\nConnection: close\r\n\r\nok";

// Reads the request head (bounded), then answers and closes.
void AnswerProbe(int client) {
    char buffer[4096];
    std::size_t seen = 0;
    pollfd p{client, POLLIN, 0};
    // A full buffer, a second of silence, an error or the end of the head stops the reading; the
    // reply is attempted in each case.
    while (seen < sizeof buffer && ::poll(&p, 1, 1000) > 0) {
        const ssize_t n = ::recv(client, buffer + seen, sizeof buffer - seen, 0);
        if (n <= 0) break;
        seen += static_cast<std::size_t>(n);
        if (std::string_view(buffer, seen).find("\r\n\r\n") != std::string_view::npos) break;
    }
    std::size_t sent = 0;
    const std::size_t total = sizeof kProbeAnswer - 1;
    while (sent < total) {
        // Without MSG_NOSIGNAL a client that has already hung up could end the whole process with
        // SIGPIPE.
        const ssize_t n = ::send(client, kProbeAnswer + sent, total - sent, MSG_NOSIGNAL);
        if (n < 0 && errno == EINTR) continue;
        if (n <= 0) break;
        sent += static_cast<std::size_t>(n);
    }
    ::close(client);
}

}  // namespace

LocalProbe::LocalProbe() {
    listenFd_ = ::socket(AF_INET, SOCK_STREAM | SOCK_CLOEXEC, 0);
    if (listenFd_ < 0) return;
    sockaddr_in addr{};
    // The port stays 0, so the system picks a free one and getsockname reads it back.
    addr.sin_family = AF_INET;
    addr.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
    socklen_t len = sizeof addr;
    if (::bind(listenFd_, reinterpret_cast<sockaddr*>(&addr), sizeof addr) != 0 || ::listen(listenFd_, 8) != 0 ||
        ::getsockname(listenFd_, reinterpret_cast<sockaddr*>(&addr), &len) != 0 || ::pipe2(wakeFds_, O_CLOEXEC) != 0) {
        ::close(listenFd_);
        listenFd_ = -1;
        return;
    }
    url_ = "http://127.0.0.1:" + std::to_string(ntohs(addr.sin_port)) + "/";
    thread_ = std::thread([this] { Run(); });
}

LocalProbe::~LocalProbe() {
    if (thread_.joinable()) {
        const char wake = 1;
        [[maybe_unused]] const ssize_t n = ::write(wakeFds_[1], &wake, 1);
        // Joining comes before closing, so the thread never polls a closed descriptor.
        thread_.join();
    }
    for (int fd : {listenFd_, wakeFds_[0], wakeFds_[1]})
        if (fd >= 0) ::close(fd);
}

void LocalProbe::Run() {
    for (;;) {
        pollfd fds[2] = {{listenFd_, POLLIN, 0}, {wakeFds_[0], POLLIN, 0}};
        if (::poll(fds, 2, -1) < 0) {
            if (errno == EINTR) continue;
            return;
        }
        if (fds[1].revents != 0) return;
        if ((fds[0].revents & POLLIN) == 0) continue;
        const int client = ::accept4(listenFd_, nullptr, nullptr, SOCK_CLOEXEC);
        if (client >= 0) AnswerProbe(client);
    }
}

}  // namespace play
