/*
 * Gives a parcel its facts, then moves it between places and the player's hands. Start draws the
 * facts, but a parcel from a rack or the van draws only its address there and gets the rest
 * through RestoreType, addRoute and AddDetailsOnParcel. OnInteract runs the refusals, then frees
 * the parcel from where it lies, charges health and attaches it to the camera. Glide goes the
 * other way, onto a counter or the scale, by a coroutine. Pick-up and glide both stop running
 * coroutines before they start a new movement, so that two movements do not fight over the
 * position.
 */
#include "warehouse/Parcel.h"

#include "core/GameController.h"
#include "core/GameManager.h"
#include "core/PlayerDataManager.h"
#include "core/ServiceSeams.h"
#include "engine/core/GameObject.h"
#include "engine/core/Random.h"
#include "engine/core/Time.h"
#include "engine/core/Transform.h"
#include "engine/math/Quaternion.h"
#include "engine/media/Outline.h"
#include "engine/physics/Collider.h"
#include "engine/physics/Rigidbody.h"
#include "engine/ui/Graphic.h"
#include "hud/GameCalls.h"
#include "hud/UIController.h"
#include "tutorial/GameTutorialManager.h"
#include "warehouse/CounterComputer.h"
#include "warehouse/CounterManager.h"
#include "warehouse/ConveyorBelt.h"
#include "warehouse/DeliveryRoutes.h"
#include "warehouse/ParcelTriggerChecker.h"
#include "warehouse/VanParcelTrigger.h"
#include "warehouse/WarehouseManager.h"
#include "warehouse/WeightMachine.h"
#include "warehouse/ParcelTriggerChecker.h"
#include "warehouse/WarehouseManager.h"
#include "warehouse/WarehouseSeams.h"

