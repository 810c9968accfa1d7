#pragma once
// The authored tutorial catalogue as a JSON data file (content/data/tutorial/): areas,
// tasks and sub-tasks in authored order with their texts, flags and targets. Scene
// objects are named in the file and resolved by the scene builder.
#include <functional>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "tutorial/TutorialRecords.h"

namespace game {

inline constexpr const char* kTutorialCataloguePath = "tutorial/catalogue.json";

// The scene object an authored name stands for; null when the scene has none.
using TutorialObjectResolver = std::function<engine::GameObject*(const std::string& name)>;

// Nothing (and a logged error) when the text is not a catalogue. Unknown members and
// names that resolve to nothing are logged as warnings and skipped.
std::optional<std::vector<AreaTutorials>> ParseTutorialCatalogue(std::string_view text,
                                                                 const TutorialObjectResolver& resolve = {});
// The shipped catalogue; empty (logged) when the file is missing or damaged.
std::vector<AreaTutorials> LoadTutorialCatalogue(const TutorialObjectResolver& resolve = {},
                                                 const std::string& path = kTutorialCataloguePath);

}  // namespace game
