#include <string>

#include "HudFixture.h"
#include "engine/core/Engine.h"
#include "engine/core/Time.h"

namespace test {
namespace {

TEST_F(HudTest, SecondHudDestroysItselfAndTheFirstStays) {
    game::UIController* first = game::UIController::instance;
    ASSERT_EQ(first, ui);
    {
        engine::ConstructionScope scope;
        engine::GameObject::Create("SecondHud")->AddComponent<game::UIController>();
    }
    Step(1);
    EXPECT_EQ(game::UIController::instance, first);
    EXPECT_EQ(engine::GameObject::Find("SecondHud"), nullptr);
}

TEST_F(HudTest, FirstFrameShowsOnlyTheControls) {
    EXPECT_TRUE(ui->fpsModePanel.Get()->activeSelf());
    for (auto* panel : {&ui->pausePanel, &ui->toolOpenPanel, &ui->pickButton, &ui->notificationPopupPanel,
                        &ui->notEnoughCashPanel, &ui->existingUserUpdateRewardPanel, &ui->gameProgressContainer,
                        &ui->rackPanel, &ui->counterModePanel})
        EXPECT_FALSE(panel->Get()->activeSelf()) << panel->Get()->name();
    ASSERT_NE(ui->totalBillPriceText.Get(), nullptr);
    EXPECT_EQ(ui->totalBillPriceText->text(), "$ 0") << "the cart starts empty";
}

TEST_F(HudTest, PauseTwiceThenResumeOnceShowsAnInterstitial) {
    FakeAds* ads = nullptr;
    {
        engine::ConstructionScope scope;
        ads = engine::GameObject::Create("Ads")->AddComponent<FakeAds>();
    }
    ads->canShow = true;

    ui->OnPressPause();
    ui->OnPressPause();
    EXPECT_EQ(engine::Time::timeScale(), 0.0f);
    EXPECT_TRUE(ui->pausePanel.Get()->activeSelf());

    ui->OnPressResume();
    EXPECT_EQ(engine::Time::timeScale(), 1.0f);
    EXPECT_FALSE(ui->pausePanel.Get()->activeSelf());
    EXPECT_EQ(ads->interstitials, 1);
    EXPECT_EQ(controller->adsTimerResets, 1);

    ads->canShow = false;
    ui->OnPressPause();
    ui->OnPressResume();
    EXPECT_EQ(ads->interstitials, 1) << "no ad ready, none shown";
    EXPECT_EQ(controller->adsTimerResets, 1);
}

class HomeTest : public HudTest {
protected:
    void SetUp() override {
        HudTest::SetUp();
        engine::SceneManager::RegisterScene(0, "Menu", [this](engine::Scene&) { ++menuLoads; });
    }
    void TearDown() override {
        engine::SceneManager::ClearRegisteredScenes();
        HudTest::TearDown();
    }
    int menuLoads = 0;
};

TEST_F(HomeTest, HomeDuringAutosaveLoadsTheMenuOnceAfterTheSave) {
    controller->saving = true;  // an autosave is running
    ui->OnPressPause();
    ui->OnPressHome();
    ui->OnPressHome();
    EXPECT_EQ(engine::Time::timeScale(), 1.0f) << "the saving routine must run";
    EXPECT_EQ(controller->saveRequests, 1) << "a second press sends no second request";

    Step(200);
    EXPECT_EQ(menuLoads, 0) << "no menu while the save runs";

    controller->saving = false;
    ASSERT_TRUE(RunUntil(20, [&] { return menuLoads > 0; }));
    Step(30);
    EXPECT_EQ(menuLoads, 1);
}

TEST_F(HomeTest, HomeWithoutARunningSaveStillWaitsForItsOwnSave) {
    ui->OnPressHome();
    EXPECT_EQ(controller->savesStarted, 1);
    Step(10);
    EXPECT_EQ(menuLoads, 0);
    controller->saving = false;
    ASSERT_TRUE(RunUntil(20, [&] { return menuLoads > 0; }));
}

TEST_F(HudTest, ToolsHideWhenAnItemIsHeld) {
    engine::GameObject* tools = nullptr;
    engine::GameObject* held = nullptr;
    {
        engine::ConstructionScope scope;
        tools = engine::GameObject::Create("Tools");
        engine::GameObject::Create("Brush", &tools->transform());
        engine::GameObject::Create("Hammer", &tools->transform());
        held = engine::GameObject::Create("Parcel Box");
    }
    controller->toolParent = tools;
    controller->held = held;
    ui->OnClickToolsButton("Brush");
    EXPECT_EQ(ui->instructionsText.Get()->text(), "Parcel Box alreay picked");
    for (engine::Transform* t : tools->transform().children()) EXPECT_FALSE(t->gameObject().activeSelf());
    EXPECT_FALSE(ui->toolOpenPanel.Get()->activeSelf());
}

TEST_F(HudTest, BusinessNameIsUpperCasedAndAnEmptyOneRefused) {
    engine::InputField* field = ui->warehouseNameField.Get();
    field->SetTextWithoutNotify("");
    ui->OnUpdateBankName();
    EXPECT_EQ(field->text(), "WAREHOUSE");
    EXPECT_EQ(ui->instructionsText.Get()->text(), "Must Be Given A Name!");

    field->SetTextWithoutNotify("");
    EXPECT_EQ(field->TypeText("blue Depot"), 10);
    EXPECT_EQ(field->text(), "BLUE DEPOT") << "the filter types capitals";
    field->SetTextWithoutNotify("mixed Case");
    ui->OnUpdateBankName();
    EXPECT_EQ(controller->bankName, "MIXED CASE");

    // Every script, not only ASCII.
    field->SetTextWithoutNotify("");
    field->TypeText("café ørsted");
    EXPECT_EQ(field->text(), "CAFÉ ØRSTED");
    field->SetTextWithoutNotify("čajovna ΣΠΊΤΙ дом");
    ui->OnUpdateBankName();
    EXPECT_EQ(controller->bankName, "ČAJOVNA ΣΠΊΤΙ ДОМ");
}

TEST_F(HudTest, RefundPanelShowsTheAmountAndFloatsItOnClose) {
    ui->EnableExistingUserUpdatePanel(350);
    EXPECT_TRUE(ui->existingUserUpdateRewardPanel.Get()->activeSelf());
    EXPECT_EQ(ui->existinUserUpdateRewardText.Get()->text(), "$350 REFUNDED");
    ui->CloseExistingUpdatePanel();
    EXPECT_FALSE(ui->existingUserUpdateRewardPanel.Get()->activeSelf());
    EXPECT_EQ(ui->CashTextAnimation.Get()->text(), "+$350");
    Step(70);
    EXPECT_EQ(ui->CashText.Get()->text(), "$" + std::to_string(profile().playerCash));
}

}  // namespace
}  // namespace test
