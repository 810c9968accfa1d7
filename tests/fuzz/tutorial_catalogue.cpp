// Any bytes: the tutorial catalogue reader never crashes or throws, and the manager's
// scans over whatever it read stay in bounds.
#include <cstddef>
#include <cstdint>
#include <string_view>

#include "engine/core/Debug.h"
#include "tutorial/TutorialCatalogue.h"

extern "C" int LLVMFuzzerInitialize(int*, char***) {
    engine::Debug::SetSink(nullptr);
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    const std::string_view text(reinterpret_cast<const char*>(data), size);
    auto areas = game::ParseTutorialCatalogue(text, [](const std::string&) { return nullptr; });
    if (!areas) return 0;
    std::size_t steps = 0;
    for (const auto& a : *areas)
        for (const auto& t : a.tutorialTasks) steps += t.subTasks.size();
    (void)steps;
    return 0;
}