namespace game {
namespace {

using namespace warehouse_seams;

// Null for an empty reference as well as for an object without an Image. SetImage accepts null, so
// a picture that is not set up is skipped without a check at each call.
engine::Image* ImageOf(const engine::Ref<engine::GameObject>& obj) {
    engine::GameObject* go = obj.Get();
    return go ? go->GetComponent<engine::Image>() : nullptr;
}

// A uniform entry of a non-empty list.
const std::string& Pick(const std::vector<std::string>& list) {
    // The integer Range excludes its upper bound, so size() is the right limit here, and inclusive
    // weight ranges below add 1 to their maximum.
    return list[static_cast<size_t>(engine::Random::Range(0, static_cast<int>(list.size())))];
}

}  // namespace

void Parcel::Awake() {
    // An image already assigned is kept; only an empty reference is looked up from its object.
    if (!finalFlagImage) finalFlagImage.Reset(ImageOf(finalFlag));
    if (!finalTagImage) finalTagImage.Reset(ImageOf(finalTag));
    if (!finalAddressimage) finalAddressimage.Reset(ImageOf(Address));
    // SpawnInVanParcel schedules the nudge by this name, so it has to be registered before that
    // Invoke comes due.
    RegisterMethod(kNudgeMethod, [this] { MoveOnce(); });
}

void Parcel::Start() {
    ItemPickandPlace::Start();
    DrawDetails();
}

void Parcel::Update() { HandleObjectPlacement(); }

// ---- the draws ---------------------------------------------------------------------

void Parcel::DrawDetails() {
    isOnBelt = false;
    // A customer's box skips the random verdicts: it weighs 2 to 8, goes by road and is valid in
    // declaration and weight. Only its address and its flag picture vary.
    if (parcelType == ParcelType::SpawnOnCounter) {
        SetImage(finalTagImage.Get(), roadTagSprites);
        FinalWeight = engine::Random::Range(2, 9);
        isWeightValid = true;
        isParcelDetailsValid = true;
        validRouteType = ValidAreaType::ByRoad;
        addAddressOnParcel();
        if (!validFlagSprites.empty()) {
            SetImage(finalFlagImage.Get(), Pick(validFlagSprites));
            isParcelDetailsValid = true;
        }
        ShowObject(finalFlag, true);
        return;
    }
    // Flag, route, type and weight of these parcels come from the restore calls. Drawing them here
    // would overwrite the restored facts, so isOnRack or spawnInVan must be set before Start runs.
    if (isOnRack || spawnInVan) {
        addAddressOnParcel();
        return;
    }
    addFlagOnParcel();
    AddDeliveryRouteOnParcel();
    addAddressOnParcel();
    SelectRandomType();
}

void Parcel::addFlagOnParcel() {
    const float u = engine::Random::value();
    // A draw of 0.8 still gives a valid flag, 0.81 an invalid one. With no valid pictures even a
    // low draw takes an invalid flag; if neither branch applies, the stored verdict stays as it
    // was.
    if (u <= kFlagValidBelow && !validFlagSprites.empty()) {
        SetImage(finalFlagImage.Get(), Pick(validFlagSprites));
        isParcelDetailsValid = true;
    } else if (!invalidFlagSprites.empty()) {
        SetImage(finalFlagImage.Get(), Pick(invalidFlagSprites));
        isParcelDetailsValid = false;
    }
    ShowObject(finalFlag, true);
}

void Parcel::AddDeliveryRouteOnParcel() {
    const WarehouseManager* wm = WarehouseManager::instance;
    const GameController* gc = GameController::instance;
    if (!wm) {
        LogSkipped("WarehouseManager", "deliveryRoutes");
        return;
    }
    // Without a GameController the routes of day 1 are used.
    const std::vector<std::string>& routes = wm->RoutesOfDay(gc ? gc->gameData.currentDay : 1);
    if (routes.empty()) return;
    // The names are text, so one that the route table does not know leaves route and tag
    // unchanged.
    if (const DeliveryRoute* route = FindDeliveryRoute(Pick(routes))) SetRoute(route->route);
}

void Parcel::addAddressOnParcel() {
    if (addressSprites.empty()) return;
    SetImage(finalAddressimage.Get(), Pick(addressSprites));
}

void Parcel::SelectRandomType() {
    if (types.empty()) return;
    typeIndex = engine::Random::Range(0, static_cast<int>(types.size()));
    const TypeData& type = types[static_cast<size_t>(typeIndex)];
    SetImage(ImageOf(finalType), type.sprite);
    // r runs from 0 to 99, so the ten values from 90 up make one parcel in ten overweight on
    // average.
    const int r = engine::Random::Range(0, 100);
    if (r >= kOverweightFrom) {
        // For a type with a maximum of 10 this gives 12 to 25, both included. The gap of at least
        // 2 above the maximum keeps an overweight parcel clearly apart from the heaviest correct
        // one.
        FinalWeight = engine::Random::Range(type.maxWeight + kOverweightMin, type.maxWeight + kOverweightMax + 1);
        isWeightValid = false;
    } else {
        FinalWeight = engine::Random::Range(type.minWeight, type.maxWeight + 1);
        isWeightValid = true;
    }
}

const std::string& Parcel::TagSpriteOf(ValidAreaType route) const {
    switch (route) {
        case ValidAreaType::ByAir: return airTagSprites;
        case ValidAreaType::ByRoad: return roadTagSprites;
        case ValidAreaType::BySea: return seaTagSprites;
        case ValidAreaType::ByTrain: return railTagSprites;
    }
    // Reached only by a number outside the enum, which a cast from a stored value could produce;
    // such a route shows the road tag.
    return roadTagSprites;
}

// Keeps the route fact and the visible tag in step; setting validRouteType alone would leave the
// old picture on the box.
void Parcel::SetRoute(ValidAreaType route) {
    validRouteType = route;
    SetImage(finalTagImage.Get(), TagSpriteOf(route));
    ShowObject(finalTag, true);
}

void Parcel::SetImage(engine::Image* image, const std::string& sprite) {
    if (image) image->SetSprite(sprite);
}

void Parcel::ShowObject(const engine::Ref<engine::GameObject>& obj, bool show) {
    if (engine::GameObject* go = obj.Get()) go->SetActive(show);
}

// ---- restore from a rack, nudge, sticker -------------------------------------------

void Parcel::addRoute() {
    SetImage(finalTagImage.Get(), TagSpriteOf(validRouteType));
    // Shown as on a delivered parcel: the player reads the gate from it.
    ShowObject(finalTag, true);
}

// Sets the type but not the weight, which AddDetailsOnParcel derives from typeIndex afterwards.
// The search does not stop at the first match, so of two types with the same picture the later one
// wins.
void Parcel::RestoreType(const std::string& sprite) {
    typeIndex = -1;
    if (types.empty()) return;
    for (size_t i = 0; i < types.size() && !sprite.empty(); ++i)
        if (types[i].sprite == sprite) typeIndex = static_cast<std::int32_t>(i);
    if (typeIndex < 0) typeIndex = engine::Random::Range(0, static_cast<int>(types.size()));
    SetImage(ImageOf(finalType), types[static_cast<size_t>(typeIndex)].sprite);
}

// The inverse of RestoreType: the text returned here finds the same picture again there, while the
// empty text of a parcel without a type leads to a new draw.
std::string Parcel::TypeSprite() const {
    if (typeIndex < 0 || static_cast<size_t>(typeIndex) >= types.size()) return {};
    return types[static_cast<size_t>(typeIndex)].sprite;
}

void Parcel::AddDetailsOnParcel() {
    // The weight agrees with the type the box shows, as a delivered parcel's does: the scale
    // then tells the same verdict the stored flag holds.
    if (typeIndex >= 0 && static_cast<size_t>(typeIndex) < types.size()) {
        const TypeData& type = types[static_cast<size_t>(typeIndex)];
        FinalWeight = isWeightValid
                          ? engine::Random::Range(type.minWeight, type.maxWeight + 1)
                          : engine::Random::Range(type.maxWeight + kOverweightMin, type.maxWeight + kOverweightMax + 1);
    } else {
        // Without a type there is no range to follow, so fixed ones serve: 3 to 9 for a valid
        // weight, 40 to 49 for an overweight one.
        FinalWeight = isWeightValid ? engine::Random::Range(3, 10) : engine::Random::Range(40, 50);
    }
    if (isHaveSticker) SetImage(ImageOf(Sticker), isStickerValid ? ValidSticker : InvalidSticker);
    // The picture is drawn again from the list that matches the stored verdict. It may differ from
    // the one shown before, but it tells the player the same thing.
    if (isParcelDetailsValid) {
        if (!validFlagSprites.empty()) SetImage(finalFlagImage.Get(), Pick(validFlagSprites));
    } else if (!invalidFlagSprites.empty()) {
        SetImage(finalFlagImage.Get(), Pick(invalidFlagSprites));
    }
    ShowObject(finalFlag, true);
}

void Parcel::SpawnInVanParcel() { Invoke(kNudgeMethod, kNudgeDelay); }

// Moves the box by moveDistance in one step along its own forward, back, right or left, each with
// a chance of one in four.
void Parcel::MoveOnce() {
    engine::Transform& t = transform();
    engine::Vector3 dir;
    switch (engine::Random::Range(0, 4)) {
        case 0: dir = t.forward(); break;
        case 1: dir = -t.forward(); break;
        case 2: dir = t.right(); break;
        default: dir = -t.right(); break;
    }
    t.SetPosition(t.position() + dir * moveDistance);
}

// The caller decides whether the sticker means approved (status true) or denied; it is not
// compared with the parcel's facts here. A second sticker replaces the first in picture and
// verdict.
void Parcel::StickerSprite(const std::string& sprite, bool status) {
    SetImage(ImageOf(Sticker), sprite);
    isStickerValid = status;
    isHaveSticker = true;
    calls::Event("AddStickerOnPrcl");
}

// ReleaseFromPlaces hands this same rack, shelf and placing point back to the warehouse on
// pick-up, so they must describe the slot the parcel really occupies.
void Parcel::SetRackData(bool _set, engine::GameObject* _rack, int _shelfId, engine::Transform* _placingPoint) {
    isOnRack = _set;
    rack.Reset(_rack);
    shelfId = _shelfId;
    rackPlacingPoint.Reset(_placingPoint);
}

// ---- aim and pick-up ---------------------------------------------------------------

void Parcel::SetOutline(bool on) {
    if (engine::Outline* o = gameObject().GetComponent<engine::Outline>()) o->SetEnabled(on);
}

void Parcel::OnHoverItems() {
    if (isBeingJudged_) return;
    // With full hands the caption is left out, but the outline below still marks the parcel that
    // is aimed at.
    if (!HandsFull())
        if (UIController* ui = UIController::instance) {
            ui->DisplayHoverObjectName(kHoverText, true, HoverInstructionType::General);
            ui->OnChangeInteraction(0, true);
        }
    SetOutline(true);
}

void Parcel::TurnOffOutline() { SetOutline(false); }

bool Parcel::RefusedByTutorial() {
    // Holds the parcel on the table from the moment the "BS_Place" step is done until "BS_Leave"
    // is done too.
    if (TutorialDone("BS_Open", "Open_Gate", "BS_Place") && !TutorialDone("BS_Open", "Open_Gate", "BS_Leave")) {
        Toast(kFollowTutorial);
        return true;
    }
    return false;
}

// Forces known facts for the guided parcels, whatever was drawn: first a valid one of 7 by road,
// then, once "BS_Open" is done, an invalid one of 40 by air. It runs before the later refusals, so
// a tap that ends in a refusal has already changed the facts.
void Parcel::ApplyTutorialOverrides() {
    if (!TutorialDone("BS_Open")) {
        FinalWeight = 7;
        isWeightValid = true;
        isParcelDetailsValid = true;
        SetImage(finalTagImage.Get(), roadTagSprites);
        validRouteType = ValidAreaType::ByRoad;
    } else if (!TutorialDone("BS_InValid")) {
        isWeightValid = false;
        FinalWeight = 40;
        isParcelDetailsValid = false;
        SetImage(finalTagImage.Get(), airTagSprites);
        validRouteType = ValidAreaType::ByAir;
        ReportSubTask("Open_InvalidGate", "BS_Pick_W", "BS_InValid");
    }
}

// Checks the customer's order of work: items packed, sticker on, customer confirmed or rejected.
// The first step still open is the one named in the toast. A box without flaps counts as not
// packed; delivery parcels pass at once.
bool Parcel::RefusedAsCounterBox() {
    if (parcelType != ParcelType::SpawnOnCounter) return false;
    const auto* flaps = gameObject().GetComponent<ParcelOpenAndClose>();
    if (!flaps || !flaps->isOccupied) {
        Toast("Add Customer items First than pick!");
        return true;
    }
    if (!isHaveSticker) {
        Toast("Please Add Sticker First");
        return true;
    }
    if (!isCustomerServed) {
        Toast("Please Confirm/Reject Customer first!");
        return true;
    }
    if (!TutorialDone("POS_Area")) ReportSubTask("POS_Area", "Pick_Parcel", "Parcel_Collection");
    return false;
}

void Parcel::OnInteract() {
    if (isInteract || isBeingJudged_) return;
    if (RefusedByTutorial()) return;
    if (TutorialDone("BS_Open", "Open_Gate", "BS_Leave")) ReportSubTask("Open_Gate", "BS_pickFtable", "BS_Open");
    ApplyTutorialOverrides();
    ReportSubTask("Open_Gate", "BS_Pick", "BS_Open");
    if (RefusedAsCounterBox()) return;

    GameController* gc = GameController::instance;
    const bool holdsItem = gc && gc->currentPicketItem.Get();
    const bool holdsTool = gc && gc->currentPickedTool.Get();
    // An item in the hands and no tool means no pick-up: only isTransferring is set, and the
    // parcel stays where it lies with no health charged.
    if (holdsItem && !holdsTool) {
        isTransferring = true;
        return;
    }
    if (holdsTool || (gc && gc->isMountedOnTrolley)) {
        Toast(kItemAlreadyPicked);
        return;
    }

    // Must come before SetObjectToCam: it clears parents, constraints and coroutines of the old
    // place and would otherwise undo parts of the new carry. It also comes after every refusal, so
    // a refused tap leaves racks and stations as they were.
    ReleaseFromPlaces();
    PayPickUpHealth();

    // Taken before the parcel goes to the camera; Glide gives this scale back when the parcel is
    // put on a station.
    originalScale = transform().localScale();
    SetObjectToCam();
    isPlayerInteractingBox = true;
    if (itemsSavingProps && itemsSavingProps->itemUniqueId >= 0) AddItemToSavingList();
    if (gc) gc->currentPicketItem.Reset(&gameObject());
    if (UIController* ui = UIController::instance) ui->DisplayHoverObjectName("", false, -1);
}

// Each block tests its own flag or reference, so a parcel that lies in none of these places passes
// through untouched by them.
void Parcel::ReleaseFromPlaces() {
    // Rack slot.
    if (isOnRack) {
        isOnRack = false;
        if (WarehouseManager* wm = WarehouseManager::instance)
            wm->RemoveParcelFromRack(rack.Get(), shelfId, rackPlacingPoint.Get());
        else
            LogSkipped("WarehouseManager", "RemoveParcelFromRack");
    }

    // Collection counter box: off the desk; the next customer's item waiting there gets its box.
    if (CounterManager* desk = CounterManager::instance; desk && desk->SpawnedParcel.Get() == &gameObject()) {
        transform().SetParent(nullptr, true);
        desk->SpawnedParcel.Reset();
        engine::Transform* placer = desk->CounterPlacerPoint.Get();
        if (placer && placer->childCount() > 0 && placer->GetChild(0)->gameObject().GetComponent<CustomerSpawnedItems>())
            desk->SpawnParcelOnTableWithDelay();
    }

    // Lifts any frozen axes, so that the body can move freely again once it is let go.
    if (auto* body = gameObject().GetComponent<engine::Rigidbody>())
        body->SetConstraints(engine::RigidbodyConstraints::None);
    // Ends a glide onto a station that is still running; it would keep pulling the box out of the
    // hands.
    StopAllCoroutines();

    // Belt: the carry ends (also in its short wait past the last point) and the belt is free.
    ConveyorBelt::ReleaseParcel(*this);

    SetOutline(false);

    // --- inspection counter: CounterComputer.PickParcel ---
    if (isOnCounter && Counter)
        if (CounterComputer* counter = Counter->GetComponent<CounterComputer>()) counter->PickParcel();
    // --- end inspection counter ---
    if (TutorialDone("BS_InValid", "Open_InvalidGate", "BS_Leave_W"))
        ReportSubTask("Open_InvalidGate", "BS_pickFtable_W", "BS_InValid");

    // --- scale: WeightMachine.PickParcel ---
    if (isOnWeightMachine && WeightMachine)
        if (auto* scale = WeightMachine->GetComponent<game::WeightMachine>()) scale->PickParcel();
    // --- end scale ---

    // Delivery area.
    if (engine::GameObject* area = Area.Get()) {
        if (ParcelTriggerChecker* checker = area->GetComponent<ParcelTriggerChecker>()) checker->ForceExit(*this);
    }

    // Van.
    if (engine::GameObject* van = VanArea.Get()) {
        if (VanParcelTrigger* trigger = van->GetComponent<VanParcelTrigger>()) trigger->PickParcelFromVan(*this);
    }
}

// Each pick-up costs one health point, booked on the profile first and shown on the HUD second.
// CheckSpeed follows the booking, because walking speed depends on health.
void Parcel::PayPickUpHealth() {
    if (PlayerDataManager* p = PlayerDataManager::instance)
        p->UpdateHealth(-1);
    else
        LogSkipped("PlayerDataManager", "UpdateHealth", "-1");
    if (UIController* ui = UIController::instance) ui->UpdateHealth(-1);
    if (WarehouseManager* wm = WarehouseManager::instance)
        wm->CheckSpeed();
    else
        LogSkipped("WarehouseManager", "CheckSpeed");
}

// ---- glide onto a station ------------------------------------------------------------

void Parcel::MoveTowardTargetPoint(engine::Transform* targetPoint) { Glide(targetPoint, true); }

void Parcel::MoveTowardWeightTargetPoint(engine::Transform* targetPoint) { Glide(targetPoint, false); }

void Parcel::Glide(engine::Transform* targetPoint, bool toCounter) {
    // Returns before anything changes, so without a target the parcel stays in the hands and no
    // station flag is set.
    if (!targetPoint) return;
    if (toCounter) {
        ReportSubTask("Open_Gate", "BS_Place", "BS_Open");
        calls::Event("PlacePrclOnTbl");
    }
    engine::GameObject& self = gameObject();
    self.transform().SetParent(nullptr, true);
    (toCounter ? isOnCounter : isOnWeightMachine) = true;
    // Empties the hands only if they hold this parcel; another item being carried is left alone.
    if (GameController* gc = GameController::instance)
        if (gc->currentPicketItem.Get() == &self) gc->currentPicketItem.Reset();
    // Set after the parent is cleared, since a local scale is relative to the parent.
    self.transform().SetLocalScale(originalScale);
    StopAllCoroutines();
    // A glide into the hands still under way would pull it back off the station.
    itemCondition = ItemState::ready;
    lerpTransition = 0.0f;
    onCompleteLerpAction = nullptr;
    StartCoroutine(GlideRoutine(engine::Ref<engine::Transform>(targetPoint)));
}

engine::Routine Parcel::GlideRoutine(engine::Ref<engine::Transform> target) {
    engine::GameObject& self = gameObject();
    engine::Rigidbody* body = self.GetComponent<engine::Rigidbody>();
    // Kinematic during the glide, so that gravity and collisions do not push the box off its path.
    if (body) body->SetIsKinematic(true);
    // The target is looked up again each frame. If it is destroyed on the way, the loop ends and
    // the body still gets its physics back below.
    while (engine::Transform* t = target.Get()) {
        engine::Transform& me = self.transform();
        const engine::Vector3 to = t->position() - me.position();
        const float dist = to.magnitude();
        if (dist <= kGlideSnap) {
            me.SetPosition(t->position());
            const engine::Vector3 own = me.eulerAngles();
            // Only the roll is taken from the target; the parcel keeps its own x and y angles.
            me.SetEulerAngles(engine::Vector3(own.x, own.y, t->eulerAngles().z));
            // The box becomes solid again only on arrival.
            for (engine::Collider* c : self.GetComponents<engine::Collider>()) {
                c->SetEnabled(true);
                c->SetIsTrigger(false);
            }
            break;
        }
        const float step = kGlideSpeed * engine::Time::deltaTime();
        // At 0.02 s a frame the step is 0.1 units, so a distance of 1 takes about ten frames. A
        // step that would overshoot lands exactly on the target, and the next pass does the
        // arrival work. dist is above kGlideSnap here, so the division never meets zero.
        me.SetPosition(step >= dist ? t->position() : me.position() + to * (step / dist));
        co_await engine::NextFrame();
    }
    co_await engine::Seconds(kGlideSettleSeconds);
    // Looked up again rather than reusing body, as the component may have gone during the wait.
    if (engine::Rigidbody* b = self.GetComponent<engine::Rigidbody>()) b->SetIsKinematic(false);
}

// ---- throw ---------------------------------------------------------------------------

void Parcel::ThrowPickedObjects() {
    engine::GameObject& self = gameObject();
    // Without dynamic placement the base class does the throw, and the parcel then only leaves its
    // parent; nothing is recorded for saving here.
    if (!canPlaceDynamically) {
        ItemPickandPlace::ThrowPickedObjects();
        self.transform().SetParent(nullptr, true);
        return;
    }
    GameController* gc = GameController::instance;
    engine::GameObject* hands = gc ? gc->parentOFPickedObj.Get() : nullptr;
    // Without the hands it leaves its parent rather than stay under it.
    self.transform().SetParent(hands ? &hands->transform() : nullptr, true);
    // The hand pose is taken under the new parent and before the throw routine starts, so the
    // throw begins from the hands.
    TakeHandPose(true);
    StartThrowRoutine(true);
    OnEndPlacement();
    if (UIController* ui = UIController::instance)
        if (engine::GameObject* panel = ui->boxClickPanel.Get()) panel->SetActive(false);
    isPlayerInteractingBox = false;
    // Only the trigger entered last in the list counts. If it is a storage room, the pose at this
    // moment is stored; elsewhere the saved pose is not touched.
    if (!areaTriggers.empty() && itemsSavingProps)
        if (engine::Collider* last = areaTriggers.back().Get())
            if (const TriggerArea* area = last->gameObject().GetComponent<TriggerArea>())
                if (area->triggerAreaType == AreaType::StorageRoom) {
                    itemsSavingProps->positionSaved = true;
                    itemsSavingProps->itemPosition = self.transform().position();
                    itemsSavingProps->itemRotation = self.transform().rotation();
                }
}

}  // namespace game
