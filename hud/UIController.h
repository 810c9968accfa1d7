#pragma once
// The game scene's HUD: holds every HUD text, picture and panel, and is the one place
// through which the game shows feedback (toasts, hover captions, the interact button,
// pop-ups, counters with their floating changes, bars, the saving notice, the quest
// card) and through which the pause, home, save and tool buttons act. The first HUD of
// a scene stays the instance; a second destroys itself.
#include <cstdint>
#include <functional>
#include <map>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "engine/core/Behaviour.h"
#include "engine/core/Event.h"
#include "engine/core/GameObject.h"
#include "engine/core/Object.h"
#include "engine/core/Routine.h"
#include "engine/math/Color.h"
#include "engine/math/Geometry.h"
#include "engine/core/Prefab.h"
#include "engine/media/AudioClip.h"
#include "store/ItemCategories.h"
#include "store/ItemData.h"
#include "staff/Departments.h"
#include "tutorial/TutorialTargets.h"

namespace engine {
class Animator;
class Button;
class Image;
class InputField;
class RectTransform;
class Text;
}  // namespace engine

namespace game {

class BoxManager;
enum class VehicleType : int;

// Icon of the hover caption; 0..3 index hoverInsImgs.
enum class HoverInstructionType : int { Unknown = -1, General = 0, Warning = 1, Tools = 2, GameStore = 3 };

// One laptop tab: its label, button, icon and page.
struct PCTabObjects {
    std::string tabName;  // localized label
    engine::Ref<engine::GameObject> tabPanel;
    engine::Ref<engine::Image> tabBtn;
    engine::Ref<engine::Image> tabIconImage;
    engine::Ref<engine::Text> tabNameText;
    std::vector<std::string> tabIcons;  // [0] normal, [1] selected
};

// A store button and the page it opens.
struct StorePanelReference {
    engine::Ref<engine::GameObject> storeBtn;
    engine::Ref<engine::GameObject> storePanel;
};

// One store category: its button and page, and its sub-categories' buttons and grid pages by id.
struct CategoryPanel {
    StorePanelReference panelRefs;
    std::map<int, StorePanelReference> subPanelRefs;
};

// One cargo sub-tab.
struct Tab {
    engine::Ref<engine::GameObject> button;  // carries an image
    engine::Ref<engine::GameObject> panel;
    engine::Ref<engine::Image> logoImage;
    engine::Ref<engine::Text> text;
};

class UIController : public engine::Behaviour, public ITutorialStoreButtons {
public:
    static constexpr const char* kInstructionHideMethod = "TurnOffInstruction";
    static constexpr float kInstructionSeconds = 3.0f;
    static constexpr float kFloatingChangeSeconds = 1.0f;

    static inline UIController* instance = nullptr;
    // The scene's HUD, or nothing with a logged skip of `call` (the menu scene has none).
    static UIController* InstanceFor(std::string_view call, std::string_view detail = {});

