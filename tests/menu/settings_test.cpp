// The settings panel on the real menu scene: sound and music with their preferences,
// look sensitivity, outside pages, interstitial moments and the no-internet panel.
#include <gtest/gtest.h>

#include <algorithm>

#include "core/GameManager.h"
#include "core/SoundController.h"
#include "engine/core/Debug.h"
#include "engine/device/Intents.h"
#include "engine/media/AudioOutput.h"
#include "engine/media/AudioSource.h"
#include "engine/storage/Application.h"
#include "engine/storage/PlayerPrefs.h"
#include "engine/storage/Settings.h"
#include "engine/ui/Graphic.h"
#include "engine/ui/Slider.h"
#include "engine/ui/UiProbe.h"
#include "support/MenuFixture.h"

namespace {

using engine::AudioEventKind;
using engine::PlayerPrefs;
using engine::UiProbe;
using test::MenuTest;

int Clicks(const engine::RecordingAudioOutput& audio) { return audio.Count(AudioEventKind::OneShot, "ButtonClick"); }

TEST_F(MenuTest, DefaultsTurnSoundAndMusicOnAndHideThePanel) {
    EnterMenu();
    game::SoundController& sound = *game::SoundController::instance;
    EXPECT_TRUE(sound.isSoundOn);
    EXPECT_TRUE(sound.isMusicOn);
    EXPECT_TRUE(sound.bgMusicPlayer->isPlaying());
    EXPECT_EQ(UiProbe::SpriteOf("SoundBtn"), "SoundOn");
    EXPECT_EQ(UiProbe::SpriteOf("MusicBtn"), "MusicOn");
    EXPECT_FLOAT_EQ(gm().sensitivitySlider->value(), 8.0f);
    EXPECT_FALSE(UiProbe::IsActive("SettingPanel"));
    // Reading the defaults stores nothing but the applied toggles.
    EXPECT_EQ(PlayerPrefs::GetInt("Sound", -1), 1);
    EXPECT_EQ(PlayerPrefs::GetInt("Music", -1), 1);
    EXPECT_FALSE(PlayerPrefs::HasKey("Sensitivity"));
}

TEST_F(MenuTest, StoredPreferencesAreAppliedAtStart) {
    PlayerPrefs::SetInt("Sound", 0);
    PlayerPrefs::SetInt("Music", 0);
    PlayerPrefs::SetFloat("Sensitivity", 12.5f);
    EnterMenu();
    game::SoundController& sound = *game::SoundController::instance;
    EXPECT_FALSE(sound.isSoundOn);
    EXPECT_FALSE(sound.isMusicOn);
    EXPECT_FALSE(sound.bgMusicPlayer->isPlaying());
    EXPECT_EQ(UiProbe::SpriteOf("SoundBtn"), "SoundOff");
    EXPECT_EQ(UiProbe::SpriteOf("MusicBtn"), "MusicOff");
    EXPECT_FLOAT_EQ(gm().sensitivitySlider->value(), 12.5f);
}

TEST_F(MenuTest, SoundToggleStoresItsValueAndOnlySwitchingOnIsHeard) {
    EnterMenuAndDismissNoInternet();
    gm().OnPressSettings();
    game::SoundController& sound = *game::SoundController::instance;
    const int before = Clicks(*audio);

    ASSERT_TRUE(UiProbe::Click("SoundBtn"));
    EXPECT_EQ(PlayerPrefs::GetInt("Sound", -1), 0);
    EXPECT_FALSE(sound.isSoundOn);
    EXPECT_EQ(UiProbe::SpriteOf("SoundBtn"), "SoundOff");
    EXPECT_EQ(Clicks(*audio), before);

    ASSERT_TRUE(UiProbe::Click("SoundBtn"));
    EXPECT_EQ(PlayerPrefs::GetInt("Sound", -1), 1);
    EXPECT_TRUE(sound.isSoundOn);
    EXPECT_EQ(UiProbe::SpriteOf("SoundBtn"), "SoundOn");
    EXPECT_EQ(Clicks(*audio), before + 1);

    // Silent sound also silences other one-shots; the music goes on.
    ASSERT_TRUE(UiProbe::Click("SoundBtn"));
    sound.OnPlayInteractionSound(engine::AudioClip::Create("Pickup", 0.3f));
    EXPECT_FALSE(audio->Played("Pickup"));
    EXPECT_TRUE(sound.bgMusicPlayer->isPlaying());
}

TEST_F(MenuTest, MusicToggleStoresItsValueAndStopsOrPlaysTheMusic) {
    EnterMenuAndDismissNoInternet();
    gm().OnPressSettings();
    game::SoundController& sound = *game::SoundController::instance;

    ASSERT_TRUE(UiProbe::Click("MusicBtn"));
    EXPECT_EQ(PlayerPrefs::GetInt("Music", -1), 0);
    EXPECT_FALSE(sound.isMusicOn);
    EXPECT_FALSE(sound.bgMusicPlayer->isPlaying());
    EXPECT_EQ(UiProbe::SpriteOf("MusicBtn"), "MusicOff");

    ASSERT_TRUE(UiProbe::Click("MusicBtn"));
    EXPECT_EQ(PlayerPrefs::GetInt("Music", -1), 1);
    EXPECT_TRUE(sound.isMusicOn);
    EXPECT_TRUE(sound.bgMusicPlayer->isPlaying());
    EXPECT_EQ(UiProbe::SpriteOf("MusicBtn"), "MusicOn");
    EXPECT_TRUE(sound.isSoundOn);  // the other switch is left alone
}

TEST_F(MenuTest, ADamagedTogglePreferenceReadsAsOff) {
    PlayerPrefs::SetInt("Sound", 5);
    engine::LogCapture log;
    EnterMenu();
    EXPECT_TRUE(log.Contains(engine::LogType::Warning, "Preference Sound holds 5"));
    EXPECT_EQ(gm().soundCounter, 0);
    EXPECT_EQ(PlayerPrefs::GetInt("Sound", -1), 0);
    EXPECT_EQ(UiProbe::SpriteOf("SoundBtn"), "SoundOff");
    gm().OnChangeSound();
    EXPECT_EQ(PlayerPrefs::GetInt("Sound", -1), 1);
}

TEST_F(MenuTest, TheSensitivitySliderStoresItsValue) {
    EnterMenuAndDismissNoInternet();
    gm().OnPressSettings();
    ASSERT_TRUE(UiProbe::SetSlider("SensitivitySlider", 14.0f));
    EXPECT_FLOAT_EQ(PlayerPrefs::GetFloat("Sensitivity", 0.0f), 14.0f);
}

TEST_F(MenuTest, SettingsOpenAndCloseWithTheirEventsSoundsAndInterstitials) {
    test::FakeAds* ads = InstallFakeAds();
    test::FakeAnalytics* analytics = InstallFakeAnalytics();
    ads->initialized = true;
    EnterMenuAndDismissNoInternet();
    const int clicks = Clicks(*audio);

    gm().OnPressSettings();
    EXPECT_TRUE(UiProbe::IsVisible("SettingPanel"));
    EXPECT_EQ(UiProbe::TextOf("VersionText"), "v " + engine::Application::version());
    EXPECT_TRUE(analytics->Sent("OnSettingPrs"));
    EXPECT_EQ(ads->interstitials, 0);  // none may be shown
    EXPECT_EQ(Clicks(*audio), clicks + 1);

    ASSERT_TRUE(UiProbe::Click("CloseBtn"));
    EXPECT_FALSE(UiProbe::IsActive("SettingPanel"));
    EXPECT_EQ(ads->interstitials, 1);  // asked in any case on closing

    ads->canShow = true;
    gm().OnPressSettings();
    EXPECT_EQ(ads->interstitials, 2);
}

TEST_F(MenuTest, OutsidePagesOpenTheirConfiguredAddresses) {
    engine::Settings::Current().SetString("pages.privacyUrl", "https://example.invalid/privacy");
    engine::Settings::Current().SetString("pages.communityUrl", "https://example.invalid/chat");
    EnterMenuAndDismissNoInternet();
    gm().OnPressSettings();
    engine::OpenRequests::Clear();
    const int clicks = Clicks(*audio);

    ASSERT_TRUE(UiProbe::Click("PrivacyBtn"));
    ASSERT_TRUE(UiProbe::Click("DiscordBtn"));
    const auto opened = engine::OpenRequests::All();
    ASSERT_EQ(opened.size(), 2u);
    EXPECT_EQ(opened[0].target, "https://example.invalid/privacy");
    EXPECT_EQ(opened[1].target, "https://example.invalid/chat");
    EXPECT_EQ(Clicks(*audio), clicks + 1);  // the community page makes no sound
}

TEST_F(MenuTest, AnUnconfiguredPageOpensNothing) {
    EnterMenu();
    engine::OpenRequests::Clear();
    engine::LogCapture log;
    gm().OnPrivacyPress();
    EXPECT_EQ(engine::OpenRequests::All().size(), 0u);
    EXPECT_TRUE(log.Contains(engine::LogType::Warning, "pages.privacyUrl"));
}

TEST_F(MenuTest, AFailedTranslationDownloadOpensTheNoInternetPanel) {
    test::FakeAnalytics* analytics = InstallFakeAnalytics();
    EnterMenu();  // no table address is configured: the download fails
    EXPECT_TRUE(UiProbe::IsActive("NoInternetPanel"));
    EXPECT_TRUE(UiProbe::Find("LanguageLoadingTxt")->activeSelf());  // the list stays hidden
    ASSERT_TRUE(UiProbe::Click("GameManager/GameManagerCanvas/NoInternetPanel/ContinueBtn"));
    EXPECT_FALSE(UiProbe::IsActive("NoInternetPanel"));
    EXPECT_TRUE(analytics->Sent("Lclztn_FlPnl"));
}

TEST_F(MenuTest, AnalyticsEventsWithoutAClientAreLoggedAndDropped) {
    LoadMenuWithoutAdsOrAnalytics();
    ASSERT_TRUE(RunMenuStartup());
    engine::LogCapture log;
    gm().CallFireBase("OnPlay", "OnPlay_prm", 1);
    EXPECT_TRUE(log.Contains(engine::LogType::Log, "Analytics event dropped (no analytics manager): OnPlay"));
}

TEST_F(MenuTest, TheLoadingScreenDrawsItsPictureAndSetsItsMessage) {
    EnterMenu();
    gm().EnableLoadingScreen(true, "Please Wait...");
    EXPECT_TRUE(UiProbe::IsVisible("LoadingPanel"));
    EXPECT_EQ(UiProbe::TextOf("LoadingIns"), "Please Wait...");
    const std::string picture = UiProbe::SpriteOf("LoadingPanel");
    EXPECT_NE(std::find(gm().loadingImages.begin(), gm().loadingImages.end(), picture), gm().loadingImages.end());

    // Hiding sets the message too.
    gm().EnableLoadingScreen(false, "Done");
    EXPECT_FALSE(UiProbe::IsActive("LoadingPanel"));
    EXPECT_EQ(gm().loadingIns->text(), "Done");
    const std::string shown = UiProbe::SpriteOf("LoadingPanel");

    // Without pictures the panel keeps its own, with one warning.
    gm().loadingImages.clear();
    engine::LogCapture log;
    gm().EnableLoadingScreen(true, "A");
    gm().EnableLoadingScreen(true, "B");
    EXPECT_EQ(log.Count(engine::LogType::Warning), 1u);
    EXPECT_EQ(UiProbe::SpriteOf("LoadingPanel"), shown);
    EXPECT_EQ(UiProbe::TextOf("LoadingIns"), "B");
}

}  // namespace
