#include "engine/core/WorkClock.h"

#include <time.h>

#include <utility>

namespace engine {
namespace {

std::function<double()>& WorkClockSource() {
    static std::function<double()> source;
    return source;
}

double ThreadCpuSeconds() {
    timespec ts{};
    if (clock_gettime(CLOCK_THREAD_CPUTIME_ID, &ts) != 0) return 0.0;
    return static_cast<double>(ts.tv_sec) + static_cast<double>(ts.tv_nsec) * 1e-9;
}

}  // namespace

double WorkClock::Seconds() {
    const std::function<double()>& source = WorkClockSource();
    return source ? source() : ThreadCpuSeconds();
}

void WorkClock::SetSource(std::function<double()> source) { WorkClockSource() = std::move(source); }

}  // namespace engine