    engine::Ref<engine::Text> hoverItemNameText;
    engine::Ref<engine::Text> instructionsText;
    engine::Ref<engine::Text> CashText, CashTextAnimation;
    engine::Ref<engine::Text> BlitzText, BlitzTextAnimation;
    engine::Ref<engine::Image> xpBar;
    engine::Ref<engine::Text> XPText, XPTextAnimation, cargoLevelText;
    engine::Ref<engine::Image> healthBar, Heart;
    std::string RedHeart, GreenHeart, GreenBar, RedBar;
    engine::Ref<engine::Text> healthText, HPTextAnimation;
    engine::Ref<engine::Text> adsTimerDisplay;
    engine::Ref<engine::GameObject> pickButton;
    engine::Ref<engine::GameObject> dynamicPlaceBtnsContainer;
    std::vector<std::string> interactButtons, hoverInsImgs;
    engine::Ref<engine::InputField> warehouseNameField, initialWareHouseRenameField;
    engine::Ref<engine::Image> warehouseToggleImage;
    engine::Ref<engine::Text> existinUserUpdateRewardText;
    std::string lock3dBtnImg, unPurchase3dBtnImg;
    engine::Color lock3dBtnTxtClr, unPurchasedBtnTxtClr;
    engine::Ref<engine::GameObject> savingNotification;
    engine::Ref<engine::Text> savingNotificationText;
    engine::Ref<engine::Image> savingNotificationImg;
    std::vector<std::string> savingNotificationImgs;
    engine::Ref<engine::GameObject> notificationPopupPanel;
    engine::Ref<engine::Text> notificationText;
    std::vector<std::string> toggleSprite;
    engine::Ref<engine::Text> tutorialPanelText;
    engine::Ref<engine::GameObject> AtmBtn, AtmPanel;
    engine::Ref<engine::Text> RefillText;
    int AtmAmountRefill = 0;
    engine::AudioClipPtr cashSound;
    engine::Ref<engine::Text> bankCustomerWaitingText;
    engine::Ref<engine::GameObject> pausePanel, toolOpenPanel, pcClickPanel, boxClickPanel, paintCountContainer,
        gameProgressContainer, counterCheckOutContainer, customerRequestPanel, notEnoughCashPanel, fpsModePanel,
        counterModePanel, existingUserUpdateRewardPanel, hiringRvPanel;
    // The laptop's tabs and the item store's templates and containers. The templates
    // follow the store's layout conventions (see UIStore.cpp).
    std::vector<PCTabObjects> pcTabs;
    std::vector<std::string> tabBtnsSprites;  // [0] normal, [1] selected
    std::vector<engine::Color> tabTextColors;  // [0] normal, [1] selected
    engine::Ref<engine::GameObject> storeCatBtnsContent;
    engine::Prefab storeCatBtnPrefab, storeSubCatsPrefab;
    engine::Ref<engine::GameObject> storeSubCatsParent;
    engine::Ref<engine::GameObject> storeCartPanel;
    engine::Prefab storeSubCatBtnPrefab, storeSubCatScrollPrefab, storeItemPrefab;
    engine::Ref<engine::GameObject> parentItemUnitPriceBar;  // the cart list, a vertical layout
    engine::Prefab itemPriceUnitBar;                          // the cart row template
    engine::Ref<engine::Text> totalBillPriceText;
    std::map<CategoryName, CategoryPanel> categoryPanels;
    CategoryName currentCategory = CategoryName::Racks;
    int currentSubCatId = -1;
    engine::Ref<BoxManager> boxmanager;
    std::function<void()> customerAssignmentAction, customerDeclineAction;
    int barheight = 45;  // height of a cart row (the itemPriceUnitBar template)
    engine::AudioClipPtr uiButtonSound;
    engine::Ref<engine::GameObject> vehicleRVPanel;
    engine::Ref<engine::Text> vehicleRVPanelHeadingText, accuireTextHoverboard, totalRVNeededVehicleText;
    engine::Ref<engine::Button> vehicleRvPanelBuyBtn;
    engine::Ref<engine::GameObject> playerVehicleTimerContainer;
    engine::Ref<engine::Text> playerVechicleTimerText;
    engine::Ref<engine::GameObject> timeContainerVehicle;
    engine::Ref<engine::Text> vehicleBenifit;
    engine::Ref<engine::Image> vehicleIcon;
    // The vehicle offer's results, stored for its watch button.
    std::function<void()> successRvMonetization, failRVMonetization;
    engine::Ref<engine::GameObject> vehicleInteractionPanel;
    engine::Ref<engine::GameObject> turnInternetOnPanel;
    // The robbery: its timer box, thief count, intro panel and the two offers' buttons.
    engine::Ref<engine::Text> theifTimer, theifCountText;
    engine::Ref<engine::GameObject> theifTimeContainer, theifInstructionPanel, thiefBusterBtn, recoverTheftMoneyBtn;
    // The money box offer; its results are its own.
    engine::Ref<engine::GameObject> moneyBoxPanel;
    std::function<void()> moneyBoxSuccess, moneyBoxFailure;
    // The rewarded hiring offer of a hire post.
    engine::Ref<engine::Text> hiringHeadingText, hiringTimeText, rvCountText;
    std::function<void()> successRv, failRV;
    EmployeeType _typeEmp = EmployeeType::ServiceOfficer;
    engine::Ref<engine::GameObject> questInstructionCntnr;
    engine::Ref<engine::Text> questHeadingTxt, questInstructionTxt;
    std::vector<engine::Ref<engine::GameObject>> cardPaymentBtns, cashPaymentBtns;
    std::vector<Tab> tabs;
    std::vector<std::string> pressedlogos, unpressedlogos, subBtn;
    engine::Ref<engine::GameObject> countryTypeTutorialButton, weightTypeTutorialBtn;
    engine::Ref<engine::GameObject> timerPanel;
    engine::Ref<engine::Text> timerText;
    engine::Ref<engine::Button> cancelButton;
    engine::Event<> OnCancelButtonClicked;
    engine::Ref<engine::GameObject> rackPanel;
    engine::Ref<engine::GameObject> currentActiveButton;
    int updatePrice = 0;
    bool isCentAnimating = false, isCardDecimalAnimating = false, notificationRoutineRunning = false,
         isPlayingCurrencyAnim = false, isPlayingBlitzAnim = false, isPlayingXPAnim = false,
         isPlayingHealthAnim = false;
    std::string questAnimation;
    bool isQuestRoutineCalled = false;

