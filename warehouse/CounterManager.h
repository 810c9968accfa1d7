#pragma once
// The collection counter's desk: the point where the head customer puts its item, the
// open box made beside it (a customer box, a Parcel that the player delivers like any
// other once it holds the item, carries a sticker and its customer was served), the
// item's hop into the box and the box's flaps.
#include <string>

#include "engine/core/Behaviour.h"
#include "engine/core/Object.h"
#include "engine/core/Prefab.h"
#include "engine/core/Routine.h"
#include "engine/math/Quaternion.h"
#include "engine/media/AudioClip.h"

namespace engine {
class GameObject;
class Transform;
}  // namespace engine

namespace game {

class WarehouseCustomer;

class CounterManager : public engine::Behaviour {
public:
    static constexpr double kNextBoxDelay = 1.5;
    static inline CounterManager* instance = nullptr;  // the latest one created

    engine::Ref<engine::GameObject> PosCounter;
    engine::Ref<engine::Transform> CounterPlacerPoint;
    engine::Prefab ParcelOnTable;
    engine::Ref<engine::Transform> SpawnPoint;
    engine::Ref<engine::GameObject> stickerMachine;
    engine::AudioClipPtr CheckOutSound;
    engine::Ref<engine::GameObject> SpawnedParcel;
    engine::Ref<WarehouseCustomer> CustomerAtCounter;

    // Creates the open box at once (none without a template or a spawn point).
    engine::GameObject* SpawnParcelOnTable();
    // 1.5 s later, for the customer then at the counter, unless it has left or a box is
    // there by then.
    void SpawnParcelOnTableWithDelay();
    void DeleteParcelFromTable();
    void AddStickerOnParcel(const std::string& sprite, bool valid);

protected:
    void Awake() override;
    void OnDestroy() override;

private:
    engine::Routine SpawnParcelLater();
};

// The item a walk-in customer brings: tapped in the counter view, it hops into the box.
class CustomerSpawnedItems : public engine::Behaviour {
public:
    static constexpr const char* kBoxFullText = "Picked Previous Parcel First";
    static constexpr double kCloseFlapsAfter = 1.5;

    engine::Ref<engine::Transform> targetPoint;
    engine::Ref<engine::GameObject> Parcel;
    float moveDuration = 1.2f;
    float popupHeight = 0.5f;
    bool isMoving = false;

    // The ease-in-out curve from (0, 0) to (1, 1).
    static float moveCurve(float t);

    void OnInteract();

private:
    engine::Routine Hop();
};

// The flaps of a customer box: open when the box is made, closed after the item is in.
class ParcelOpenAndClose : public engine::Behaviour {
public:
    engine::Ref<engine::Transform> ItemPoint;
    bool isOccupied = false;
    engine::Ref<engine::Transform> leftDoor, rightDoor;
    float openXLeft = 150.0f;
    float openXRight = -150.0f;
    float closeX = 0.0f;
    float speed = 2.0f;
    bool isOpen = false;
    engine::Quaternion leftTarget = engine::Quaternion::identity();
    engine::Quaternion rightTarget = engine::Quaternion::identity();

    void OpenDoor();
    void CloseDoor(double delay);

protected:
    void Start() override;
    void Update() override;

private:
    engine::Routine CloseLater(double delay);
};

}  // namespace game
