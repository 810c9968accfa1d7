#include "warehouse/RackShelf.h"

#include <charconv>
#include <string_view>

#include "core/GameController.h"
#include "engine/core/Engine.h"
#include "engine/core/GameObject.h"
#include "engine/core/Transform.h"
#include "engine/physics/Collider.h"
#include "engine/physics/Rigidbody.h"
#include "engine/storage/Application.h"
#include "engine/storage/PlayerPrefs.h"
#include "warehouse/Parcel.h"
#include "warehouse/StorageRack.h"
#include "warehouse/WarehousePlacement.h"

namespace game {
namespace {

constexpr char kSeparator = '|';

std::vector<std::string_view> Split(std::string_view text) {
    std::vector<std::string_view> out;
    size_t start = 0;
    while (true) {
        const size_t bar = text.find(kSeparator, start);
        out.push_back(text.substr(start, bar == std::string_view::npos ? std::string_view::npos : bar - start));
        if (bar == std::string_view::npos) return out;
        start = bar + 1;
    }
}

// The split value of a key (at least one entry), or nothing when the key is absent.
std::vector<std::string> Entries(const std::string& key) {
    std::vector<std::string> out;
    if (!engine::PlayerPrefs::HasKey(key)) return out;
    const std::string value = engine::PlayerPrefs::GetString(key);
    for (std::string_view e : Split(value)) out.emplace_back(e);
    return out;
}

void ReadFlag(const std::vector<std::string>& entries, size_t i, bool& flag) {
    if (i < entries.size()) flag = entries[i] == "1";
}

void ReadInt(const std::vector<std::string>& entries, size_t i, std::int32_t& value) {
    if (i >= entries.size()) return;
    const std::string& e = entries[i];
    std::int32_t parsed = 0;
    const auto [ptr, ec] = std::from_chars(e.data(), e.data() + e.size(), parsed);
    if (ec == std::errc() && ptr == e.data() + e.size() && !e.empty()) value = parsed;
}

// In its slot the parcel stays put: its collider on (to be aimed at), its body kinematic,
// and no glide into the hands still running (it would carry the parcel off the slot).
void SettleInSlot(Parcel& parcel) {
    parcel.itemCondition = ItemPickandPlace::ItemState::ready;
    parcel.lerpTransition = 0.0f;
    if (auto* body = parcel.gameObject().GetComponent<engine::Rigidbody>()) body->SetIsKinematic(true);
    if (auto* c = parcel.gameObject().GetComponent<engine::Collider>()) c->SetEnabled(true);
}

}  // namespace

void RackShelf::Start() { StartCoroutine(LoadWhenRackIdReady()); }

std::string RackShelf::RackKey() const {
    const engine::GameObject* rack = containingRack.Get();
    const StorageRack* storage = rack ? rack->GetComponent<StorageRack>() : nullptr;
    if (storage && storage->rackId > 0) return std::to_string(storage->rackId);
    return kUnknownRack;
}

std::string RackShelf::PrefKeyBase() const {
    return engine::Application::productName() + ":SHELF:" + RackKey() + ":" + std::to_string(shelfIndex);
}

InteractableObjects* RackShelf::Rack() const {
    engine::GameObject* rack = containingRack.Get();
    return rack ? rack->GetComponent<InteractableObjects>() : nullptr;
}

bool RackShelf::HasParcel() const {
    for (const StorageRackItemPlacer& slot : rackItemPlacers)
        if (slot.isOccupied) return true;
    return false;
}

void RackShelf::OnHoverItems() {
    if (InteractableObjects* rack = Rack()) rack->OnHoverItems();
}

void RackShelf::TurnOffOutline() {
    if (InteractableObjects* rack = Rack()) rack->TurnOffOutline();
}

void RackShelf::OnInteract() {
    const GameController* gc = GameController::instance;
    engine::GameObject* held = gc ? gc->currentPicketItem.Get() : nullptr;
    if (!held) {
        if (InteractableObjects* rack = Rack()) rack->OnInteract();
        return;
    }
    Parcel* parcel = held->GetComponent<Parcel>();
    if (!parcel) {
        Toast(kWrongItemText);
        return;
    }
    PutParcel(*parcel);
}

void RackShelf::PutParcel(Parcel& _parcel) {
    for (StorageRackItemPlacer& slot : rackItemPlacers) {
        if (slot.isOccupied) continue;
        engine::Transform* point = slot.placerPoint.Get();
        if (!point) continue;
        engine::Transform& t = _parcel.transform();
        SettleInSlot(_parcel);
        t.SetParent(point, true);
        t.SetPositionAndRotation(point->position(), point->rotation());
        t.SetLocalScale(_parcel.originalScale);
        slot.isRackParcelValid = _parcel.isParcelDetailsValid;
        slot.validRouteType = static_cast<std::int32_t>(_parcel.validRouteType);
        slot.weightValid = _parcel.isWeightValid;
        slot.stickerHave = _parcel.isHaveSticker;
        slot.stickerValid = _parcel.isStickerValid;
        slot.productType = _parcel.TypeSprite();
        _parcel.SetRackData(true, containingRack.Get(), shelfIndex, point);
        slot.placedItemRef = &_parcel.gameObject();
        slot.isOccupied = true;
        ClearHeldItem();
        SaveShelf();
        return;
    }
    Toast(kFullText);
}

void RackShelf::SaveShelf() {
    if (rackItemPlacers.empty()) return;
    std::string occ, valid, route, weight, stkValid, stkHave, type;
    for (size_t i = 0; i < rackItemPlacers.size(); ++i) {
        const StorageRackItemPlacer& s = rackItemPlacers[i];
        if (i > 0)
            for (std::string* v : {&occ, &valid, &route, &weight, &stkValid, &stkHave, &type}) v->push_back(kSeparator);
        // A picture name holding the separator could not be read back: it is left unknown.
        if (s.productType.find(kSeparator) == std::string::npos) type += s.productType;
        occ += s.isOccupied ? '1' : '0';
        valid += s.isRackParcelValid ? '1' : '0';
        route += std::to_string(s.validRouteType);
        weight += s.weightValid ? '1' : '0';
        stkValid += s.stickerValid ? '1' : '0';
        stkHave += s.stickerHave ? '1' : '0';
    }
    engine::PlayerPrefs::SetString(PrefKeyOcc(), occ);
    engine::PlayerPrefs::SetString(PrefKeyValid(), valid);
    engine::PlayerPrefs::SetString(PrefKeyRoute(), route);
    engine::PlayerPrefs::SetString(PrefKeyWeight(), weight);
    engine::PlayerPrefs::SetString(PrefKeyStkValid(), stkValid);
    engine::PlayerPrefs::SetString(PrefKeyStkHave(), stkHave);
    engine::PlayerPrefs::SetString(PrefKeyType(), type);
    engine::PlayerPrefs::Save();
}

void RackShelf::LoadShelf() {
    if (rackItemPlacers.empty()) return;
    const std::vector<std::string> occ = Entries(PrefKeyOcc());
    if (occ.empty()) return;
    const std::vector<std::string> valid = Entries(PrefKeyValid());
    const std::vector<std::string> route = Entries(PrefKeyRoute());
    const std::vector<std::string> weight = Entries(PrefKeyWeight());
    const std::vector<std::string> stkValid = Entries(PrefKeyStkValid());
    const std::vector<std::string> stkHave = Entries(PrefKeyStkHave());
    const std::vector<std::string> type = Entries(PrefKeyType());
    for (size_t i = 0; i < occ.size() && i < rackItemPlacers.size(); ++i) {
        StorageRackItemPlacer& s = rackItemPlacers[i];
        s.isOccupied = occ[i] == "1";
        ReadFlag(valid, i, s.isRackParcelValid);
        ReadInt(route, i, s.validRouteType);
        ReadFlag(weight, i, s.weightValid);
        ReadFlag(stkValid, i, s.stickerValid);
        ReadFlag(stkHave, i, s.stickerHave);
        s.productType = i < type.size() ? type[i] : std::string();
        if (!s.isOccupied) s.placedItemRef.Reset();
    }
    SpawnMissingPlacedItems(0);
}

void RackShelf::SpawnMissingPlacedItems(int _prefabIndex) {
    if (_isSpawning) return;
    _isSpawning = true;
    struct Done {
        bool& flag;
        ~Done() { flag = false; }
    } done{_isSpawning};
    if (rackItemPlacers.empty() || parcelPrefabs.empty()) return;
    const size_t index = _prefabIndex >= 0 && static_cast<size_t>(_prefabIndex) < parcelPrefabs.size()
                             ? static_cast<size_t>(_prefabIndex)
                             : 0;
    const engine::Prefab& prefab = parcelPrefabs[index];
    if (!prefab.build) return;
    bool typesDrawn = false;  // slots of an older save get their type now, and keep it
    for (StorageRackItemPlacer& slot : rackItemPlacers) {
        engine::Transform* point = slot.placerPoint.Get();
        if (!point || !slot.isOccupied || slot.placedItemRef) continue;
        engine::GameObject* go = engine::Instantiate(prefab, point);
        Parcel* parcel = go ? go->GetComponent<Parcel>() : nullptr;
        if (!parcel) {
            if (go) engine::Destroy(go);
            continue;
        }
        go->transform().SetLocalPosition(engine::Vector3(0, 0, 0));
        go->transform().SetLocalRotation(engine::Quaternion::identity());
        slot.placedItemRef = go;
        parcel->SetRackData(true, containingRack.Get(), shelfIndex, point);
        parcel->validRouteType = static_cast<ValidAreaType>(slot.validRouteType);
        parcel->isParcelDetailsValid = slot.isRackParcelValid;
        parcel->isWeightValid = slot.weightValid;
        parcel->isStickerValid = slot.stickerValid;
        parcel->isHaveSticker = slot.stickerHave;
        parcel->RestoreType(slot.productType);
        typesDrawn = typesDrawn || slot.productType != parcel->TypeSprite();
        slot.productType = parcel->TypeSprite();
        parcel->addRoute();
        parcel->AddDetailsOnParcel();
        SettleInSlot(*parcel);
    }
    if (typesDrawn) SaveShelf();
}

bool RackShelf::ClearPlacerAndSave(const engine::Transform* _placerPoint) {
    for (StorageRackItemPlacer& slot : rackItemPlacers) {
        if (slot.placerPoint.Get() != _placerPoint) continue;
        slot.placedItemRef.Reset();
        slot.isOccupied = false;
        SaveShelf();
        return true;
    }
    return false;
}

engine::Routine RackShelf::LoadWhenRackIdReady() {
    engine::GameObject* rackObject = containingRack.Get();
    engine::Ref<StorageRack> rack(rackObject ? rackObject->GetComponent<StorageRack>() : nullptr);
    const bool hadRack = static_cast<bool>(rack);
    // The rack and its shelves start in no fixed order: the keys need its id.
    while (hadRack && rack && rack->rackId <= 0) co_await engine::NextFrame();
    LoadShelf();
}

void RackPlacabaleDetector::OnHoverItems() {
    if (auto* t = rackReference ? rackReference->GetComponent<InteractableObjects>() : nullptr) t->OnHoverItems();
}

void RackPlacabaleDetector::OnInteract() {
    if (auto* t = rackReference ? rackReference->GetComponent<InteractableObjects>() : nullptr) t->OnInteract();
}

void RackPlacabaleDetector::TurnOffOutline() {
    if (auto* t = rackReference ? rackReference->GetComponent<InteractableObjects>() : nullptr) t->TurnOffOutline();
}

void RackPickableDetector::OnHoverItems() {
    if (HandsFull()) return;
    if (auto* t = rackReference ? rackReference->GetComponent<InteractableObjects>() : nullptr) t->OnHoverItems();
}

void RackPickableDetector::OnInteract() {
    if (HandsFull()) return;
    if (auto* t = rackReference ? rackReference->GetComponent<InteractableObjects>() : nullptr) t->OnInteract();
}

void RackPickableDetector::TurnOffOutline() {
    if (auto* t = rackReference ? rackReference->GetComponent<InteractableObjects>() : nullptr) t->TurnOffOutline();
}

}  // namespace game
