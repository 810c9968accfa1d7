#include "content/Hud.h"
#include "content/StaffPages.h"

#include <memory>
#include <string>

#include "content/HudPlayControls.h"
#include "content/HudSlide.h"
#include "content/Laptop.h"
#include "core/LocalizeText.h"
#include "core/ServiceSeams.h"
#include "engine/core/Engine.h"
#include "engine/core/GameObject.h"
#include "engine/core/Scene.h"
#include "engine/media/Animator.h"
#include "engine/media/AnimatorController.h"
#include "engine/media/AudioClip.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/Graphic.h"
#include "engine/ui/InputField.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Selectable.h"
#include "engine/ui/UiFactory.h"
#include "hud/UIController.h"
#include "store/BoxManager.h"

namespace content {
namespace {

using engine::Transform;
using engine::UiFactory;
using engine::Vector2;

void PlaceOnHud(engine::Component* c, Vector2 at) {
    if (auto* rt = engine::RectTransform::From(&c->transform())) rt->SetAnchoredPosition(at);
}

engine::Text* Localized(const std::string& name, Transform* parent, const std::string& text,
                        Vector2 size = Vector2(400, 40)) {
    engine::Text* t = UiFactory::CreateText(name, parent, text, size);
    t->gameObject().AddComponent<game::LocalizeText>();
    return t;
}

engine::GameObject* Box(const std::string& name, Transform* parent, Vector2 size, Vector2 at) {
    engine::Image* img = UiFactory::CreateImage(name, parent, size);
    img->SetColor(engine::Color(0, 0, 0, 0.6f));
    img->SetRaycastTarget(false);
    PlaceOnHud(img, at);
    return &img->gameObject();
}

std::shared_ptr<const engine::AnimatorController> FadeController() {
    auto c = std::make_shared<engine::AnimatorController>("FloatingChange");
    c->AddInt("fade").AddState("Hidden", 0.25f).AddState("Shown", 0.25f);
    c->AddTransition({.from = "Hidden", .to = "Shown", .conditions = {engine::AnimatorCondition::Equals("fade", 1)}});
    c->AddTransition({.from = "Shown", .to = "Hidden", .conditions = {engine::AnimatorCondition::Equals("fade", 0)}});
    return c;
}

// A counter line in its container, with its floating change text beside it.
void Counter(const std::string& name, Transform* parent, Vector2 at, const std::string& initial,
             engine::Ref<engine::Text>& counter, engine::Ref<engine::Text>& floating,
             const std::shared_ptr<const engine::AnimatorController>& fade) {
    engine::GameObject* container = Box(name + "Container", parent, Vector2(260, 50), at);
    counter = UiFactory::CreateText(name + "Text", &container->transform(), initial, Vector2(240, 40));
    engine::Text* f = UiFactory::CreateText(name + "TextAnimation", parent, "", Vector2(200, 40));
    PlaceOnHud(f, at + Vector2(0, -50));
    f->gameObject().AddComponent<engine::Animator>()->SetController(fade);
    f->gameObject().SetActive(false);
    floating = f;
}

engine::Button* Btn(const std::string& name, Transform* parent, const std::string& label, Vector2 at,
                    std::function<void()> onClick, Vector2 size = Vector2(160, 60)) {
    engine::Button* b = UiFactory::CreateButton(name, parent, label, size);
    PlaceOnHud(b, at);
    b->onClick.Add(std::move(onClick));
    return b;
}

engine::GameObject* Panel(const std::string& name, Transform* parent) {
    return &UiFactory::CreatePanel(name, parent)->gameObject();
}

}  // namespace

game::UIController* BuildHud(engine::Scene& scene) {
    (void)scene;  // objects created during the builder land in the scene being built
    engine::ConstructionScope construction;

    engine::Canvas* canvas = UiFactory::CreateCanvas("HUD", 10);
    canvas->SetScaleMode(engine::CanvasScaleMode::ScaleWithScreenSize);
    canvas->SetReferenceResolution(Vector2(1920, 1080));
    auto* ui = canvas->gameObject().AddComponent<game::UIController>();
    Transform* root = canvas->rectTransform();
    const auto fade = FadeController();

    ui->uiButtonSound = engine::AudioClip::Create("UIClick", 0.2f);
    ui->cashSound = engine::AudioClip::Create("Cash", 0.5f);

    // First-person controls, behind the rest.
    ui->fpsModePanel = &UiFactory::CreateRect("FpsModePanel", root, Vector2(1920, 1080))->gameObject();
    BuildPlayControls(ui->fpsModePanel.Get()->transform());
    ui->counterModePanel = &UiFactory::CreateRect("CounterModePanel", root, Vector2(1920, 1080))->gameObject();

    // Hover caption: the icon is the box's first child, the caption its second. It and
    // the interact button belong to the first-person view: a counter view hides them.
    Transform* firstPerson = &ui->fpsModePanel.Get()->transform();
    engine::GameObject* hoverBox = Box("HoverBox", firstPerson, Vector2(420, 50), Vector2(0, -120));
    engine::Image* hoverIcon = UiFactory::CreateImage("HoverIcon", &hoverBox->transform(), Vector2(40, 40));
    hoverIcon->SetRaycastTarget(false);
    PlaceOnHud(hoverIcon, Vector2(-180, 0));
    ui->hoverItemNameText = Localized("HoverItemNameText", &hoverBox->transform(), "", Vector2(340, 40));
    PlaceOnHud(ui->hoverItemNameText.Get(), Vector2(20, 0));
    ui->hoverInsImgs = {"hover_general", "hover_warning", "hover_tools", "hover_store"};

    engine::GameObject* toastBox = Box("InstructionBox", root, Vector2(800, 60), Vector2(0, 300));
    ui->instructionsText = Localized("InstructionsText", &toastBox->transform(), "", Vector2(780, 50));

    Counter("Cash", root, Vector2(-760, 480), "$0", ui->CashText, ui->CashTextAnimation, fade);
    // The cash counter opens the laptop's cash tab.
    engine::GameObject& cashBox = ui->CashText.Get()->transform().parent()->gameObject();
    cashBox.GetComponent<engine::Image>()->SetRaycastTarget(true);
    cashBox.AddComponent<engine::Button>()->onClick.Add([ui] { ui->OnPressCashContainer(); });
    Counter("Blitz", root, Vector2(-480, 480), "0", ui->BlitzText, ui->BlitzTextAnimation, fade);

    engine::GameObject* xpBox = Box("XPContainer", root, Vector2(420, 80), Vector2(0, 480));
    engine::Image* xpFill = UiFactory::CreateImage("XPBar", &xpBox->transform(), Vector2(400, 16), "xp_fill");
    PlaceOnHud(xpFill, Vector2(0, -24));
    xpFill->SetType(engine::Image::Type::Filled);
    xpFill->SetFillMethod(engine::Image::FillMethod::Horizontal);
    ui->xpBar = xpFill;
    ui->XPText = UiFactory::CreateText("XPText", &xpBox->transform(), "", Vector2(140, 40));
    PlaceOnHud(ui->XPText.Get(), Vector2(130, 10));
    ui->XPText.Get()->SetAlignment(engine::TextAnchor::MiddleRight);
    ui->cargoLevelText = UiFactory::CreateText("CargoLevelText", &xpBox->transform(), "CARGO LEVEL 1", Vector2(260, 40));
    PlaceOnHud(ui->cargoLevelText.Get(), Vector2(-70, 10));
    ui->cargoLevelText.Get()->SetAlignment(engine::TextAnchor::MiddleLeft);
    engine::Text* xpFloat = UiFactory::CreateText("XPTextAnimation", root, "", Vector2(200, 40));
    PlaceOnHud(xpFloat, Vector2(0, 410));
    xpFloat->gameObject().AddComponent<engine::Animator>()->SetController(fade);
    xpFloat->gameObject().SetActive(false);
    ui->XPTextAnimation = xpFloat;

    engine::GameObject* hpBox = Box("HealthContainer", root, Vector2(320, 80), Vector2(520, 480));
    ui->GreenBar = "bar_green";
    ui->RedBar = "bar_red";
    ui->GreenHeart = "heart_green";
    ui->RedHeart = "heart_red";
    engine::Image* hpFill = UiFactory::CreateImage("HealthBar", &hpBox->transform(), Vector2(230, 16), ui->GreenBar);
    PlaceOnHud(hpFill, Vector2(30, -24));
    hpFill->SetType(engine::Image::Type::Filled);
    hpFill->SetFillMethod(engine::Image::FillMethod::Horizontal);
    ui->healthBar = hpFill;
    ui->Heart = UiFactory::CreateImage("Heart", &hpBox->transform(), Vector2(50, 50), ui->GreenHeart);
    PlaceOnHud(ui->Heart.Get(), Vector2(-120, 0));
    ui->healthText = UiFactory::CreateText("HealthText", &hpBox->transform(), "", Vector2(230, 40));
    PlaceOnHud(ui->healthText.Get(), Vector2(30, 10));
    engine::Text* hpFloat = UiFactory::CreateText("HPTextAnimation", root, "", Vector2(200, 40));
    PlaceOnHud(hpFloat, Vector2(520, 410));
    hpFloat->gameObject().AddComponent<engine::Animator>()->SetController(fade);
    hpFloat->gameObject().SetActive(false);
    ui->HPTextAnimation = hpFloat;

    engine::GameObject* adsBox = Box("AdsTimerBox", root, Vector2(420, 50), Vector2(0, 380));
    ui->adsTimerDisplay = Localized("AdsTimerDisplay", &adsBox->transform(), "");

    // Interact button: its first child holds the icon.
    engine::Button* pick =
        Btn("PickButton", firstPerson, "", Vector2(760, -300), [ui] { ui->OnInteractBtnPressed(); }, Vector2(160, 160));
    // A round blue face under its white icon.
    pick->gameObject().GetComponent<engine::Image>()->SetSprite("interact_face");
    pick->gameObject().GetComponent<engine::Image>()->SetColor(engine::Color(0.16f, 0.5f, 0.86f, 0.9f));
    engine::GameObject* pickIcon = &pick->transform().GetChild(0)->gameObject();
    pickIcon->SetName("PickIcon");
    pickIcon->AddComponent<engine::Image>()->SetRaycastTarget(false);
    ui->pickButton = &pick->gameObject();
    ui->interactButtons = {"interact_pick", "interact_drop", "interact_use", "interact_open", "interact_talk"};

    engine::GameObject* placeBtns = &UiFactory::CreateRect("DynamicPlaceBtns", root, Vector2(500, 120),
                                                           Vector2(0, -420))->gameObject();
    Btn("RotateLeft", &placeBtns->transform(), "<", Vector2(-180, 0), [ui] { ui->RotatePlacingItem(-1); });
    Btn("Place", &placeBtns->transform(), "PLACE", Vector2(0, 0), [ui] { ui->PlaceDynamicItem(); });
    Btn("RotateRight", &placeBtns->transform(), ">", Vector2(180, 0), [ui] { ui->RotatePlacingItem(1); });
    ui->dynamicPlaceBtnsContainer = placeBtns;

    // Progress line: the line is the box's first child.
    engine::GameObject* progress = Box("GameProgressContainer", root, Vector2(500, 50), Vector2(-700, 300));
    Localized("GameProgressText", &progress->transform(), "");
    ui->gameProgressContainer = progress;

    // Paint counter: the number is the second child.
    engine::GameObject* paint = Box("PaintCountContainer", root, Vector2(200, 50), Vector2(-700, 220));
    engine::Image* paintIcon = UiFactory::CreateImage("PaintIcon", &paint->transform(), Vector2(40, 40), "paint");
    paintIcon->SetRaycastTarget(false);
    PlaceOnHud(paintIcon, Vector2(-70, 0));
    PlaceOnHud(UiFactory::CreateText("PaintCount", &paint->transform(), "0", Vector2(100, 40)), Vector2(10, 0));
    Btn("ResetPaint", &paint->transform(), "RESET", Vector2(140, 0), [ui] { ui->OnPressResetPaint(); },
        Vector2(80, 40));
    ui->paintCountContainer = paint;

    // Saving notice: its icon's first child is the busy mark.
    engine::GameObject* saving = Box("SavingNotification", root, Vector2(400, 60), Vector2(700, 300));
    auto savingAnim = std::make_shared<engine::AnimatorController>("SavingNotice");
    savingAnim->AddBool("Display").AddState("Out", 0.3f).AddState("In", 0.3f);
    savingAnim->AddTransition({.from = "Out", .to = "In", .conditions = {engine::AnimatorCondition::If("Display")}});
    savingAnim->AddTransition({.from = "In", .to = "Out", .conditions = {engine::AnimatorCondition::IfNot("Display")}});
    saving->AddComponent<engine::Animator>()->SetController(savingAnim);
    // Off the right edge until a save slides it in.
    auto* savingSlide = saving->AddComponent<HudSlide>();
    savingSlide->awayStates = {"Out"};
    savingSlide->arrivingStates = {"In"};
    savingSlide->away = Vector2(700, 0);
    ui->savingNotification = saving;
    engine::Image* savingImg = UiFactory::CreateImage("SavingNotificationImg", &saving->transform(), Vector2(40, 40));
    savingImg->SetRaycastTarget(false);
    PlaceOnHud(savingImg, Vector2(-170, 0));
    UiFactory::CreateImage("BusyMark", &savingImg->transform(), Vector2(30, 30), "busy")->SetRaycastTarget(false);
    ui->savingNotificationImg = savingImg;
    ui->savingNotificationImgs = {"saving_progress", "saving_failed", "saving_done"};
    ui->savingNotificationText = Localized("SavingNotificationText", &saving->transform(), "", Vector2(320, 40));
    PlaceOnHud(ui->savingNotificationText.Get(), Vector2(25, 0));

    // Waiting customers: the box is two levels above the number.
    engine::GameObject* waiting = Box("BankCustomerWaitingBox", root, Vector2(200, 60), Vector2(-700, 140));
    engine::RectTransform* waitingRow = UiFactory::CreateRect("Row", &waiting->transform(), Vector2(180, 50));
    ui->bankCustomerWaitingText = UiFactory::CreateText("BankCustomerWaitingText", waitingRow, "0", Vector2(80, 40));
    waiting->SetActive(false);  // until a count above 0 shows it

    engine::GameObject* quest = Box("QuestInstructionCntnr", root, Vector2(500, 140), Vector2(-700, 0));
    auto questAnim = std::make_shared<engine::AnimatorController>("QuestCard");
    questAnim->AddState("OnScreen", 0.1f).AddState("ComingIn", 0.5f).AddState("GoingOut", 0.5f);
    quest->AddComponent<engine::Animator>()->SetController(questAnim);
    // Off the left edge once removed; hidden until the tutorial first shows it.
    auto* questSlide = quest->AddComponent<HudSlide>();
    questSlide->awayStates = {"GoingOut"};
    questSlide->arrivingStates = {"ComingIn"};
    questSlide->away = Vector2(-700, 0);
    quest->SetActive(false);
    ui->questHeadingTxt = Localized("QuestHeadingTxt", &quest->transform(), "", Vector2(480, 40));
    ui->questInstructionTxt = Localized("QuestInstructionTxt", &quest->transform(), "", Vector2(480, 80));
    ui->questInstructionCntnr = quest;

    // Top buttons.
    Btn("PauseButton", root, "II", Vector2(900, 480), [ui] { ui->OnPressPause(); }, Vector2(80, 80));
    Btn("SaveButton", root, "SAVE", Vector2(780, 480), [ui] { ui->SaveGameData(); }, Vector2(120, 80));
    Btn("ToolButton", root, "TOOLS", Vector2(760, -100), [ui] { ui->OnPressToolButton(); });

    engine::GameObject* tools = Panel("ToolOpenPanel", root);
    const char* toolNames[] = {"Dust Bin", "Brush", "Hammer", "Paint Brush"};
    for (int row = 0; row < 4; ++row) {
        const std::string tool = toolNames[row];
        Btn(tool + "Button", &tools->transform(), tool, Vector2(600.0f, 200.0f - 80.0f * row),
            [ui, tool] { ui->OnClickToolsButton(tool); });
    }
    Btn("EmptyHandButton", &tools->transform(), "EMPTY", Vector2(600, -140),
        [ui] { ui->OnPressDeactivateAllToolsButton(); });
    ui->toolOpenPanel = tools;

    // Shown while a box is held: its button opens the box.
    engine::GameObject* boxPanel = &UiFactory::CreateRect("BoxClickPanel", root, Vector2(220, 80))->gameObject();
    PlaceOnHud(&boxPanel->transform(), Vector2(560, -300));
    Btn("OpenBoxButton", &boxPanel->transform(), "OPEN BOX", Vector2(0, 0), [] {
        if (game::BoxManager* boxes = game::BoxManager::instance)
            boxes->OnPressOpenBoxPickedPanel();
        else
            game::LogSkipped("BoxManager", "OnPressOpenBoxPickedPanel");
    }, Vector2(200, 70));
    ui->boxClickPanel = boxPanel;
    ui->counterCheckOutContainer = Box("CounterCheckOutContainer", root, Vector2(400, 200), Vector2(0, -200));
    engine::GameObject* request = Panel("CustomerRequestPanel", root);
    Btn("AssignRoom", &request->transform(), "ASSIGN", Vector2(-200, -200), [ui] { ui->OnAssignRoomToCustomer(); });
    Btn("DeclineRoom", &request->transform(), "DECLINE", Vector2(0, -200), [ui] { ui->OnDeclineRoomToCustomer(); });
    Btn("HoldCustomer", &request->transform(), "HOLD", Vector2(200, -200), [ui] { ui->OnHoldCustomer(); });
    ui->customerRequestPanel = request;

    engine::GameObject* noCash = Panel("NotEnoughCashPanel", root);
    Localized("NoCashText", &noCash->transform(), "Not Enough Cash!");
    Btn("NoCashClose", &noCash->transform(), "OK", Vector2(0, -120), [ui] { ui->OnCloseNoCashPanel(); });
    ui->notEnoughCashPanel = noCash;
    BuildHiringOffer(*ui, root);
    ui->rackPanel = Panel("RackPanel", root);
    Btn("RackPanelButton", &ui->rackPanel.Get()->transform(), "OK", Vector2(0, -300), [ui] { ui->OnPressRackPanelBtn(); });
    ui->AtmBtn = &Btn("AtmBtn", root, "ATM", Vector2(700, -100), [ui] { ui->OnInteractAtmBtnPressed(); })->gameObject();
    engine::GameObject* atm = Panel("AtmPanel", root);
    ui->RefillText = UiFactory::CreateText("RefillText", &atm->transform(), "0", Vector2(300, 60));
    Btn("AtmMinus", &atm->transform(), "-", Vector2(-200, 0), [ui] { ui->OnMinusAtm(); }, Vector2(80, 80));
    Btn("AtmPlus", &atm->transform(), "+", Vector2(200, 0), [ui] { ui->OnPlusAtm(); }, Vector2(80, 80));
    Btn("AtmOk", &atm->transform(), "OK", Vector2(0, -150), [ui] { ui->OnPressAtmOk(); });
    ui->AtmPanel = atm;
    ui->vehicleInteractionPanel = Panel("VehicleInteractionPanel", root);
    ui->vehicleInteractionPanel.Get()->SetActive(false);
    ui->vehicleRVPanel = Panel("VehicleRVPanel", root);
    ui->vehicleRVPanel.Get()->SetActive(false);
    ui->turnInternetOnPanel = Panel("TurnInternetOnPanel", root);
    ui->turnInternetOnPanel.Get()->SetActive(false);
    BuildNoNetButtons(*ui);

    engine::GameObject* refund = Panel("ExistingUserUpdateRewardPanel", root);
    ui->existinUserUpdateRewardText = UiFactory::CreateText("RefundText", &refund->transform(), "", Vector2(500, 60));
    Btn("RefundClose", &refund->transform(), "OK", Vector2(0, -120), [ui] { ui->CloseExistingUpdatePanel(); });
    ui->existingUserUpdateRewardPanel = refund;

    engine::GameObject* popup = Box("NotificationPopupPanel", root, Vector2(700, 120), Vector2(0, 150));
    ui->notificationText = UiFactory::CreateText("NotificationText", &popup->transform(), "", Vector2(680, 100));
    ui->notificationPopupPanel = popup;

    engine::GameObject* timer = Box("TimerPanel", root, Vector2(300, 80), Vector2(0, 220));
    ui->timerText = UiFactory::CreateText("TimerText", &timer->transform(), "", Vector2(120, 40));
    ui->cancelButton = Btn("CancelButton", &timer->transform(), "X", Vector2(110, 0), [] {}, Vector2(50, 50));
    ui->timerPanel = timer;

    engine::InputField* nameField = UiFactory::CreateInputField("WarehouseNameField", root, Vector2(360, 50), "NAME");
    PlaceOnHud(nameField, Vector2(-700, 400));
    nameField->gameObject().AddComponent<game::UppercaseInputForBankNameCustomization>();
    nameField->onEndEdit.Add([ui](const std::string&) { ui->OnUpdateBankName(); });
    ui->warehouseNameField = nameField;

    // The first naming panel: the tutorial's naming step shows it and hides it once named.
    engine::GameObject* naming = Box("InitialNamePanel", root, Vector2(600, 260), Vector2(0, 0));
    PlaceOnHud(UiFactory::CreateText("InitialNameTitle", &naming->transform(), "NAME YOUR WAREHOUSE", Vector2(560, 50)),
          Vector2(0, 80));
    engine::InputField* initialField =
        UiFactory::CreateInputField("InitialNameField", &naming->transform(), Vector2(400, 50), "NAME");
    PlaceOnHud(initialField, Vector2(0, -10));
    ui->initialWareHouseRenameField = initialField;
    Btn("InitialNameOkButton", &naming->transform(), "OK", Vector2(0, -90), [ui] { ui->OnSetInitialName(); });
    naming->SetActive(false);

    BuildLaptop(*ui, *root);
    // Pop-ups a laptop page can raise come in front of it.
    for (engine::GameObject* popup : {ui->turnInternetOnPanel.Get(), ui->notificationPopupPanel.Get()})
        if (popup) popup->transform().SetAsLastSibling();

    // The pause panel on top of everything it pauses.
    engine::GameObject* pause = Panel("PausePanel", root);
    Btn("ResumeButton", &pause->transform(), "RESUME", Vector2(0, 100), [ui] { ui->OnPressResume(); });
    Btn("SettingsButton", &pause->transform(), "SETTINGS", Vector2(0, 0), [ui] { ui->OnPressSetting(); });
    Btn("HomeButton", &pause->transform(), "HOME", Vector2(0, -100), [ui] { ui->OnPressHome(); });
    ui->pausePanel = pause;

    return ui;
}

}  // namespace content
