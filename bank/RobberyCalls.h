#pragma once
// What the robbery asks of the rest of the game, each checked for a missing owner. Every
// cash movement of the robbery goes through Pay and Take: the profile first, then the
// HUD's floating change.
#include <cstdint>
#include <string>

namespace game {
namespace robberycalls {

void Toast(const std::string& text);
void SendEvent(const std::string& name);
// The profile's cash; 0 without a profile.
std::int32_t PlayerCash();
// Books +amount (nothing for 0 or less).
void Pay(std::int32_t amount);
// Books -min(amount, cash) and answers what was taken.
std::int32_t Take(std::int32_t amount);
void AddXP(std::int32_t amount);
bool BusinessOpen();
bool TutorialAreaComplete(const std::string& areaId);
bool MountedOnTrolley();
bool InternetAvailable();
void OpenNoNetPanel();
int TheftPercent();
int MinimumTheftAmount();

}  // namespace robberycalls
}  // namespace game
