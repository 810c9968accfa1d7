#include <string>
#include <tuple>
#include <vector>

#include "HudFixture.h"
#include "core/LevelManager.h"
#include "engine/media/Animator.h"
#include "engine/ui/UiProbe.h"
#include "support/CaseName.h"

namespace test {
namespace {

using game::HoverInstructionType;
using game::UIController;

// ---- floating changes -----------------------------------------------------------

struct FloatingCase {
    const char* what;
    void (*op)(UIController&, std::int64_t);
    std::int64_t amount;
    engine::Ref<engine::Text> UIController::*floating;
    const char* expected;
};

void Cash(UIController& u, std::int64_t a) { u.UpdateCurrency(a); }
void Blitz(UIController& u, std::int64_t a) { u.UpdateBlitz(a); }
void Xp(UIController& u, std::int64_t a) { u.UpdateXP(a); }
void MinusXp(UIController& u, std::int64_t a) { u.MinusUpdateXP(a); }
void Health(UIController& u, std::int64_t a) { u.UpdateHealth(a); }

class FloatingTextTest : public HudTest, public ::testing::WithParamInterface<FloatingCase> {};

TEST_P(FloatingTextTest, ShowsTheChangeThenHidesIt) {
    const FloatingCase& c = GetParam();
    c.op(*ui, c.amount);
    engine::Text* floating = (ui->*c.floating).Get();
    ASSERT_NE(floating, nullptr);
    EXPECT_EQ(floating->text(), c.expected) << c.what;
    EXPECT_TRUE(Active(floating));
    EXPECT_EQ(floating->GetComponent<engine::Animator>()->GetInteger("fade"), 1);
    Step(70);  // past the second and the frame after the refresh
    EXPECT_FALSE(Active(floating)) << c.what;
    EXPECT_EQ(floating->GetComponent<engine::Animator>()->GetInteger("fade"), 0);
}

INSTANTIATE_TEST_SUITE_P(
    Changes, FloatingTextTest,
    ::testing::Values(FloatingCase{"cash gain", Cash, 40, &UIController::CashTextAnimation, "+$40"},
                      FloatingCase{"cash zero", Cash, 0, &UIController::CashTextAnimation, "+$0"},
                      FloatingCase{"cash loss", Cash, -25, &UIController::CashTextAnimation, "-$25"},
                      FloatingCase{"blitz loss keeps the plus", Blitz, -5,
                                   &UIController::BlitzTextAnimation, "+-5"},
                      FloatingCase{"xp gain", Xp, 12, &UIController::XPTextAnimation, "+12"},
                      FloatingCase{"xp minus", MinusXp, 3, &UIController::XPTextAnimation, " 3"},
                      FloatingCase{"health loss", Health, -1, &UIController::HPTextAnimation, "-1"},
                      FloatingCase{"health gain has no sign", Health, 25,
                                   &UIController::HPTextAnimation, "25"}),
    [](const auto& info) { return testsupport::CaseName(info.param.what); });

TEST_F(HudTest, CounterIsReReadFromTheProfileAfterOneSecond) {
    ui->SetPlayerCurrency();
    const std::string before = ui->CashText.Get()->text();

    profile().playerCash += 40;  // the caller books first, then shows
    ui->UpdateCurrency(40);
    Step(32);
    profile().playerCash -= 15;
    ui->UpdateCurrency(-15);  // the running routine only takes the new text
    EXPECT_EQ(ui->CashTextAnimation.Get()->text(), "-$15");
    EXPECT_TRUE(ui->isPlayingCurrencyAnim);
    Step(28);
    EXPECT_EQ(ui->CashText.Get()->text(), before) << "counter is not touched while the change shows";

    Step(6);  // one second after the first change
    EXPECT_EQ(ui->CashText.Get()->text(), "$" + std::to_string(profile().playerCash));
    EXPECT_FALSE(ui->isPlayingCurrencyAnim);

    profile().playerBlitz = 77;
    ui->UpdateBlitz(2);
    Step(70);
    EXPECT_EQ(ui->BlitzText.Get()->text(), "77");
}

TEST_F(HudTest, FloatingChangeWaitsWhileTheGameIsPaused) {
    ui->SetPlayerCurrency();
    const std::string before = ui->CashText.Get()->text();
    profile().playerCash += 5;
    ui->UpdateCurrency(5);
    ui->OnPressPause();
    Step(200);
    EXPECT_EQ(ui->CashText.Get()->text(), before);
    EXPECT_TRUE(Active(ui->CashTextAnimation.Get()));
    ui->OnPressResume();
    Step(70);
    EXPECT_EQ(ui->CashText.Get()->text(), "$" + std::to_string(profile().playerCash));
}

// ---- toast and pop-up -----------------------------------------------------------

TEST_F(HudTest, SecondToastReplacesTheFirstAndIsCutByTheFirstHide) {
    engine::Text* line = ui->instructionsText.Get();
    engine::GameObject* box = Parent(line);
    EXPECT_FALSE(box->activeSelf()) << "hidden on the first frame";

    ui->DisplayInstructions("First");
    EXPECT_TRUE(box->activeSelf());
    EXPECT_EQ(line->text(), "First");
    Step(128);  // 2 s
    ui->DisplayInstructions("Second");
    EXPECT_EQ(line->text(), "Second");
    Step(62);
    EXPECT_TRUE(box->activeSelf()) << "the second toast shows for about one second";
    Step(4);
    EXPECT_FALSE(box->activeSelf()) << "the first call's hide fires 3 s after it";
    EXPECT_EQ(line->text(), "");
    Step(140);  // the second hide lands on a hidden box
    EXPECT_FALSE(box->activeSelf());
}

TEST_F(HudTest, PopupWhileOneShowsIsDropped) {
    engine::GameObject* panel = ui->notificationPopupPanel.Get();
    ui->EnablePopupNotification("Parcel delivered", 2.0f);
    ui->EnablePopupNotification("Van arrived", 5.0f);
    EXPECT_TRUE(panel->activeSelf());
    EXPECT_EQ(ui->notificationText.Get()->text(), "Parcel delivered");
    Step(130);
    EXPECT_FALSE(panel->activeSelf()) << "the first pop-up's own wait ends it";
    EXPECT_FALSE(ui->notificationRoutineRunning);

    ui->EnablePopupNotification("Van arrived", 1.0f);
    EXPECT_TRUE(panel->activeSelf());
    EXPECT_EQ(ui->notificationText.Get()->text(), "Van arrived");
}

// ---- hover caption and interact button ------------------------------------------

TEST_F(HudTest, HoverIconFollowsTheType) {
    engine::GameObject* box = Parent(ui->hoverItemNameText.Get());
    engine::GameObject* icon = &box->transform().GetChild(0)->gameObject();
    EXPECT_FALSE(box->activeSelf()) << "hidden on the first frame";

    struct Step_ {
        int type;
        bool enable;
        bool iconActive;
        const char* sprite;
    };
    const std::vector<Step_> steps = {
        {static_cast<int>(HoverInstructionType::General), true, true, "hover_general"},
        {static_cast<int>(HoverInstructionType::Warning), true, true, "hover_warning"},
        {static_cast<int>(HoverInstructionType::Tools), true, true, "hover_tools"},
        {static_cast<int>(HoverInstructionType::GameStore), true, true, "hover_store"},
        {4, true, true, "hover_store"},  // past the pictures: icon left as it was
        {static_cast<int>(HoverInstructionType::Unknown), true, false, "hover_store"},
        {4, false, false, "hover_store"},
    };
    for (const Step_& s : steps) {
        ui->DisplayHoverObjectName("Parcel", s.enable, s.type);
        SCOPED_TRACE("type " + std::to_string(s.type));
        EXPECT_EQ(box->activeSelf(), s.enable);
        EXPECT_EQ(ui->hoverItemNameText.Get()->text(), "Parcel");
        EXPECT_EQ(icon->activeSelf(), s.iconActive);
        EXPECT_EQ(icon->GetComponent<engine::Image>()->sprite(), s.sprite);
    }
}

TEST_F(HudTest, InteractButtonShowsAndSetsItsIconAlsoWhenHiding) {
    engine::GameObject* button = ui->pickButton.Get();
    engine::Image* icon = button->transform().GetChild(0)->gameObject().GetComponent<engine::Image>();
    EXPECT_FALSE(button->activeSelf()) << "hidden on the first frame";

    ui->OnChangeInteraction(1, true);
    EXPECT_TRUE(button->activeSelf());
    EXPECT_EQ(icon->sprite(), ui->interactButtons[1]);
    ui->OnChangeInteraction(3, false);
    EXPECT_FALSE(button->activeSelf());
    EXPECT_EQ(icon->sprite(), ui->interactButtons[3]);

    ui->SetPickBtnColor(engine::Color(1, 0, 0, 1));
    EXPECT_EQ(button->GetComponent<engine::Image>()->color(), engine::Color(1, 0, 0, 1));
}

// ---- the rest of the display ----------------------------------------------------

TEST_F(HudTest, SmallDisplays) {
    ui->UpdateAdsTimer(3);
    EXPECT_TRUE(Parent(ui->adsTimerDisplay.Get())->activeSelf());
    EXPECT_EQ(ui->adsTimerDisplay.Get()->text(), "Displaying Ad In: 3 Seconds");
    ui->UpdateAdsTimer(0);
    EXPECT_FALSE(Parent(ui->adsTimerDisplay.Get())->activeSelf());

    // The same second again keeps its line; a label rewritten meanwhile gets it back.
    ui->UpdateAdsTimer(3);
    ui->UpdateAdsTimer(3);
    EXPECT_EQ(ui->adsTimerDisplay.Get()->text(), "Displaying Ad In: 3 Seconds");
    ui->adsTimerDisplay.Get()->SetText("Reklam");
    ui->UpdateAdsTimer(3);
    EXPECT_EQ(ui->adsTimerDisplay.Get()->text(), "Displaying Ad In: 3 Seconds");
    ui->UpdateAdsTimer(2);
    EXPECT_EQ(ui->adsTimerDisplay.Get()->text(), "Displaying Ad In: 2 Seconds");
    ui->UpdateAdsTimer(0);

    ui->UpdateGameProgressText(true, "Clean the floor");
    EXPECT_TRUE(ui->gameProgressContainer.Get()->activeSelf());
    ui->SetBankProgress(false, 2, 5);
    EXPECT_FALSE(ui->gameProgressContainer.Get()->activeSelf());
    EXPECT_EQ(ui->gameProgressContainer.Get()->transform().GetChild(0)->gameObject().GetComponent<engine::Text>()->text(),
              "2/5");

    ui->UpdateTimerText(12);
    EXPECT_EQ(ui->timerText.Get()->text(), "12s");
    EXPECT_FALSE(ui->timerPanel.Get()->activeSelf()) << "hidden when the HUD is created";

    int cancels = 0;
    ui->OnCancelButtonClicked.Add([&] { ++cancels; });
    ui->ShowTimerPanel(true);
    EXPECT_TRUE(ui->cancelButton.Get()->Press());
    EXPECT_EQ(cancels, 1);

    ui->UpdateSavingProgressText("Saving Progress!", 0);
    engine::Image* saveIcon = ui->savingNotificationImg.Get();
    EXPECT_EQ(saveIcon->sprite(), ui->savingNotificationImgs[0]);
    EXPECT_TRUE(saveIcon->transform().GetChild(0)->gameObject().activeSelf());
    ui->UpdateSavingProgressText("Progress Saved!", 2);
    EXPECT_FALSE(saveIcon->transform().GetChild(0)->gameObject().activeSelf());
    EXPECT_EQ(ui->savingNotificationText.Get()->text(), "Progress Saved!");
    ui->EnableSavingProgressNotification(true);
    EXPECT_TRUE(ui->savingNotification.Get()->GetComponent<engine::Animator>()->GetBool("Display"));

    EXPECT_EQ(ui->GetCashBtnByIndex(-1), nullptr);
    EXPECT_EQ(ui->GetCashBtnByIndex(0), nullptr);
}

TEST_F(HudTest, QuestCardRemovedWithinTwoFramesPlaysOnlyGoingOut) {
    auto* anim = ui->questInstructionCntnr.Get()->GetComponent<engine::Animator>();
    ui->DisplayQuestInstruction("Pick the parcel", "Quest", true, true);
    ui->RemoveQuestInstruction();
    Step(3);
    EXPECT_EQ(anim->GetCurrentStateName(), "GoingOut");
    EXPECT_TRUE(ui->questInstructionCntnr.Get()->activeSelf()) << "the card itself stays";

    ui->DisplayQuestInstruction("Next", "Quest", true, false);
    Step(3);
    EXPECT_EQ(anim->GetCurrentStateName(), "ComingIn");
    EXPECT_EQ(ui->questInstructionCntnr.Get()->transform().GetSiblingIndex(), 0);
}

// The going-out clip carries the card off the screen: a finished tutorial leaves no stale
// quest in sight, while the card itself stays shown for the next quest.
TEST_F(HudTest, QuestCardGoesOutOfSightOnceItsClipHasPlayedUnlessANewQuestCameIn) {
    engine::GameObject* card = ui->questInstructionCntnr.Get();
    ui->DisplayQuestInstruction("Paint the floor", "Tutorial", true, true);
    Step(40);
    EXPECT_TRUE(engine::UiProbe::IsVisible("QuestInstructionTxt"));
    ui->RemoveQuestInstruction();
    Step(3);
    EXPECT_TRUE(engine::UiProbe::IsVisible("QuestInstructionTxt")) << "still going out";
    ui->DisplayQuestInstruction("Next", "Tutorial", true, true);
    Step(60);
    EXPECT_TRUE(engine::UiProbe::IsVisible("QuestInstructionTxt")) << "a new quest came in while the old one went";

    ui->RemoveQuestInstruction();
    Step(60);
    EXPECT_TRUE(card->activeSelf()) << "the card itself stays";
    EXPECT_FALSE(engine::UiProbe::IsVisible("QuestInstructionTxt"));
    ui->DisplayQuestInstruction("Again", "Tutorial", true, true);
    Step(60);
    EXPECT_TRUE(engine::UiProbe::IsVisible("QuestInstructionTxt"));
}

}  // namespace
}  // namespace test

