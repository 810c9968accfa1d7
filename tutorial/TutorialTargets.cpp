#include "tutorial/TutorialTargets.h"

#include "core/ItemsSavingManager.h"
#include "warehouse/Parcel.h"
#include "warehouse/ParcelManager.h"

namespace game::tutorial_targets {

namespace {
std::string Joined(const std::vector<std::string>& ids) {
    std::string out;
    for (const std::string& id : ids) out += (out.empty() ? "" : "_") + id;
    return out;
}
}  // namespace

engine::GameObject* FetchStoreDynamicBtns(const std::vector<std::string>& _ids) {
    if (ITutorialStoreButtons* store = TutorialStoreButtonsSlot::Get()) return store->FetchStoreDynamicBtns(_ids);
    LogSkipped("UIController", "FetchStoreDynamicBtns", Joined(_ids));
    return nullptr;
}

engine::Transform* GetBoxById(const std::vector<std::string>& _ids, bool _enableOutline) {
    if (ITutorialBoxes* boxes = TutorialBoxesSlot::Get()) return boxes->GetBoxById(_ids, _enableOutline);
    LogSkipped("BoxManager", "GetBoxById", Joined(_ids));
    return nullptr;
}

engine::Transform* GetItemById(const std::vector<std::string>& _ids) {
    if (ItemsSavingManager* items = ItemsSavingManager::instance) return items->GetItemById(_ids);
    LogSkipped("ItemsSavingManager", "GetItemById", Joined(_ids));
    return nullptr;
}

engine::Transform* GetParcel(bool _valid) {
    if (ITutorialParcels* parcels = TutorialParcelsSlot::Get()) return parcels->GetParcel(_valid);
    if (ParcelManager* manager = ParcelManager::instance) {
        Parcel* parcel = manager->GetParcel(_valid);
        return parcel ? &parcel->transform() : nullptr;
    }
    LogSkipped("ParcelManager", "GetParcel", _valid ? "valid" : "invalid");
    return nullptr;
}

}  // namespace game::tutorial_targets
