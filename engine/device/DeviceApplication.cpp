// The device half of Application: network reachability and opening pages.
#include <atomic>

#include "engine/core/Debug.h"
#include "engine/device/Intents.h"
#include "engine/storage/Application.h"
#include "engine/text/Utf8.h"

namespace engine {
namespace {
std::atomic<NetworkReachability> reachability{NetworkReachability::ReachableViaLocalAreaNetwork};
}  // namespace

NetworkReachability Application::internetReachability() { return reachability.load(); }

void Application::SetInternetReachability(NetworkReachability value) {
    switch (value) {
        case NetworkReachability::NotReachable:
        case NetworkReachability::ReachableViaCarrierDataNetwork:
        case NetworkReachability::ReachableViaLocalAreaNetwork:
            reachability.store(value);
            return;
    }
    Debug::LogError("Application.SetInternetReachability: unknown value ignored");
}

void Application::OpenURL(const std::string& url) {
    if (url.empty())
        Debug::LogWarning("Application.OpenURL: no address configured");
    else
        Debug::Log("Application.OpenURL: " + utf8::EscapeForLog(url));
    OpenRequests::Record(OpenRequest::Kind::Url, url);
}

}  // namespace engine
