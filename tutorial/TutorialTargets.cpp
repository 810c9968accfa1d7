#include "tutorial/TutorialTargets.h"

#include "core/ItemsSavingManager.h"

namespace game::tutorial_targets {

namespace {
std::string Joined(const std::vector<std::string>& ids) {
    std::string out;
    for (const std::string& id : ids) out += (out.empty() ? "" : "_") + id;
    return out;
}
}  // namespace

engine::GameObject* FetchStoreDynamicBtns(const std::vector<std::string>& _ids) {
    ITutorialStoreButtons* hud = TutorialStoreButtonsSlot::Get();  // the HUD's UIController
    if (!hud) {
        LogSkipped("UIController", "FetchStoreDynamicBtns", Joined(_ids));
        return nullptr;
    }
    return hud->FetchStoreDynamicBtns(_ids);
}

engine::Transform* GetBoxById(const std::vector<std::string>& _ids, bool _enableOutline) {
    ITutorialBoxes* boxes = TutorialBoxesSlot::Get();  // the scene's BoxManager
    if (!boxes) {
        LogSkipped("BoxManager", "GetBoxById", Joined(_ids));
        return nullptr;
    }
    return boxes->GetBoxById(_ids, _enableOutline);
}

engine::Transform* GetItemById(const std::vector<std::string>& _ids) {
    if (ItemsSavingManager* items = ItemsSavingManager::instance) return items->GetItemById(_ids);
    LogSkipped("ItemsSavingManager", "GetItemById", Joined(_ids));
    return nullptr;
}

engine::Transform* GetParcel(bool _valid) {
    ITutorialParcels* parcels = TutorialParcelsSlot::Get();  // the scene's ParcelManager
    if (!parcels) {
        LogSkipped("ParcelManager", "GetParcel", _valid ? "valid" : "invalid");
        return nullptr;
    }
    return parcels->ParcelTarget(_valid);
}

}  // namespace game::tutorial_targets
