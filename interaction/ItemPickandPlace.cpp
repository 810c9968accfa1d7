#include "interaction/ItemPickandPlace.h"

#include <algorithm>

#include "core/GameController.h"
#include "core/GameManager.h"
#include "core/ItemsSavingManager.h"
#include "core/PlayerDataManager.h"
#include "core/ServiceSeams.h"
#include "core/SoundController.h"
#include "engine/core/GameObject.h"
#include "engine/core/Time.h"
#include "engine/core/Transform.h"
#include "engine/math/Mathf.h"
#include "engine/media/Renderer.h"
#include "engine/physics/Collider.h"
#include "engine/physics/Rigidbody.h"
#include "hud/UIController.h"
#include "interaction/PlayerInteraction.h"

namespace game {

using engine::Quaternion;
using engine::Vector3;

namespace {

void PlaySound(const engine::AudioClipPtr& clip) {
    if (!clip) return;
    if (SoundController* s = SoundController::instance) s->OnPlayInteractionSound(clip);
}

void ShowInteraction(int icon) {
    if (UIController* ui = UIController::instance) ui->OnChangeInteraction(icon, true);
}

Vector3 Uniform(float s) { return Vector3(s, s, s); }

// Own colliders on, solid or as triggers; the body (when present) moving or kinematic.
void SetOwnBody(engine::GameObject& self, bool trigger, bool kinematic, bool gravity) {
    for (engine::Collider* c : self.GetComponents<engine::Collider>()) {
        c->SetEnabled(true);
        c->SetIsTrigger(trigger);
    }
    if (auto* body = self.GetComponent<engine::Rigidbody>()) {
        body->SetIsKinematic(kinematic);
        body->SetUseGravity(gravity);
    }
}

}  // namespace

bool HandsFull() {
    const GameController* gc = GameController::instance;
    return gc && (gc->currentPicketItem.Get() || gc->currentPickedTool.Get());
}

void BecomeHeldItem(ItemPickandPlace& _item) {
    if (GameController* gc = GameController::instance) gc->currentPicketItem.Reset(&_item.gameObject());
    if (UIController* ui = UIController::instance) ui->DisplayHoverObjectName("", false, -1);
}

void ClearHeldItem() {
    if (GameController* gc = GameController::instance) gc->currentPicketItem.Reset();
}

void SetChildBoxColliders(engine::Transform& _self, bool _on) {
    for (engine::Transform* child : _self.children())
        if (auto* box = child ? child->gameObject().GetComponent<engine::BoxCollider>() : nullptr) box->SetEnabled(_on);
}

void ItemPickandPlace::Start() {
    if (saveInitialParent) defaultParent = engine::Ref<engine::Transform>(transform().parent());
}

bool ItemPickandPlace::HasTag(const std::vector<std::string>& tags, const engine::GameObject& go) const {
    return std::find(tags.begin(), tags.end(), go.tag()) != tags.end();
}

// ---- pick -----------------------------------------------------------------------

void ItemPickandPlace::SetObjectToCam() {
    engine::GameObject& self = gameObject();
    self.SetActive(true);
    GameController* gc = GameController::instance;
    engine::GameObject* hands = gc ? gc->parentOFPickedObj.Get() : nullptr;
    if (hands) self.transform().SetParent(&hands->transform(), true);
    else LogSkipped("GameController", "parentOFPickedObj", self.name());
    SetChildBoxColliders(self.transform(), false);
    for (engine::Collider* c : self.GetComponents<engine::Collider>()) c->SetEnabled(false);
    if (auto* body = self.GetComponent<engine::Rigidbody>()) body->SetIsKinematic(true);
    itemCondition = ItemState::picking;
    lerpTransition = 0.0f;
    targetPosition = pickedPosition;
    targetRotation = Quaternion::Euler(pickedAngle);
    targetScale = Uniform(camChildScale);
    if (UIController* ui = UIController::instance) ui->OnChangeInteraction(1, true);
    PlaySound(itemPickSound);
}

void ItemPickandPlace::StartCarrying() {
    if (!canPlaceDynamically) {
        SetObjectToCam();
        return;
    }
    if (itemsSavingProps) {
        itemsSavingProps->isPlacedRight = false;
        itemsSavingProps->positionSaved = false;
    }
    OnStartItemPlacement();
}

void ItemPickandPlace::SetToHandPose(bool _everyChildCollider) {
    engine::GameObject& self = gameObject();
    GameController* gc = GameController::instance;
    if (engine::GameObject* hands = gc ? gc->parentOFPickedObj.Get() : nullptr)
        self.transform().SetParent(&hands->transform(), true);
    else
        LogSkipped("GameController", "parentOFPickedObj", self.name());
    TakeHandPose(_everyChildCollider);
}

void ItemPickandPlace::TakeHandPose(bool _everyChildCollider) {
    engine::GameObject& self = gameObject();
    if (_everyChildCollider) {
        for (engine::Transform* child : self.transform().children())
            for (engine::Collider* c : child->gameObject().GetComponents<engine::Collider>()) c->SetEnabled(false);
    } else {
        SetChildBoxColliders(self.transform(), false);
    }
    for (engine::Collider* c : self.GetComponents<engine::Collider>()) c->SetEnabled(false);
    if (auto* body = self.GetComponent<engine::Rigidbody>()) body->SetIsKinematic(true);
    self.transform().SetLocalPosition(pickedPosition);
    self.transform().SetLocalRotation(Quaternion::Euler(pickedAngle));
    self.transform().SetLocalScale(Uniform(camChildScale));
}

bool ItemPickandPlace::TakeNewlySpawned(const char* _handsFullText) {
    SetDefaultValues();
    saveInitialParent = false;
    if (HandsFull()) {
        if (UIController* ui = UIController::instance) ui->DisplayInstructions(_handsFullText);
        return false;
    }
    gameObject().SetActive(true);
    if (canPlaceDynamically) {
        OnStartItemPlacement();
    } else {
        SetToHandPose();
        itemCondition = ItemState::ready;
        ShowInteraction(1);
    }
    BecomeHeldItem(*this);
    return true;
}

// ---- glide ----------------------------------------------------------------------

void ItemPickandPlace::Update() {
    HandleObjectPlacement();
    if (canPlaceDynamically && isObjectInteracting) MovePreview();
}

void ItemPickandPlace::HandleObjectPlacement() {
    // Most items stand ready: they need not reach their transform at all.
    if (itemCondition == ItemState::ready) return;
    engine::Transform& self = transform();
    const float t = engine::Mathf::Clamp01(lerpTransition);
    switch (itemCondition) {
        case ItemState::picking:
        case ItemState::placing: {
            // Into the hands in the parent's space, onto a target in the world's.
            const bool local = itemCondition == ItemState::picking;
            const Vector3 p = local ? self.localPosition() : self.position();
            const Quaternion r = Quaternion::Slerp(local ? self.localRotation() : self.rotation(), targetRotation, t);
            const bool done = lerpTransition + kGlideRate * engine::Time::deltaTime() > 1.0f;
            const Vector3 pos = done ? targetPosition : p + (targetPosition - p) * t;
            const Quaternion rot = done ? targetRotation : r;
            if (local) {
                self.SetLocalPosition(pos);
                self.SetLocalRotation(rot);
            } else {
                self.SetPositionAndRotation(pos, rot);
            }
            const Vector3 s = self.localScale();
            self.SetLocalScale(done ? targetScale : s + (targetScale - s) * t);
            lerpTransition += kGlideRate * engine::Time::deltaTime();
            if (done) EndGlide();
            break;
        }
        case ItemState::throwing: {
            Vector3 s = self.localScale();
            self.SetLocalScale(s + (targetScale - s) * t);
            lerpTransition += kThrowScaleRate * engine::Time::deltaTime();
            if (lerpTransition > 1.0f) {
                self.SetLocalScale(targetScale);
                gameObject().SetLayer(defaultLayer);
                if (itemsSavingProps) {
                    itemsSavingProps->itemPosition = self.position();
                    itemsSavingProps->itemRotation = self.rotation();
                    StartCoroutine(RecordRestingPose());
                }
                EndGlide();
            }
            break;
        }
        case ItemState::ready:
            break;
    }
}

void ItemPickandPlace::EndGlide() {
    itemCondition = ItemState::ready;
    lerpTransition = 0.0f;
    if (onCompleteLerpAction) {
        auto action = std::move(onCompleteLerpAction);
        onCompleteLerpAction = nullptr;
        action();
    }
}

void ItemPickandPlace::OnItemRightPlaced(engine::Transform* _placingIndicaterRef) {
    if (!_placingIndicaterRef) return;
    targetPosition = _placingIndicaterRef->position();
    targetRotation = _placingIndicaterRef->rotation();
    targetScale = _placingIndicaterRef->lossyScale();
    lerpTransition = 0.0f;
    itemCondition = ItemState::placing;
}

// ---- virtual operations -----------------------------------------------------------

void ItemPickandPlace::OnSpawnItem(const ItemData&) {}

void ItemPickandPlace::PlaceItem() {
    GameController* gc = GameController::instance;
    engine::GameObject* held = gc ? gc->currentPicketItem.Get() : nullptr;
    if (!held) return;
    for (engine::Collider* c : gameObject().GetComponents<engine::Collider>()) c->SetEnabled(true);
    if (auto* body = gameObject().GetComponent<engine::Rigidbody>()) body->SetIsKinematic(true);
    const bool hasSlot = currentIndicator >= 0 && currentIndicator < static_cast<int>(indicator.size()) &&
                         indicator[static_cast<size_t>(currentIndicator)].Get();
    if (auto* item = held->GetComponent<ItemPickandPlace>(); item && hasSlot)
        item->OnItemRightPlaced(&indicator[static_cast<size_t>(currentIndicator)]->transform());
    gc->currentPicketItem.Reset();
    SetChildBoxColliders(held->transform(), true);
}

void ItemPickandPlace::PlaceItem(engine::GameObject*) {}

void ItemPickandPlace::ThrowPickedObjects() {
    engine::GameObject& self = gameObject();
    self.transform().SetParent(defaultParent.Get(), true);
    SetOwnBody(self, false, false, true);
    if (canPlaceDynamically) {
        if (auto* r = self.GetComponent<engine::Renderer>()) r->SetSharedMaterials(defaultMaterials);
    } else {
        SetChildBoxColliders(self.transform(), true);
    }
    ThrowForce();
    targetScale = Uniform(normalScale);
    ClearHeldItem();
    ShowInteraction(0);
    if (UIController* ui = UIController::instance)
        if (engine::GameObject* panel = ui->boxClickPanel.Get()) panel->SetActive(false);
    if (!indicator.empty() && indicator.front().Get() && currentIndicator >= 0 &&
        currentIndicator < static_cast<int>(indicator.size()))
        if (engine::GameObject* marker = indicator[static_cast<size_t>(currentIndicator)].Get()) marker->SetActive(false);
    lerpTransition = 0.0f;
    itemCondition = ItemState::throwing;
    PlaySound(itemThrowSound);
}

void ItemPickandPlace::ThrowForce() {
    engine::Rigidbody* body = gameObject().GetComponent<engine::Rigidbody>();
    if (!body) return;
    const PlayerController* player = PlayerController::instance;
    if (!player) {
        LogSkipped("PlayerController", "transform.forward", "thrown without force");
        return;
    }
    body->AddForce(player->transform().forward() * throwForceMul * kThrowForceScale, engine::ForceMode::Force);
}

void ItemPickandPlace::StartThrowRoutine(bool _enableChildColliders) {
    StartCoroutine(ThrowAfterTwoFrames(_enableChildColliders));
}

engine::Routine ItemPickandPlace::ThrowAfterTwoFrames(bool _enableChildColliders) {
    co_await engine::Frames(2);
    transform().SetParent(nullptr, true);
    ResetDynamicItemColliders(false, _enableChildColliders);
    ThrowForce();
    targetScale = Uniform(normalScale);
    ClearHeldItem();
    ShowInteraction(0);
    lerpTransition = 0.0f;
    itemCondition = ItemState::throwing;
    PlaySound(itemThrowSound);
}

namespace {
constexpr float kThrownRestSpeed = 0.05f;     // units (or radians) per second: lying still
constexpr int kThrownRestFrames = 10;         // still this many frames in a row
constexpr float kThrownRestWaitSeconds = 20.0f;  // a body that never settles keeps its last pose
}  // namespace

engine::Routine ItemPickandPlace::RecordRestingPose() {
    int still = 0;
    for (float waited = 0.0f; waited < kThrownRestWaitSeconds; waited += engine::Time::deltaTime()) {
        co_await engine::NextFrame();
        // Taken up again (or put anywhere) meanwhile: the next throw or placement decides.
        if (itemCondition != ItemState::ready || isObjectInteracting || transform().parent() || !itemsSavingProps) co_return;
        const engine::Rigidbody* body = gameObject().GetComponent<engine::Rigidbody>();
        const bool resting = !body || body->isKinematic() || body->IsSleeping() ||
                             (body->velocity().magnitude() < kThrownRestSpeed && body->angularVelocity().magnitude() < kThrownRestSpeed);
        still = resting ? still + 1 : 0;
        if (still >= kThrownRestFrames) break;
    }
    if (!itemsSavingProps || itemsSavingProps->isPlacedRight) co_return;
    itemsSavingProps->itemPosition = transform().position();
    itemsSavingProps->itemRotation = transform().rotation();
    itemsSavingProps->positionSaved = true;
}

void ItemPickandPlace::UpdateItemSavingData(ItemSavingPropsPtr _prop) { itemsSavingProps = std::move(_prop); }

void ItemPickandPlace::AddItemToSavingList() {
    if (ItemsSavingManager* m = ItemsSavingManager::instance) m->AddPurchasedItem(itemsSavingProps, true);
    else LogSkipped("ItemsSavingManager", "AddPurchasedItem", gameObject().name());
}

void ItemPickandPlace::RemoveItemFromSavingList() {
    if (ItemsSavingManager* m = ItemsSavingManager::instance) m->OnRemoveItem(itemsSavingProps);
    else LogSkipped("ItemsSavingManager", "OnRemoveItem", gameObject().name());
}

void ItemPickandPlace::UpdateItemVisibility(bool _canBePlaced) {
    if (auto* r = gameObject().GetComponent<engine::Renderer>())
        r->SetSharedMaterials(_canBePlaced ? defaultMaterials : invalidPlacerMaterials);
}

// ---- free placement ---------------------------------------------------------------

void ItemPickandPlace::SetDefaultValues() {
    engine::GameObject& self = gameObject();
    defaultLayer = self.layer();
    engine::Renderer* r = self.GetComponent<engine::Renderer>();
    defaultMaterials = r ? r->sharedMaterials() : std::vector<engine::MaterialPtr>{};
    objectRotation = self.transform().rotation();
    invalidTriggeredColliders.clear();
    placableTriggerColliders.clear();
    areaTriggers.clear();
    const GameController* gc = GameController::instance;
    invalidPlacerMaterials.assign(defaultMaterials.size(), gc ? gc->invalidPlacerMaterial : nullptr);
    SetChildBoxColliders(self.transform(), false);
}

void ItemPickandPlace::OnStartItemPlacement() {
    engine::GameObject& self = gameObject();
    isObjectInteracting = true;
    self.transform().SetParent(nullptr, true);
    SetOwnBody(self, true, false, false);
    if (auto* body = self.GetComponent<engine::Rigidbody>()) {
        body->SetVelocity(Vector3());
        body->SetAngularVelocity(Vector3());
    }
    for (engine::Transform* child : self.transform().children())
        for (engine::Collider* c : child->gameObject().GetComponentsInChildren<engine::Collider>(true)) c->SetEnabled(false);
    invalidTriggeredColliders.clear();
    placableTriggerColliders.clear();
    ShowInteraction(0);
    self.SetLayer(kIgnoreRaycastLayer);
    UpdatePreviewObjectRotation();
    if (UIController* ui = UIController::instance) ui->EnableDynamicPlacingBtns(true);
}

void ItemPickandPlace::OnEndPlacement() {
    isObjectInteracting = false;
    if (UIController* ui = UIController::instance) ui->EnableDynamicPlacingBtns(false);
}

void ItemPickandPlace::ResetDynamicItemColliders(bool _isPlacedRight, bool _enableChildColliders) {
    engine::GameObject& self = gameObject();
    SetOwnBody(self, false, _isPlacedRight, true);
    if (_enableChildColliders)
        for (engine::Transform* child : self.transform().children())
            for (engine::Collider* c : child->gameObject().GetComponentsInChildren<engine::Collider>(true))
                c->SetEnabled(true);
    if (auto* r = self.GetComponent<engine::Renderer>()) r->SetSharedMaterials(defaultMaterials);
}

void ItemPickandPlace::MovePreview() {
    PlayerInteraction* hand = PlayerInteraction::instance;
    if (!hand) return;
    const std::vector<PlacementRayHitData> hits = hand->GetItemPlacementColliders();
    const Vector3* validPoint = nullptr;
    for (const PlacementRayHitData& hit : hits) {
        const engine::Collider* c = hit.hitCollider.Get();
        if (!c) continue;
        if (HasTag(placableTags, c->gameObject())) {
            transform().SetPosition(hit.hitPoint);
            canPlaceObject = invalidTriggeredColliders.empty();
            UpdateItemVisibility(canPlaceObject);
            return;
        }
        if (!validPoint && HasTag(validTags, c->gameObject())) validPoint = &hit.hitPoint;
    }
    const engine::Transform& view = hand->transform();
    transform().SetPosition(validPoint ? *validPoint : view.position() + view.forward() * initialplayerDistance);
    canPlaceObject = false;
    UpdateItemVisibility(false);
}

void ItemPickandPlace::UpdateItemRotation(float _direction) {
    if (!canPlaceDynamically || !isObjectInteracting) return;
    currentRotation += _direction * kRotationStep;
    UpdatePreviewObjectRotation();
}

void ItemPickandPlace::UpdatePreviewObjectRotation() {
    Vector3 euler;
    euler[static_cast<int>(rotationAxis)] = currentRotation;
    transform().SetRotation(Quaternion::Euler(euler));
}

void ItemPickandPlace::OnPlaceItemDynamically() {
    if (!isObjectInteracting || !canPlaceDynamically) return;
    if (!canPlaceObject) {
        if (UIController* ui = UIController::instance) ui->DisplayInstructions(kOccupiedText);
        return;
    }
    ResetDynamicItemColliders(true, true);
    gameObject().SetLayer(defaultLayer);
    ClearHeldItem();
    if (itemsSavingProps) {
        itemsSavingProps->itemPosition = transform().position();
        itemsSavingProps->itemRotation = transform().rotation();
    }
    if (!areaTriggers.empty() && objectRelatedTo == ObjectRelavance::SuperStore) RewardXps(0);
    if (itemsSavingProps) {
        itemsSavingProps->isPlacedRight = true;
        if (GameManager* gm = GameManager::instance)
            gm->CallFireBase("ItmPlcd_" + std::to_string(itemsSavingProps->mainCatId) + "_" +
                             std::to_string(itemsSavingProps->subCatId) + "_" +
                             std::to_string(itemsSavingProps->itemId));
    }
    OnEndPlacement();
}

void ItemPickandPlace::RewardXps(int) {
    if (!itemsSavingProps || itemsSavingProps->isXpGiven) return;
    const GameManager* gm = GameManager::instance;
    const ItemData* entry = gm ? gm->GetItem(mainCat, SubCatId, itemId) : nullptr;
    if (!entry) return;
    itemsSavingProps->isXpGiven = true;
    const int xp = entry->itemPrice / 3;
    if (PlayerDataManager* pdm = PlayerDataManager::instance) pdm->UpdateXP(xp);
    if (UIController* ui = UIController::instance) ui->UpdateXP(xp);
}

// ---- the preview's overlaps ---------------------------------------------------------

namespace {

using ColliderList = std::vector<engine::Ref<engine::Collider>>;

bool Listed(const ColliderList& list, const engine::Collider& c) {
    return std::any_of(list.begin(), list.end(), [&](const auto& r) { return r.Get() == &c; });
}

void AddOnce(ColliderList& list, engine::Collider& c) {
    if (!Listed(list, c)) list.emplace_back(&c);
}

void Remove(ColliderList& list, const engine::Collider& c) {
    std::erase_if(list, [&](const auto& r) { return r.Get() == &c; });
}

}  // namespace

void ItemPickandPlace::OnTriggerEnter(engine::Collider& other) {
    if (!canPlaceDynamically && !isObjectInteracting) return;
    const engine::GameObject& go = other.gameObject();
    if (go.CompareTag("AreaTrigger")) AddOnce(areaTriggers, other);
    else if (HasTag(ignoredTags, go)) return;
    else if (HasTag(placableTags, go)) AddOnce(placableTriggerColliders, other);
    else invalidTriggeredColliders.emplace_back(&other);
}

void ItemPickandPlace::OnTriggerStay(engine::Collider& other) {
    if (!canPlaceDynamically && !isObjectInteracting) return;
    const engine::GameObject& go = other.gameObject();
    if (HasTag(ignoredTags, go)) return;
    if (HasTag(placableTags, go)) AddOnce(placableTriggerColliders, other);
    else AddOnce(invalidTriggeredColliders, other);
}

void ItemPickandPlace::OnTriggerExit(engine::Collider& other) {
    if (!canPlaceDynamically) return;
    const engine::GameObject& go = other.gameObject();
    if (go.CompareTag("AreaTrigger")) Remove(areaTriggers, other);
    else if (HasTag(ignoredTags, go)) return;
    else if (Listed(invalidTriggeredColliders, other)) invalidTriggeredColliders.clear();
    else Remove(placableTriggerColliders, other);
}

// ---- records and indexes -------------------------------------------------------------

void ItemPickandPlace::UpdateItemSavingPosition() {
    if (itemsSavingProps) itemsSavingProps->itemPosition = transform().position();
}

void ItemPickandPlace::SetIndexes(int _roomIndex, int _indicaterIndex) {
    placedRoomIndex = _roomIndex;
    indexInRoomList = _indicaterIndex;
}

void ItemPickandPlace::SetOutSideRoomIndex(int _indicaterIndex) { indexInRoomList = _indicaterIndex; }

void ItemPickandPlace::SetSpawnedItemProp(const ItemData& _data, engine::GameObject* _spawnedItem) {
    if (auto* item = _spawnedItem ? _spawnedItem->GetComponent<ItemPickandPlace>() : nullptr)
        item->UpdateItemSavingData(MakeItemRecord(_data));
}

}  // namespace game
