#include "hud/UIController.h"
#include "hud/ManagementTabUIManager.h"

#include <cmath>
#include <cstdlib>

#include "core/GameController.h"
#include "core/GameManager.h"
#include "core/PlayerDataManager.h"
#include "core/ServiceSeams.h"
#include "core/SoundController.h"
#include "engine/core/Debug.h"
#include "engine/core/Engine.h"
#include "engine/core/Scene.h"
#include "engine/core/Time.h"
#include "engine/core/Transform.h"
#include "engine/text/CaseMapping.h"
#include "engine/ui/Graphic.h"
#include "engine/ui/InputField.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Selectable.h"
#include "hud/GameCalls.h"
#include "hud/HudSeams.h"
#include "hud/HudTree.h"
#include "hud/UpgradesUIManager.h"
#include "tutorial/GameTutorialManager.h"
#include "interaction/HandTools.h"
#include "interaction/ItemPickandPlace.h"
#include "interaction/PlayerInteraction.h"
#include "interaction/ToolsManager.h"
#include "warehouse/WarehouseManager.h"
#include "store/StoreItemsValuse.h"

namespace game {

namespace {

using namespace hud_tree;
using namespace calls;

PlayerData* HudProfile() { return PlayerDataManager::Profile(); }

}  // namespace

void UIController::Awake() {
    if (engine::Button* cancel = cancelButton.Get()) {
        cancelHandle_ = cancel->onClick.Add([this] {
            if (!OnCancelButtonClicked.empty()) OnCancelButtonClicked.Invoke();
        });
    }
    Show(timerPanel, false);
    if (instance && instance != this) {
        engine::Debug::LogWarning("A second HUD in the scene destroys itself; the first stays");
        engine::Destroy(&gameObject());
        return;
    }
    instance = this;
    // The counter shows the profile's cash from the first frame, not its authored "$0".
    SetPlayerCurrency();
    TutorialStoreButtonsSlot::Plug(this);
    RegisterMethod(kInstructionHideMethod, [this] { TurnOffInstruction(); });
}

UIController* UIController::InstanceFor(std::string_view call, std::string_view detail) {
    if (instance) return instance;
    LogSkipped("UIController", call, detail);
    return nullptr;
}

void UIController::OnDestroy() {
    if (engine::Button* cancel = cancelButton.Get()) cancel->onClick.Remove(cancelHandle_);
    if (instance == this) instance = nullptr;
    TutorialStoreButtonsSlot::Unplug(this);
}

void UIController::Start() {
    Show(ParentOf(instructionsText.Get()), false);
    DisplayHoverObjectName("", false, HoverInstructionType::Unknown);
    for (auto* panel : {&pausePanel, &toolOpenPanel, &dynamicPlaceBtnsContainer, &pcClickPanel, &boxClickPanel,
                        &paintCountContainer, &counterCheckOutContainer, &customerRequestPanel, &pickButton})
        Show(*panel, false);
    Show(ParentOf(adsTimerDisplay.Get()), false);
    DisableAllToolsInStart();
    Show(gameProgressContainer, false);
    // Every game scene starts with an empty cart.
    StoreItemsValuse::totalBill = 0;
    SetText(totalBillPriceText.Get(), "$ 0");
    Show(fpsModePanel, true);
    for (auto* panel : {&counterModePanel, &notEnoughCashPanel, &hiringRvPanel, &existingUserUpdateRewardPanel,
                        &notificationPopupPanel, &rackPanel, &AtmBtn, &AtmPanel})
        Show(*panel, false);
    ApplyHealthColour();
}

void UIController::ApplyHealthColour() {
    const PlayerData* p = HudProfile();
    const bool green = p && p->playerHealth > 50;
    if (engine::Image* bar = healthBar.Get()) bar->SetSprite(green ? GreenBar : RedBar);
    if (engine::Image* heart = Heart.Get()) heart->SetSprite(green ? GreenHeart : RedHeart);
}

engine::Routine UIController::InitializeUIController() {
    UpdateStoreCartPanelVisibility();
    co_await SetGameStorePanel();
    if (ManagementTabUIManager* management = ManagementTabUIManager::instance)
        co_await management->InitializeManagementTabs();
    else
        LogSkipped("ManagementTabUIManager", "InitializeManagementTabs");
    if (UpgradesUIManager* upgrades = UpgradesUIManager::instance)
        co_await upgrades->InitializeUpgradePanels();
    else
        LogSkipped("UpgradesUIManager", "InitializeUpgradePanels");
    co_await engine::NextFrame();
    if (engine::Image* toggle = warehouseToggleImage.Get()) {
        const size_t i = hudctl::WarehouseOpen() ? 1 : 0;
        if (i < toggleSprite.size()) toggle->SetSprite(toggleSprite[i]);
    }
    if (const PlayerData* p = HudProfile()) SetText(BlitzText.Get(), std::to_string(p->playerBlitz));
    UpdateMotelLevelAndXPBar();
    UpdateParcelHealthBar();
    const int mode = GameManager::instance ? GameManager::instance->selectedDeliveryMode : 0;
    Event(mode != 0 ? "InHandMode" : "DeliveryMode");
}

// ---- game buttons ---------------------------------------------------------------


void UIController::OnPressPause() {
    ClickSound(uiButtonSound);
    Show(pausePanel, true);
    engine::Time::SetTimeScale(0.0f);
    Event("OnPausePrs");
}

void UIController::OnPressResume() {
    ClickSound(uiButtonSound);
    Show(pausePanel, false);
    engine::Time::SetTimeScale(1.0f);
    if (CanShowInterstitial()) {
        if (hudctl::Exists()) hudctl::ResetAdsTimer();
        ShowInterstitial();
    }
    Event("OnResumePrs");
}

void UIController::OnPressSetting() {
    ClickSound(uiButtonSound);
    if (GameManager::instance)
        GameManager::instance->OnPressSettings();
    else
        LogSkipped("GameManager", "OnPressSettings");
}

void UIController::SaveGameData() { hudctl::SaveData(false); }

void UIController::OnPressHome() {
    // A second press while the first is on its way would load the menu twice.
    if (homePressed_) return;
    homePressed_ = true;
    engine::Time::SetTimeScale(1.0f);
    if (GameManager::instance)
        GameManager::instance->EnableLoadingScreen(true, "Saving Progress...");
    else
        LogSkipped("GameManager", "EnableLoadingScreen", "Saving Progress...");
    hudctl::SaveData(false);
    ClickSound(uiButtonSound);
    Event("OnHomePrs");
    StartCoroutine(LoadHome());
}

engine::Routine UIController::LoadHome() {
    co_await engine::NextFrame();
    while (hudctl::IsSavingData()) co_await engine::Seconds(0.1);
    engine::SceneManager::LoadScene(0);
}

// ---- hand tools -----------------------------------------------------------------

void UIController::OnPressToolButton() {
    if (!IsAreaTutorialComplete("Bank")) {
        DisplayInstructions("Follow Tutorial Instrucions!");
        return;
    }
    ClickSound(uiButtonSound);
    if (engine::GameObject* panel = toolOpenPanel.Get()) panel->SetActive(!panel->activeSelf());
    Event("OnToolPanelPrs");
}

void UIController::OnPressToolButtonTutorial() {
    ClickSound(uiButtonSound);
    if (engine::GameObject* panel = toolOpenPanel.Get()) panel->SetActive(!panel->activeSelf());
    TutorialAction("Tool_Btn");
    Event("OnToolPanelPrsTut");
}

void UIController::OnDisableToolPanel() {
    if (IsAreaTutorialComplete("Bank_Item")) Show(toolOpenPanel, false);
}

void UIController::OnClickToolsButton(const std::string& toolName) {
    Show(toolOpenPanel, false);
    engine::GameObject* tool = nullptr;
    if (engine::GameObject* parent = hudctl::ToolParent()) {
        for (engine::Transform* child : parent->transform().children())
            if (child && child->gameObject().name() == toolName) {
                tool = &child->gameObject();
                break;
            }
    }
    engine::GameObject* held = hudctl::HeldItem();
    if (tool && !held) {
        if (ToolsManager* tools = ToolsManager::instance)
            tools->SelectTool(tool);
        else
            LogSkipped("ToolsManager", "SelectTool", toolName);
        if (toolName == "Dust Bin") {
            if (!IsGatePassed("Bank", "B1_TrashPick", ""))
                ReportSubTask("B1_TrashPick", "B1_Trash_S1", "Bank",
                                [] {
                                    if (WarehouseManager* warehouse = WarehouseManager::instance)
                                        warehouse->EnableTrashOutline();
                                    else
                                        LogSkipped("WarehouseManager", "EnableTrashOutline");
                                });
        } else if (toolName == "Brush") {
            TutorialAction("Brush_Tool");
        } else if (toolName == "Paint Brush") {
            TutorialAction("Paint_Brush");
        }
        return;
    }
    if (held) DisplayInstructions(held->name() + " alreay picked");
    DisableAllToolsInStart();
}

void UIController::OnPressDeactivateAllToolsButton() {
    if (ToolsManager* tools = ToolsManager::instance)
        tools->DeactivateAllTools();
    else
        LogSkipped("ToolsManager", "DeactivateAllTools");
    TutorialAction("Empty_Tool");
    Show(toolOpenPanel, false);
}

void UIController::DisableAllToolsInStart() {
    engine::GameObject* parent = hudctl::ToolParent();
    if (!parent) return;
    for (engine::Transform* child : parent->transform().children())
        if (child) child->gameObject().SetActive(false);
}

// ---- free placement and paint ---------------------------------------------------

void UIController::EnableDynamicPlacingBtns(bool _enable) { Show(dynamicPlaceBtnsContainer, _enable); }

// Both do nothing unless a pick-and-place item is in the hands.
void UIController::RotatePlacingItem(float _val) {
    engine::GameObject* held = hudctl::HeldItem();
    if (ItemPickandPlace* item = held ? held->GetComponent<ItemPickandPlace>() : nullptr)
        item->UpdateItemRotation(_val);
}

void UIController::PlaceDynamicItem() {
    engine::GameObject* held = hudctl::HeldItem();
    if (ItemPickandPlace* item = held ? held->GetComponent<ItemPickandPlace>() : nullptr)
        item->OnPlaceItemDynamically();
}

void UIController::SetPaintCountContainer(int _countOfPaint) {
    if (engine::GameObject* number = ChildOf(paintCountContainer.Get(), 1)) {
        if (engine::Text* t = number->GetComponent<engine::Text>()) t->SetText(std::to_string(_countOfPaint));
    }
}

void UIController::OnPressResetPaint() {
    const GameController* gc = GameController::instance;
    engine::GameObject* tool = gc ? gc->currentPickedTool.Get() : nullptr;
    if (PaintBrushTool* brush = tool ? tool->GetComponent<PaintBrushTool>() : nullptr) brush->paintCount = 0;
    SetPaintCountContainer(0);
}

// ---- business name --------------------------------------------------------------

void UIController::OnUpdateBankName() {
    engine::InputField* field = warehouseNameField.Get();
    if (!field) return;
    const std::string name = engine::text::ToUpper(field->text());
    if (name.empty()) {
        field->SetTextWithoutNotify(hudctl::BankName());
        DisplayInstructions("Must Be Given A Name!");
        return;
    }
    hudctl::UpdateBankName(name);
    Event("BankRenamed");
}

void UIController::OnSetInitialName() {
    engine::InputField* field = initialWareHouseRenameField.Get();
    if (!field) return;
    const std::string name = field->text();
    if (name.empty()) {
        field->SetTextWithoutNotify(hudctl::BankName());
        DisplayInstructions("Must Be Given A Name!");
        return;
    }
    hudctl::UpdateBankName(name);
    if (engine::InputField* hudField = warehouseNameField.Get()) {
        const std::string stored = hudctl::BankName();
        hudField->SetTextWithoutNotify(stored.empty() ? name : stored);
    }
    ReportSubTask("Bank_Panel", "Welcome_Bank", "");
}

void UppercaseInputForBankNameCustomization::Awake() {
    inputField = GetComponent<engine::InputField>();
    engine::InputField* field = inputField.Get();
    if (!field) {
        engine::Debug::LogError("UppercaseInputForBankNameCustomization: no text input on " + gameObject().name());
        return;
    }
    field->onValidateInput.Add(&UppercaseInputForBankNameCustomization::ForceUppercase);
}

char32_t UppercaseInputForBankNameCustomization::ForceUppercase(const std::string&, int, char32_t addedChar) {
    return engine::text::ToUpper(addedChar);
}

// ---- refund, vehicles, tabs, small panels ---------------------------------------

void UIController::EnableExistingUserUpdatePanel(int _reward) {
    updatePrice = _reward;
    Show(existingUserUpdateRewardPanel, true);
    SetText(existinUserUpdateRewardText.Get(), "$" + std::to_string(_reward) + " REFUNDED");
    Event("ExsRwdPnlDsply");
}

void UIController::CloseExistingUpdatePanel() {
    Show(existingUserUpdateRewardPanel, false);
    UpdateCurrency(updatePrice);
    Event("ExsRwdPnlClsd");
}

void UIController::EnableVehicleControllerPanel(bool _state) { Show(vehicleInteractionPanel, _state); }
void UIController::ShowVehicleRVPanel(bool _status) { Show(vehicleRVPanel, _status); }

void UIController::OnPressCargoTabButton(int index) {
    // The highlight goes on the press after its sub-task was reported.
    if (IsGatePassed("BS_Open", "Open_Gate", "BS_CountryBtn")) Show(countryTypeTutorialButton, false);
    if (IsGatePassed("BS_Open", "Open_Gate", "BS_WeightBtn")) Show(weightTypeTutorialBtn, false);
    currentActiveButton.Reset();
    for (size_t i = 0; i < tabs.size(); ++i) {
        const bool selected = static_cast<int>(i) == index;
        Tab& tab = tabs[i];
        if (engine::GameObject* b = tab.button.Get()) {
            if (engine::Image* img = b->GetComponent<engine::Image>(); img && subBtn.size() > 1)
                img->SetSprite(subBtn[selected ? 1 : 0]);
        }
        const auto& logos = selected ? pressedlogos : unpressedlogos;
        if (engine::Image* logo = tab.logoImage.Get(); logo && i < logos.size()) logo->SetSprite(logos[i]);
        if (engine::Text* t = tab.text.Get())
            t->SetColor(selected ? engine::Color(0, 0, 0, 1) : engine::Color(1, 0.678f, 0, 1));
        Show(tab.panel, selected);
        if (selected) currentActiveButton = tab.button;
    }
    if (index == 1) ReportSubTask("Open_Gate", "BS_CountryBtn", "BS_Open");
    if (index == 2) ReportSubTask("Open_Gate", "BS_WeightBtn", "BS_Open");
}

void UIController::OnPressRackPanelBtn() {
    ReportSubTask("POS_Area", "Rack_Panel", "Parcel_Collection");
    Show(rackPanel, false);
}

void UIController::OpenNoNetPanel() { Show(turnInternetOnPanel, true); }

void UIController::EnableCustomerServingPanel(std::function<void()> _assignAction,
                                              std::function<void()> _declineAction) {
    customerAssignmentAction = std::move(_assignAction);
    customerDeclineAction = std::move(_declineAction);
    Show(customerRequestPanel, true);
}
void UIController::DisableCustomerServingPanel() { Show(customerRequestPanel, false); }
void UIController::OnAssignRoomToCustomer() {
    if (customerAssignmentAction) customerAssignmentAction();
}
void UIController::OnDeclineRoomToCustomer() {
    if (customerDeclineAction) customerDeclineAction();
    Show(customerRequestPanel, false);
}
void UIController::OnHoldCustomer() { Show(customerRequestPanel, false); }

void UIController::OnInteractBtnPressed() {
    engine::Debug::Log("prees");
    if (PlayerInteraction* hand = PlayerInteraction::instance)
        hand->OnInteract();
    else
        LogSkipped("PlayerInteraction", "OnInteract");
    if (ToolsManager* tools = ToolsManager::instance)
        tools->OnPressActionButton();
    else
        LogSkipped("ToolsManager", "OnPressActionButton");
}

}  // namespace game
