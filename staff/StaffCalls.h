#pragma once
// What the staff code asks of the rest of the game, each checked for a missing owner.
#include <string>

namespace game {
namespace staffcalls {

void SendEvent(const std::string& name);
void Toast(const std::string& text);
// GameController.dayCycleMinutes, or its default outside the game scene.
int DayCycleMinutes();
int PlayerLevel();

}  // namespace staffcalls
}  // namespace game
