// The start screen: play, the first-run quality panel and the cash-for-video button.
#include <gtest/gtest.h>

#include "core/GameManager.h"
#include "core/LocalizationManager.h"
#include "core/PlayerDataManager.h"
#include "engine/core/Debug.h"
#include "engine/core/Scene.h"
#include "engine/device/Intents.h"
#include "engine/device/QualitySettings.h"
#include "engine/device/SystemInfo.h"
#include "engine/storage/Settings.h"
#include "engine/ui/Graphic.h"
#include "engine/ui/Selectable.h"
#include "engine/ui/UiProbe.h"
#include "engine/web/WebRequest.h"
#include "hud/MainMenu.h"
#include "services/StoreManager.h"
#include "support/LocalHttpServer.h"
#include "support/MenuFixture.h"

namespace {

using engine::UiProbe;

// Runs the start screen with fake ads and analytics and presses its buttons by name, checking
// panels, texts, profile values, sent events and requested pages. Tests enter through
// EnterWithServices, except the translation test, which needs its own server and settings in place
// first. A new profile opens the quality panel, so tests of the other buttons close it before
// pressing them. Frames are stepped by hand at 64 to the second, which turns the message box's two
// seconds into exact frame counts.
class StartScreenTest : public test::MenuTest {
protected:
    // The fakes are installed and marked as initialized before the menu starts, so its start-up
    // already finds them ready.
    void EnterWithServices() {
        ads = InstallFakeAds();
        analytics = InstallFakeAnalytics();
        ads->initialized = true;
        analytics->initialized = true;
        EnterMenuAndDismissNoInternet();
    }
    game::MainMenu& menu() { return *game::MainMenu::instance; }
    bool PanelShown() { return menu().qualityPanel->activeSelf(); }
    std::string ResponseText() {
        // The text is taken from the box's first child, so the box's layout matters here.
        return menu().rvResponseContianer->transform().GetChild(0)->gameObject().GetComponent<engine::Text>()->text();
    }

