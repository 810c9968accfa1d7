#pragma once
// The base of every world object the player picks up, carries in front of the camera,
// puts on a slot, places freely with a preview, or throws. It holds the glide toward a
// target pose, the preview with its trigger-based validity and 45-degree turns, the
// throw, the one-time placement XP and the link to the item's bought-item record.
// Subclasses decide when to pick, place or throw.
#include <cstdint>
#include <functional>
#include <string>
#include <vector>

#include "core/ItemSavingProps.h"
#include "engine/core/Behaviour.h"
#include "engine/core/Object.h"
#include "engine/core/Routine.h"
#include "engine/math/Quaternion.h"
#include "engine/math/Vector3.h"
#include "engine/media/AudioClip.h"
#include "engine/media/Material.h"
#include "store/ItemData.h"

namespace engine {
class Collider;
class GameObject;
class Transform;
}  // namespace engine

namespace game {

// The area an item belongs to.
enum class ObjectRelavance { SuperStore = 0, Room = 1, Reception = 2, Pool = 3, StorageRoom = 4, Warehouse = 5 };

class ItemPickandPlace : public engine::Behaviour, public ISavedItemHolder {
public:
    enum class ItemState { picking = 0, placing = 1, throwing = 2, ready = 3 };
    enum class ObjectRotationAxis { X = 0, Y = 1, Z = 2 };

    static constexpr float kGlideRate = 2.0f;
    static constexpr float kThrowScaleRate = 50.0f;
    static constexpr float kRotationStep = 45.0f;
    static constexpr float kThrowForceScale = 100.0f;
    static constexpr int kIgnoreRaycastLayer = 2;
    static constexpr const char* kOccupiedText = "Selected Place Is Occupied";

    CategoryName mainCat = CategoryName::Products;
    std::int32_t SubCatId = 0;
    std::int32_t itemId = 0;
    std::string itemName;
    std::int32_t placedRoomIndex = -1;
    std::int32_t indexInRoomList = -1;
    std::vector<engine::Ref<engine::GameObject>> indicator;
    std::int32_t currentIndicator = 0;
    engine::Vector3 pickedPosition;
    engine::Vector3 pickedAngle;
    float camChildScale = 1.0f;
    float throwForceMul = 1.0f;
    float normalScale = 1.0f;
    engine::Vector3 targetPosition;
    engine::Quaternion targetRotation{0.0f, 0.0f, 0.0f, 0.0f};
    engine::Vector3 targetScale;
    engine::AudioClipPtr itemPickSound, itemThrowSound;
    ItemSavingPropsPtr itemsSavingProps;
    bool canPlaceDynamically = false;
    ObjectRelavance objectRelatedTo = ObjectRelavance::Room;
    ObjectRotationAxis rotationAxis = ObjectRotationAxis::Y;
    float initialplayerDistance = 4.0f;
    std::vector<std::string> validTags;
    std::vector<std::string> placableTags;
    std::vector<std::string> ignoredTags;
    bool isObjectInteracting = false;
    std::int32_t areaId = 0;
    int defaultLayer = 0;
    bool saveInitialParent = true;
    float currentRotation = 0.0f;
    engine::Quaternion objectRotation;
    std::vector<engine::MaterialPtr> defaultMaterials;
    std::vector<engine::MaterialPtr> invalidPlacerMaterials;
    bool canPlaceObject = false;
    std::vector<engine::Ref<engine::Collider>> invalidTriggeredColliders;
    std::vector<engine::Ref<engine::Collider>> placableTriggerColliders;
    std::vector<engine::Ref<engine::Collider>> areaTriggers;
    engine::Ref<engine::Transform> defaultParent;
    float lerpTransition = 0.0f;
    ItemState itemCondition = ItemState::ready;
    std::function<void()> onCompleteLerpAction;

    // Virtual operations, in this order; subclasses append theirs after these.
    void Update() override;
    virtual void OnSpawnItem(const ItemData& _data);
    virtual void PlaceItem();
    virtual void PlaceItem(engine::GameObject* _itemRef);
    virtual void ThrowPickedObjects();
    void UpdateItemSavingData(ItemSavingPropsPtr _prop) override;
    virtual void AddItemToSavingList();
    virtual void RemoveItemFromSavingList();
    virtual void OnPlaceItemDynamically();
    virtual void UpdateItemVisibility(bool _canBePlaced);

    void SetObjectToCam();
    // A placed item taken up again: back into free placement, its record no longer placed,
    // or else the glide into the hands.
    void StartCarrying();
    void SetDefaultValues();
    void OnStartItemPlacement();
    void OnEndPlacement();
    void ResetDynamicItemColliders(bool _isPlacedRight, bool _enableChildColliders);
    void UpdateItemRotation(float _direction);
    void UpdatePreviewObjectRotation();
    void StartThrowRoutine(bool _enableChildColliders);
    void HandleObjectPlacement();
    void OnItemRightPlaced(engine::Transform* _placingIndicaterRef);
    void RewardXps(int _val);
    void UpdateItemSavingPosition();
    void SetIndexes(int _roomIndex, int _indicaterIndex);
    void SetOutSideRoomIndex(int _indicaterIndex);
    void SetSpawnedItemProp(const ItemData& _data, engine::GameObject* _spawnedItem);
    // Straight into the hands, without the glide: under the held-object parent, the
    // children's colliders (their first box collider, or every one of them) and its own
    // off, the body kinematic, the picked pose.
    void SetToHandPose(bool _everyChildCollider = false);
    // SetToHandPose without the parenting, for callers that choose the parent themselves.
    void TakeHandPose(bool _everyChildCollider);

    void OnTriggerEnter(engine::Collider& other) override;
    void OnTriggerStay(engine::Collider& other) override;
    void OnTriggerExit(engine::Collider& other) override;

protected:
    void Start() override;
    // A bought item just out of its box, its look taken as the default: into free
    // placement, else at once into the hands; refused with the toast (false) while the
    // hands hold an item or a tool.
    bool TakeNewlySpawned(const char* _handsFullText);

private:
    void MovePreview();
    void EndGlide();
    void ThrowForce();
    engine::Routine ThrowAfterTwoFrames(bool _enableChildColliders);
    // After a throw: once the item lies still, its record takes that pose (kept as valid),
    // so that it comes back where it came to rest rather than where it left the hands.
    engine::Routine RecordRestingPose();
    bool HasTag(const std::vector<std::string>& tags, const engine::GameObject& go) const;
};

// The player's hands hold an item or a tool.
bool HandsFull();
// Hands the object to the player: the held item, with the hover caption cleared.
void BecomeHeldItem(ItemPickandPlace& _item);
void ClearHeldItem();
// The first box collider on each direct child: the part a held item's hands take off.
void SetChildBoxColliders(engine::Transform& _self, bool _on);

}  // namespace game