    void Awake() override;
    void Start() override;
    void OnDestroy() override;

    // The start-up routine the game start-up runs and waits for.
    engine::Routine InitializeUIController();

    // Game buttons.
    void OnPressPause();
    void OnPressResume();
    void OnPressSetting();
    void SaveGameData();
    void OnPressHome();
    void OnClickCollectTrashButton() {}

    // Hand tools.
    void OnPressToolButton();
    void OnPressToolButtonTutorial();
    void OnDisableToolPanel();
    void OnClickToolsButton(const std::string& toolName);
    void OnPressDeactivateAllToolsButton();
    void DisableAllToolsInStart();

    // Free placement.
    void EnableDynamicPlacingBtns(bool _enable);
    void RotatePlacingItem(float _val);
    void PlaceDynamicItem();

    // Paint counter.
    void SetPaintCountContainer(int _countOfPaint);
    void OnPressResetPaint();

    // Business name.
    void OnUpdateBankName();
    void OnSetInitialName();

    // Refund panel.
    void EnableExistingUserUpdatePanel(int _reward);
    void CloseExistingUpdatePanel();

    // Riding and vehicle offer.
    void EnableVehicleControllerPanel(bool _state);
    void ShowVehicleRVPanel(bool _status);
    void EnableMonetizationRVPanel(const std::string& _vehicleName, const std::string& icon, VehicleType vechicleType,
                                   float _time, int _rvCount, std::function<void()> _successAction,
                                   std::function<void()> _failure, int required);
    // The vehicle offer's buttons.
    void OnPressWatchRVMonetization();
    void OnCloseMonetizationRV() {}
    void ShowHoverbaordRVPanel(bool /*_status*/) {}
    void OnSuccessMonetizationRV(const std::string& _msg);
    void OnFailMonetizationRV(const std::string& _msg);
    // The no-internet panel's buttons.
    void CloseNoNetPanel();
    void OpenOSInternetSettings();

    void OnPressCargoTabButton(int index);
    void OnPressRackPanelBtn();
    // The warehouse open/closed toggle.
    void OnPressOpenBank();

    // The ATM button (shown while an ATM is aimed at) and its refill panel.
    void OnHoverAtmBtn();
    void OffAtmBtn();
    void OnInteractAtmBtnPressed();
    void OnPlusAtm();
    void OnMinusAtm();
    void OnPressAtmOk();
    void OnPressIssueBankBtn() {}
    void OpenNoNetPanel();

    // The robbery's rewarded offers (UIRobbery.cpp).
    void OnPressTheftMoneyRecoverRVMonetization();
    void OnPressThiefBusterRVMonetization();
    // The money box offer.
    void EnableMoneyBoxPanel(int _amount, int _rvCount, std::function<void()> _successAction,
                             std::function<void()> _failure);
    void ShowMoneyBoxRVPanel(bool _status);
    void OnPressWatchRVMoneyBox();
    void OnCloseRVMoneyBox();

    // The rewarded hiring offer (UIHiringOffer.cpp): opened by a post while aimed at,
    // closed when the aim leaves; the watch button asks for a video with the callbacks
    // of the post that was asked, whatever is aimed at when it ends.
    void EnableHiringPanel(EmployeeType _type, const std::string& _name, float _time, int _rvCount,
                           std::function<void()> _successAction, std::function<void()> _failure);
    void OnCloseHiringRV();
    void OnPressHiringRV();

    void EnableCustomerServingPanel(std::function<void()> _assignAction, std::function<void()> _declineAction);
    void DisableCustomerServingPanel();
    void OnAssignRoomToCustomer();
    void OnDeclineRoomToCustomer();
    void OnHoldCustomer();

    // The laptop.
    void OnPressPC();
    void OnPressPcTutorial();
    void OnPressCashContainer();
    void OnCloseNoCashPanel();
    void OnClosePCPanel();
    void OpenGameStorePanel(int _tabPressed, int _mainCat, int _subCatId);
    void OnPcTabPressed(int _tabId);

    // The item store: built once per scene by the start-up.
    engine::Routine SetGameStorePanel();
    void StoreCategorySelected(CategoryName _categoryName);
    void StoreSubCategorySelected(int _subCatId);
    engine::Routine UpdateItemsScrollerPanel(engine::Ref<engine::GameObject> _scrollPanel);
    void ItemSelectedFromStoreScroll(const ItemData&) {}
    void UpdateStoreCartPanelVisibility();
    void OnUpdateLevel();
    engine::GameObject* FetchStoreDynamicBtns(const std::vector<std::string>& _ids) override;

