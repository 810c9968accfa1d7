#pragma once
// The scale and the inspection counter of the warehouse: the scale's plate with its two
// weight displays; the counter with its parcel point, sticker printer, laptop and the
// counter camera's fixed view; the sticker templates; and the counter panel on the HUD.
#include "engine/core/Prefab.h"
#include "engine/math/Vector3.h"

namespace game {
class CounterComputer;
class UIController;
class WeightMachine;
}  // namespace game

namespace content {

inline constexpr const char* kWeightMachineName = "WeightMachine";
inline constexpr const char* kInspectionCounterName = "InspectionCounter";
inline constexpr const char* kStickerPrinterName = "StickerPrinter";
inline constexpr const char* kCounterLaptopName = "CounterLaptop";
inline constexpr const char* kCounterCameraName = "CounterCamera";
inline constexpr const char* kApprovedStickerName = "ApprovedSticker";
inline constexpr const char* kDeniedStickerName = "DeniedSticker";
inline constexpr const char* kApproveButtonName = "ApproveButton";
inline constexpr const char* kDenyButtonName = "DenyButton";
inline constexpr const char* kLeaveCounterButtonName = "LeaveCounterButton";

// Both stand on the floor at `at`, their working side facing -z (towards the player
// coming in), turned about y by `yaw` degrees.
game::WeightMachine* BuildWeightMachine(const engine::Vector3& at, float yaw = 0.0f);
// A printed sticker: its picture, and a trigger box that only taps find.
engine::Prefab StickerTemplate(const char* name, const char* sprite);
game::CounterComputer* BuildInspectionCounter(game::UIController& hud, const engine::Vector3& at, float yaw = 0.0f);

}  // namespace content
