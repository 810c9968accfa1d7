#pragma once
// How much the main thread has worked, in seconds: work spread over frames (the bought
// items coming back) reads it to keep within a budget per frame. The thread's CPU time
// by default; tests install a scripted source, so what lands in which frame is theirs.
#include <functional>

namespace engine {

class WorkClock {
public:
    static double Seconds();
    // Null goes back to the thread's CPU time.
    static void SetSource(std::function<double()> source);
};

}  // namespace engine