    test::FakeAds* ads = nullptr;
    test::FakeAnalytics* analytics = nullptr;
};

TEST_F(StartScreenTest, PlayShowsPleaseWaitLoadsTheGameWorldAndAsksForAnInterstitial) {
    EnterWithServices();
    EXPECT_EQ(UiProbe::TextOf("CashText"), "$7200") << "the cash as the game's HUD writes it";
    ASSERT_TRUE(UiProbe::Click("QualityCloseBtn"));
    ASSERT_TRUE(UiProbe::Click("PlayBtn"));

    // The click only asks for the scene change, which stays pending until the next frame. These
    // checks therefore come before Step(), while the menu still exists.
    EXPECT_TRUE(gm().loadingPanel->gameObject().activeSelf());
    EXPECT_EQ(gm().loadingIns->text(), "Please Wait...");
    EXPECT_TRUE(analytics->Sent("OnPlay"));
    EXPECT_EQ(ads->interstitials, 1);
    EXPECT_TRUE(engine::SceneManager::isLoadPending());
    Step();
    EXPECT_EQ(engine::SceneManager::GetActiveScene().buildIndex(), 1);
}

TEST_F(StartScreenTest, QualityPanelShowsOncePerProfile) {
    EnterWithServices();
    ASSERT_TRUE(PanelShown());
    EXPECT_TRUE(profile().qualityPnlDisplayed);
    ASSERT_TRUE(UiProbe::Click("QualityCloseBtn"));
    EXPECT_FALSE(PanelShown());

    // Back to the menu in the same run, and in a later run with the saved profile.
    LoadMenu();
    ASSERT_TRUE(RunMenuStartup());
    EXPECT_FALSE(PanelShown());
    profileManager().SavePlayerData();
    // Clears the flag in memory after saving, so only the value read back from the file can keep
    // the panel closed.
    profile().qualityPnlDisplayed = false;
    profileManager().LoadPlayerData();
    menu().InitializeMenu();
    EXPECT_FALSE(PanelShown());
}

// One device and one choice. Toggles are counted from 0 and levels from 1, so toggle 1 stands for
// level 2, "Medium".
struct QualityCase {
    const char* what;
    int memoryMB;
    int graphicsMB;
    int storedLevel;     // -1: as decided at start-up
    int chosenToggle;    // -1: leave as shown, -2: switch every option off
    const char* name;    // named in the recommendation
    int shownToggle;     // the option on when shown, -1 for none
    int levelAfter;
    const char* event;   // sent on close, "" for none
};

class QualityPanel : public StartScreenTest, public testing::WithParamInterface<QualityCase> {};

TEST_P(QualityPanel, RecommendsTheLevelAndAppliesTheChoice) {
    const QualityCase& c = GetParam();
    // The device has to be described before entering, because the level is decided at start-up.
    engine::SystemInfo::SetSystemMemorySize(c.memoryMB);
    engine::SystemInfo::SetGraphicsDevice(engine::GraphicsDeviceType::Vulkan, "Test GPU", c.graphicsMB);
    EnterWithServices();
    if (c.storedLevel >= 0) {
        // The stored level is replaced after start-up has decided one, so the panel must be shown
        // again to pick it up.
        profile().selectedQualitySettings = c.storedLevel;
        menu().DisplayInitialQualityPanel();
    }
    EXPECT_EQ(menu().qltyInsText->text(),
              std::string("We recommend the ") + c.name + " quality settings for your device");
    for (int i = 0; i < 3; ++i) EXPECT_EQ(menu().qltyToggles[i]->isOn(), i == c.shownToggle) << "option " << i;

    if (c.chosenToggle >= 0) {
        // Object names count from 1: chosenToggle 2 presses "QualityToggle3".
        ASSERT_TRUE(UiProbe::SetToggle("QualityToggle" + std::to_string(c.chosenToggle + 1), true));
    }
    if (c.chosenToggle == -2)
        for (auto& t : menu().qltyToggles) t->SetIsOn(false);
    // Drops what start-up sent, so only events caused by closing the panel are examined.
    analytics->events.clear();
    ASSERT_TRUE(UiProbe::Click("QualityCloseBtn"));
    EXPECT_EQ(profile().selectedQualitySettings, c.levelAfter);
    std::vector<std::string> quality;
    // Keeps only the quality events, so other events sent on closing do not disturb the
    // comparison.
    for (const auto& e : analytics->events)
        if (e.rfind("PlyrQlty_", 0) == 0) quality.push_back(e);
    if (*c.event)
        EXPECT_EQ(quality, std::vector<std::string>{c.event});
    else
        EXPECT_TRUE(quality.empty());
}

// An event is expected only where the level really changes: choosing High on a medium device goes
// from 2 to 3. With every option off the decided level 3 stays. A stored 0 matches no option, so
// none is on, and closing keeps 0 although High is recommended.
INSTANTIATE_TEST_SUITE_P(
    Cases, QualityPanel,
    testing::Values(QualityCase{"MidRangeUnchanged", 3000, 1024, -1, -1, "Medium", 1, 2, ""},
                    QualityCase{"MidRangeChoosesHigh", 3000, 1024, -1, 2, "Medium", 1, 3, "PlyrQlty_3"},
                    QualityCase{"LowDevice", 1500, 1024, -1, -1, "Low", 0, 1, ""},
                    QualityCase{"HighNothingChosen", 8000, 2048, -1, -2, "High", 2, 3, ""},
                    QualityCase{"MigratedProfileAtZero", 8000, 2048, 0, -1, "High", -1, 0, ""}),
    [](const testing::TestParamInfo<QualityCase>& info) { return std::string(info.param.what); });

struct VideoCase {
    const char* what;
    test::FakeAds::Outcome outcome;
    const char* message;  // what the box shows
    int cashAfter;
    const char* cashLabel;
    const char* event;
};

class CashForVideo : public StartScreenTest, public testing::WithParamInterface<VideoCase> {};

TEST_P(CashForVideo, PaysOnAWatchedVideoAndShowsTheMessageForTwoSeconds) {
    const VideoCase& c = GetParam();
    EnterWithServices();
    ASSERT_TRUE(UiProbe::Click("QualityCloseBtn"));
    ads->outcome = c.outcome;
    ads->failureMessage = "Ad Not Available!";
    analytics->events.clear();
    ASSERT_TRUE(UiProbe::Click("RVCashBtn"));

    EXPECT_EQ(ads->rewardedRequests, 1);
    // A watched video adds 500 to the starting 7200; a failed one leaves the cash and its label
    // alone.
    EXPECT_EQ(profile().playerCash, c.cashAfter);
    EXPECT_EQ(UiProbe::TextOf("CashText"), c.cashLabel);
    EXPECT_TRUE(UiProbe::IsVisible("RVResponse"));
    EXPECT_EQ(ResponseText(), c.message);
    // The box's first frame comes after the message, and the language may be applied
    // again while it is open: the text stays.
    Step(2);
    EXPECT_EQ(ResponseText(), c.message);
    game::LocalizationManager::instance->OnUpdateLocalization(0, true);
    Step(8);
    EXPECT_EQ(ResponseText(), c.message);
    EXPECT_TRUE(analytics->Sent(c.event));
    ASSERT_FALSE(analytics->events.empty());
    // The general event follows the result's event because the fake answers during the request
    // itself.
    EXPECT_EQ(analytics->events.back(), "MainScrn_RV");  // sent after the request, whatever its end

    // 1.9 x 64 is 121.6, cut to 121, so frame 121 (about 1.89 s) still shows the box. Sixteen more
    // make 137 frames, about 2.14 s, and it must be closed.
    Step(static_cast<int>(1.9 * 64) - 10);  // 10 frames have passed above
    EXPECT_TRUE(UiProbe::IsActive("RVResponse"));
    Step(16);
    EXPECT_FALSE(UiProbe::IsActive("RVResponse"));
}

INSTANTIATE_TEST_SUITE_P(
    Results, CashForVideo,
    testing::Values(VideoCase{"Watched", test::FakeAds::Outcome::Success, "Reward Granted", 7200 + 500, "$7700",
                              "successRVAd_main"},
                    VideoCase{"NoAd", test::FakeAds::Outcome::Failure, "Ad Not Available!", 7200, "$7200",
                              "failRVAd_main"}),
    [](const testing::TestParamInfo<VideoCase>& info) { return std::string(info.param.what); });

// The language applied again while the box is open shows the granted text's translation,
// not the message's.
TEST_F(StartScreenTest, RewardGrantedSurvivesALanguageRefresh) {
    // The table is served locally with two reward texts whose translations differ, so the last
    // check can tell which of them the box was tied to.
    test::LocalHttpServer server;
    engine::WebOptions web;
    web.frameWaitMilliseconds = 20;  // the loopback server answers in real time
    engine::WebRequest::SetOptions(web);
    server.Route("/t.tsv", test::Reply::Ok("English\tFrançais\nReward Granted\tRécompense accordée\n"
                                           "Reward Received!\tRécompense reçue !\n"));
    // The address must be set before the menu loads, since the table is fetched during start-up.
    engine::Settings::Current().SetString(game::LocalizationManager::kUrlSettingsKey, server.Url("/t.tsv"));
    ads = InstallFakeAds();
    analytics = InstallFakeAnalytics();
    ads->initialized = true;
    analytics->initialized = true;
    LoadMenu();
    ASSERT_TRUE(RunMenuStartup());
    ASSERT_TRUE(RecordLoadingUntilTranslated());
    auto* loc = game::LocalizationManager::instance;
    // Without the fetched table the later language change would have nothing to show, so the test
    // stops here if it did not arrive.
    ASSERT_TRUE(loc->IsLocalizationDataFethced());
    ASSERT_TRUE(UiProbe::Click("QualityCloseBtn"));
    ads->outcome = test::FakeAds::Outcome::Success;
    ASSERT_TRUE(UiProbe::Click("RVCashBtn"));
    EXPECT_EQ(ResponseText(), "Reward Granted");
    Step(2);  // the box's text has its first frame
    EXPECT_EQ(ResponseText(), "Reward Granted");
    // Index 1 is the table's second column, French.
    loc->OnUpdateLocalization(1, true);
    // Texts are updated over several frames. The wait is limited to 64, so together with the
    // frames before it the box is still within its two seconds.
    ASSERT_TRUE(RunUntil(64, [&] { return !loc->isUpdatingTexts; }));
    Step();
    EXPECT_EQ(ResponseText(), "Récompense accordée");
}

TEST_F(StartScreenTest, LaterMessageDoesNotMoveTheEarlierClose) {
    EnterWithServices();
    ASSERT_FALSE(UiProbe::IsActive("RVResponse"));
    menu().DisplayResponseText("First");
    EXPECT_TRUE(UiProbe::IsActive("RVResponse"));
    EXPECT_EQ(ResponseText(), "First");
    Step(64);
    // Sent one second after the first message. It replaces the text but gets no two seconds of its
    // own.
    menu().DisplayResponseText("Second");
    EXPECT_TRUE(UiProbe::IsActive("RVResponse"));
    EXPECT_EQ(ResponseText(), "Second");
    // 64 + 62 = 126 frames, about 1.97 s after the first message. The next 8 make 134, about 2.09
    // s, and the box is closed although the second message is barely a second old.
    Step(62);  // just under 2 s after the first
    EXPECT_TRUE(UiProbe::IsActive("RVResponse"));
    Step(8);  // 2 s after the first
    EXPECT_FALSE(UiProbe::IsActive("RVResponse"));
}

TEST_F(StartScreenTest, CommunityAndOtherGameLinksOpenTheirConfiguredPages) {
    engine::Settings::Current().SetString("pages.communityUrl", "https://example.invalid/chat");
    engine::Settings::Current().SetString("pages.otherGameUrl", "https://example.invalid/other-game");
    EnterWithServices();
    ASSERT_TRUE(UiProbe::Click("QualityCloseBtn"));
    // Requests made while entering the menu are dropped, so exactly the two clicks are counted, in
    // the order they were made.
    engine::OpenRequests::Clear();
    ASSERT_TRUE(UiProbe::Click("CommunityBtn"));
    ASSERT_TRUE(UiProbe::Click("OtherGameBtn"));
    EXPECT_TRUE(analytics->Sent("ZavrelAdClicked"));
    const auto opened = engine::OpenRequests::All();
    ASSERT_EQ(opened.size(), 2u);
    EXPECT_EQ(opened[0].target, "https://example.invalid/chat");
    EXPECT_EQ(opened[1].target, "https://example.invalid/other-game");
}

TEST_F(StartScreenTest, AnUnconfiguredOtherGameLinkOpensNothing) {
    EnterWithServices();
    ASSERT_TRUE(UiProbe::Click("QualityCloseBtn"));
    engine::OpenRequests::Clear();
    // Set up before the click to catch the warning, which has to name the missing setting so that
    // it can be found.
    engine::LogCapture log;
    ASSERT_TRUE(UiProbe::Click("OtherGameBtn"));
    // With no address set, the button must not hand an empty target to the system.
    EXPECT_TRUE(engine::OpenRequests::All().empty());
    EXPECT_TRUE(log.Contains(engine::LogType::Warning, "pages.otherGameUrl"));
}

}  // namespace