namespace test {
namespace {

class HudWithLevelsTest : public HudTest {
protected:
    void SetUp() override {
        HudTest::SetUp();
        engine::ConstructionScope scope;
        levels = engine::GameObject::Create("LevelManager")->AddComponent<game::LevelManager>();
    }
    game::LevelManager* levels = nullptr;
};

TEST_F(HudWithLevelsTest, HealthColourTurnsRedAtFifty) {
    for (auto [health, bar, heart] : {std::tuple{51, "bar_green", "heart_green"}, std::tuple{50, "bar_red", "heart_red"}}) {
        profile().playerHealth = health;
        ui->UpdateHPBar();
        EXPECT_EQ(ui->healthBar.Get()->sprite(), bar) << health;
        EXPECT_EQ(ui->Heart.Get()->sprite(), heart) << health;
        EXPECT_EQ(ui->healthText.Get()->text(), levels->GetCurrentHealth());
    }
}

TEST_F(HudWithLevelsTest, XpGainsWithinASecondRefreshTheBarOnce) {
    profile().playerXP = 0;
    profile().playerLevel = 1;
    ui->UpdateMotelLevelAndXPBar();
    const std::string before = ui->XPText.Get()->text();
    for (int i = 0; i < 3; ++i) {
        profile().playerXP += 10;
        ui->UpdateXP(10);
        Step(16);
    }
    EXPECT_EQ(ui->XPText.Get()->text(), before) << "the bar waits for the running routine";
    Step(20);
    EXPECT_EQ(ui->XPText.Get()->text(), levels->GetCurrentAndNextLevelRequiredXPS());
    EXPECT_NE(ui->XPText.Get()->text(), before);
    EXPECT_EQ(ui->cargoLevelText.Get()->text(), "CARGO LEVEL 1");
}

}  // namespace
}  // namespace test
