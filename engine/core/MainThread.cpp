#include "engine/core/MainThread.h"

#include <vector>
#include <mutex>
#include <utility>

namespace engine {
namespace {
std::mutex queueMutex;
std::vector<std::function<void()>>& queue() {
    static std::vector<std::function<void()>> q;
    return q;
}
// Swapped with the queue each drain; both keep their capacity, so a steady frame
// allocates nothing here.
std::vector<std::function<void()>> spare;
bool draining = false;
}  // namespace

void MainThread::Post(std::function<void()> work) {
    if (!work) return;
    std::lock_guard lock(queueMutex);
    queue().push_back(std::move(work));
}

size_t MainThread::Drain() {
    // Only what was queued before the drain began runs now; work posted by
    // these callbacks waits for the next frame.
    std::vector<std::function<void()>> nested;  // a drain from inside a callback uses its own
    std::vector<std::function<void()>>& batch = draining ? nested : spare;
    {
        std::lock_guard lock(queueMutex);
        if (queue().empty()) return 0;
        batch.swap(queue());
    }
    const bool outer = !draining;
    draining = true;
    for (auto& work : batch) work();
    const size_t ran = batch.size();
    batch.clear();
    if (outer) draining = false;
    return ran;
}

size_t MainThread::Pending() {
    std::lock_guard lock(queueMutex);
    return queue().size();
}

void MainThread::Clear() {
    std::lock_guard lock(queueMutex);
    queue().clear();
}

}  // namespace engine