    // The cart and the two ways of buying.
    void AdjustParentHeight(int _childToAdd);
    void OnPressRemoveAllItems();
    void OnPressBuyItems();
    void OnPurchaseItem(const ItemData& _item);

    // Toast.
    void DisplayInstructions(const std::string& _instruction);
    void TurnOffInstruction();

    // Hover caption and interact button (every frame while aiming).
    void DisplayHoverObjectName(const std::string& _name, bool _enableParent, HoverInstructionType _type);
    void DisplayHoverObjectName(const std::string& _name, bool _enableParent, int _type);
    void OnChangeInteraction(int _index, bool _enable);
    // The interact button and a tap on the screen: the aimed object, then the held tool.
    void OnInteractBtnPressed();
    void SetPickBtnColor(const engine::Color& _color);

    // Pop-up and cash panel.
    void EnablePopupNotification(const std::string& _msg, float _waitTime);
    engine::Routine DisableNotification(float _waitTime);
    void EnableNoCashPanel();

    // Progress line.
    void UpdateGameProgressText(bool _enable, const std::string& _progressText);
    void DisableProgressBar();
    void SetRoomProgress(const std::string& _paintText, bool _enable, int _trashCount, int _totalTrash);
    void SetPoolProgress(const std::string& _paintText, bool _enable, int _trashCount, int _totalTrash);
    void SetBankProgress(bool _enable, int _trashCount, int _totalTrash);

    // Countdown panel.
    void ShowTimerPanel(bool show);
    void UpdateTimerText(int seconds);

    void UpdateAdsTimer(int _time);
    void UpdateGameTime(float /*_time*/, int /*_day*/) {}
    void UpdateBankWaitingCustomerText(int _val);

    // HUD modes of the counter views.
    void EnableFPSPanel(bool _enable);
    void EnableCashContainers(bool _enable);
    void EnableCounterPanel(bool _enable);
    void EnableCashExchangePanel(bool /*_enable*/) {}
    void EnableCardPanel(bool /*_enable*/) {}
    void ResetCounterPanel() {}
    void UpdateCardEnteredText(const std::string& /*_val*/) {}
    void AnimateCentsContainer();
    void AnimateCardDecimal();
    engine::RectTransform* GetCashBtnByIndex(int _index) const;
    void OnPressTutorialPanelBtn(int index);

    // Counters, floating changes and bars.
    void SetPlayerCurrency();
    void UpdateCurrency(std::int64_t _amount);
    void UpdateBlitz(std::int64_t _amount);
    void UpdateXP(std::int64_t _amount);
    void MinusUpdateXP(std::int64_t _amount);
    void UpdateHealth(std::int64_t _amount);
    void UpdateHPBar();
    void UpdateParcelHealthBar();
    void UpdateMotelLevelAndXPBar();

    // Saving notice.
    void EnableSavingProgressNotification(bool _enable);
    void UpdateSavingProgressText(const std::string& _msg, int _typeIndex);

    // Quest card.
    void DisplayQuestInstruction(const std::string& _instruction, const std::string& _heading, bool _playAnim,
                                 bool _displayOnTop);
    void RemoveQuestInstruction();

    // The linear tutorial's line; its panel hides while the line is empty.
    void UpdateTutorialPanel(const std::string& text);

private:
    enum class Counter { Cash, Blitz, XP, Health };
    engine::Routine FloatingChange(Counter which);
    engine::Routine LoadHome();
    engine::Routine QuestRoutine();
    engine::Routine ClearFlagLater(bool* flag, float seconds);
    void StartFloating(Counter which, engine::Text* floating, bool& flag, const std::string& text);
    void ApplyHealthColour();
    void ShowRefillAmount();
    // The lock marks of the current category's sub-category buttons, by the profile's level.
    void UpdateSubCategoryLocks();
    void RefreshCurrentGrid();
    void BuildSubCategory(CategoryPanel& panel, CategoryName category, const ItemSubCategories& sub,
                          float& position);

    bool homePressed_ = false;
    std::uint64_t cancelHandle_ = 0;
    // The ad countdown is called every frame: its line is rebuilt only when it changes.
    int adsTimerSeconds_ = 0;
    std::string adsTimerLine_;
    std::vector<int> emptyTabsLogged_;
};

// Types in capitals: added to the per-character hook of the input on the same object.
class UppercaseInputForBankNameCustomization : public engine::Behaviour {
public:
    engine::Ref<engine::InputField> inputField;

    static char32_t ForceUppercase(const std::string& text, int charIndex, char32_t addedChar);

    void Awake() override;
};

}  // namespace game
