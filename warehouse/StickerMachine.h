#pragma once
// The sticker printer of a counter view, the stickers it prints and the laptop on the
// counter. Only one printed sticker exists at a time; it glides out of the printer and
// waits to be tapped onto the parcel on the counter.
#include <optional>
#include <string>

#include "engine/core/Behaviour.h"
#include "engine/core/Object.h"
#include "engine/core/Prefab.h"
#include "engine/core/Routine.h"

namespace engine {
class GameObject;
class Transform;
}  // namespace engine

namespace game {

class Sticker;

class StickerMachine : public engine::Behaviour {
public:
    static constexpr float kStickerSpeed = 5.0f;
    static constexpr float kArrivedWithin = 0.01f;
    static constexpr float kRestAngleX = 90.0f, kRestAngleY = 120.0f;

    engine::Prefab approvedSticker, deniedSticker;
    engine::Ref<engine::Transform> spawnPoint;
    engine::Ref<engine::Transform> targetPoint;
    engine::Ref<Sticker> currentSticker;
    bool isStickerMoving = false;

    // The printer was tapped in the counter view.
    virtual void OnInteractMachine();
    // Prints one sticker: the previous one goes, the new one glides to the target.
    void SpawnAndMoveSticker(const engine::Prefab& _template, bool valid);
    void printApproved();
    void printDenied();

protected:
    // The counter panel's Approve and Deny buttons go around each print.
    virtual void ShowPrintButtons(bool show);

private:
    engine::Routine MoveSticker(engine::Ref<Sticker> sticker);
};

// What a tapped sticker hands on: its picture (none without one) and its verdict.
struct StickerPrint {
    std::optional<std::string> sprite;
    bool isStickerValid = false;
};

class Sticker : public engine::Behaviour {
public:
    bool isStickerValid = false;

    // Used up: the sticker is destroyed and hands on its picture and verdict.
    StickerPrint OnInteractSticker();
};

// The laptop on the counter: a tap opens the laptop panel.
class Laptop : public engine::Behaviour {
public:
    void interact();
};

}  // namespace game
