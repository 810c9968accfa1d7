#pragma once
// A scenario's "online" device: a page on 127.0.0.1 that answers the connectivity probe,
// so the game counts the connection as available without anything leaving this machine.
#include <string>
#include <thread>

namespace play {

class LocalProbe {
public:
    LocalProbe();   // listens on an ephemeral port; url() is empty when that failed
    ~LocalProbe();  // stops and joins
    LocalProbe(const LocalProbe&) = delete;
    LocalProbe& operator=(const LocalProbe&) = delete;

    const std::string& url() const { return url_; }

private:
    void Run();

    int listenFd_ = -1;
    int wakeFds_[2] = {-1, -1};
    std::string url_;
    std::thread thread_;
};

}  // namespace play
