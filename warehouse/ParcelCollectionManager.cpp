/*
 * Runs the purchase, saved state and door triggers of one business. The load routine fills the
 * record, then registers the saving action and restarts customers for a business already bought.
 * An unlock point's tap leads to OnPurchaseBusiness, which checks level and cash before it changes
 * anything, then updates record, player, screen and customers in one go. Scene triggers set
 * isAroundBusiness, and while it holds Update keeps calling CheckBusinessProgress. Missing
 * managers are tolerated throughout, mostly by skipping their part.
 */
#include "warehouse/ParcelCollectionManager.h"

#include <string>

#include "core/GameController.h"
#include "core/PlayerDataManager.h"
#include "core/SerializationManager.h"
#include "core/ServiceSeams.h"
#include "engine/core/GameObject.h"
#include "engine/ui/Graphic.h"
#include "hud/GameCalls.h"
#include "hud/UIController.h"
#include "tutorial/GameTutorialManager.h"
#include "warehouse/StationSteps.h"
#include "warehouse/WarehouseCustomerManager.h"

namespace game {

namespace {

// Scene references may be unset or their object gone, so an empty one is passed over without
// effect.
void ShowBusinessPart(const engine::Ref<engine::GameObject>& obj, bool show) {
    if (engine::GameObject* go = obj.Get()) go->SetActive(show);
}

}  // namespace

void ParcelCollectionManager::Awake() { instance = this; }

// Clears the shared pointer only while it still points here, so destroying an older manager does
// not unhook a newer one that has since taken its place.
void ParcelCollectionManager::OnDestroy() {
    if (instance == this) instance = nullptr;
}

void ParcelCollectionManager::Update() {
    if (isAroundBusiness) CheckBusinessProgress();
}

// ---- load and save ---------------------------------------------------------------------

engine::Routine ParcelCollectionManager::InitializeBusinessData() {
    auto loaded = SerializationManager::LoadFile<ParcelCollectionSavableData>(ParcelCollectionSavableData::kRecordName);
    // With no stored record the defaults apply: not bought, not ready, doors shut.
    businessSaveableData = loaded ? *loaded : ParcelCollectionSavableData{};
    if (GameController* gc = GameController::instance)
        gc->changeGameStatus.Add(this, &ParcelCollectionManager::OnChangeGameStatus);
    ShowDoorTriggers(businessSaveableData.isDoorOpen);
    co_await engine::NextFrame();

    UpdateBusinessLockStatus();
    ShowBusinessPart(businessProperties.lockParent, !businessSaveableData.isPurchased);
    // From here on SaveBusinessData really writes. It must come after the load, or the default
    // record could replace the player's stored one.
    isDataInitialized = true;
    if (GameController* gc = GameController::instance) gc->AddSavingAction([this] { return SaveBusinessData(); });
    CheckBusinessProgress();
    if (businessSaveableData.isPurchased) StartCustomers();
}

bool ParcelCollectionManager::SaveBusinessData() {
    // Reports success although nothing is written, since having no loaded data yet is not a failed
    // write.
    if (!isDataInitialized) return true;
    return SerializationManager::Save(businessSaveableData, ParcelCollectionSavableData::kRecordName);
}

void ParcelCollectionManager::ShowDoorTriggers(bool show) {
    ShowBusinessPart(businessDoorTrigger, show);
    ShowBusinessPart(businessDoor2Trigger, show);
}

void ParcelCollectionManager::StartCustomers() {
    if (WarehouseCustomerManager* customers = WarehouseCustomerManager::instance)
        customers->OnOpenBusiness(true);
    else
        LogSkipped("WarehouseCustomerManager", "OnOpenBusiness", "true");
}

// ---- purchase ----------------------------------------------------------------------------

bool ParcelCollectionManager::OnPurchaseBusiness() {
    ParcelCollectionSavableData& data = businessSaveableData;
    // A second tap after buying ends here, so the price is charged and the XP granted once.
    if (data.isPurchased) return false;
    PlayerDataManager* p = PlayerDataManager::instance;
    if (!p) {
        LogSkipped("PlayerDataManager", "playerData", "parcel collection purchase");
        return false;
    }
    UIController* ui = UIController::instance;
    const ParcelCollectionProperties& props = businessProperties;
    // Level is judged before cash, so a player short of both sees only the level notice. Both
    // tests are strict: with a price of 500, exactly 500 in cash is enough.
    if (p->playerData.playerLevel < props.requiredLevel) {
        if (ui) ui->EnablePopupNotification("Unlocks at Level " + std::to_string(props.requiredLevel), 2.0f);
        return false;
    }
    if (p->playerData.playerCash < props.price) {
        if (ui) ui->EnableNoCashPanel();
        return false;
    }
    // The flags are set before the calls below because CheckBusinessProgress does nothing for a
    // business that is not yet purchased.
    data.isPurchased = true;
    data.isReady = true;
    data.isDoorOpen = true;
    ShowDoorTriggers(true);
    // The player's balance and the on-screen currency are updated by separate calls; without a UI
    // the charge still happens.
    p->UpdateCash(-props.price);
    if (ui) ui->UpdateCurrency(-props.price);
    stations::Toast(kUnlockedText);
    p->UpdateXP(kPurchaseXp);
    if (ui) ui->UpdateXP(kPurchaseXp);
    UpdateBusinessLockStatus();
    CheckBusinessProgress();
    ShowBusinessPart(props.lockParent, false);
    StartCustomers();
    stations::Report({"Parcel_Collection", "Area_Purchase", "AR_Purchase"});
    return true;
}

// Picks the look of both buy buttons by level alone. With a price of 500 and a required level of
// 4, a level 3 player sees "Level 4" and a level 4 player "$500". Without player data the level
// counts as not reached; without a UI the sprites and colours stay as they are, but the text is
// still set.
void ParcelCollectionManager::UpdateBusinessLockStatus() {
    const PlayerDataManager* p = PlayerDataManager::instance;
    const UIController* ui = UIController::instance;
    const ParcelCollectionProperties& props = businessProperties;
    const bool levelReached = p && p->playerData.playerLevel >= props.requiredLevel;
    for (const engine::Ref<engine::Image>* ref : {&purchaseButtonImage, &purchase2ButtonImage})
        if (engine::Image* img = ref->Get(); img && ui)
            img->SetSprite(levelReached ? ui->unPurchase3dBtnImg : ui->lock3dBtnImg);
    const std::string label =
        levelReached ? "$" + std::to_string(props.price) : "Level " + std::to_string(props.requiredLevel);
    for (const engine::Ref<engine::Text>* ref : {&purchasePriceText, &purchase2PriceText}) {
        engine::Text* text = ref->Get();
        if (!text) continue;
        if (ui) text->SetColor(levelReached ? ui->unPurchasedBtnTxtClr : ui->lock3dBtnTxtClr);
        text->SetText(label);
    }
}

// Needs both a purchase and the player nearby. It marks the business ready, which CanOpenBusiness
// demands, and hides the progress line; repeated calls leave the same record.
void ParcelCollectionManager::CheckBusinessProgress() {
    if (!businessSaveableData.isPurchased || !isAroundBusiness) return;
    businessSaveableData.isReady = true;
    if (UIController* ui = UIController::instance) ui->UpdateGameProgressText(false, "");
}

// ---- calls only the scene makes ----------------------------------------------------------

void ParcelCollectionManager::UpdateAroundBusinessTrigger(bool _isAround) {
    isAroundBusiness = _isAround;
    if (_isAround)
        CheckBusinessProgress();
    else if (UIController* ui = UIController::instance)
        ui->UpdateGameProgressText(false, "");
}

void ParcelCollectionManager::OpenBusiness(bool _open) {
    // Changes openStatus alone. isDoorOpen, which the load uses to show the door triggers, keeps
    // the value the purchase gave it.
    businessSaveableData.openStatus = _open;
    ShowDoorTriggers(_open);
    calls::Event(_open ? "ParcelCollection_Opened" : "ParcelCollection_Closed");
    CheckBusinessProgress();
}

// Tests level, purchase and readiness in that order and names only the first obstacle. Without
// player data the level test is skipped and the other two still decide.
bool ParcelCollectionManager::CanOpenBusiness() {
    const PlayerDataManager* p = PlayerDataManager::instance;
    if (p && p->playerData.playerLevel < businessProperties.requiredLevel) {
        stations::Toast("Unlocks at Level " + std::to_string(businessProperties.requiredLevel));
        return false;
    }
    if (!businessSaveableData.isPurchased) {
        stations::Toast("Purchase the business first!");
        return false;
    }
    if (!businessSaveableData.isReady) {
        stations::Toast("Prepare the business first!");
        return false;
    }
    return true;
}

// ---- the unlock points ---------------------------------------------------------------------

void ParcelCollectionUnlockCollider::OnHoverItems() {
    if (UIController* ui = UIController::instance) {
        ui->DisplayHoverObjectName(kHoverText, true, HoverInstructionType::General);
        ui->OnChangeInteraction(0, true);
    }
}

void ParcelCollectionUnlockCollider::OnInteract() {
    const GameTutorialManager* tutorial = GameTutorialManager::instance;
    // Without a tutorial manager there is nothing to wait for, and the purchase goes ahead.
    if (tutorial && !tutorial->IsAreaTutorialComplete("Canteen_Info")) {
        stations::Toast(kFollowTutorialText);
        return;
    }
    if (ParcelCollectionManager* business = ParcelCollectionManager::instance)
        business->OnPurchaseBusiness();
    else
        LogSkipped("ParcelCollectionManager", "OnPurchaseBusiness");
}

}  // namespace game
