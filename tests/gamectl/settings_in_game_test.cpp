// The settings panel opened in the game world: graphics quality sets the player's
// camera, opening and closing restart the interstitial countdown, the sensitivity
// reaches the game controller; and the game scene's own sound.
#include <gtest/gtest.h>

#include <string>

#include "core/GamePlaySound.h"
#include "core/PlayerDataManager.h"
#include "core/SoundController.h"
#include "engine/core/Debug.h"
#include "engine/media/AudioOutput.h"
#include "engine/media/Camera.h"
#include "engine/storage/PlayerPrefs.h"
#include "engine/ui/TouchPad.h"
#include "engine/ui/UiProbe.h"
#include "interaction/Controls.h"
#include "tests/gamectl/GameWorldFixture.h"

namespace test {
namespace {

class SettingsInGameTest : public GameWorldTest {
protected:
    // Each test calls this before it touches the camera or the panel. A failed ASSERT leaves just
    // this method, so the test goes on and camera may still be null.
    void Start() {
        EnterMenuAndDismissNoInternet();
        ASSERT_TRUE(EnterGameWorld());
        camera = gc().gameMainCamera.Get();
        ASSERT_NE(camera, nullptr);
    }
    engine::Camera* camera = nullptr;
};

// option is the dropdown's index from 0 while the profile stores option + 1, so Low is 0 in the
// list and 1 in the profile.
struct QualityCase {
    const char* name;
    int option;
    float fieldOfView, farPlane;
};

class QualityInGame : public SettingsInGameTest, public testing::WithParamInterface<QualityCase> {};

TEST_P(QualityInGame, SetsTheCameraOfTheChosenLevel) {
    const QualityCase& c = GetParam();
    Start();
    // The start-up applied the detected level 3 already.
    EXPECT_FLOAT_EQ(camera->fieldOfView(), 60.0f);
    // The High case expects these same numbers, so for the camera it shows only that they stay;
    // Low and Medium show a change.
    EXPECT_FLOAT_EQ(camera->farClipPlane(), 300.0f);
    gm().OnPressSettings();
    ASSERT_TRUE(engine::UiProbe::SetDropdown("QualityDropdown", c.option));
    EXPECT_EQ(profile().selectedQualitySettings, c.option + 1);
    EXPECT_FLOAT_EQ(camera->fieldOfView(), c.fieldOfView);
    EXPECT_FLOAT_EQ(camera->farClipPlane(), c.farPlane);
}

// The lambda's result becomes the end of the test name, so each name must be unique and made of
// letters, digits or underscores.
INSTANTIATE_TEST_SUITE_P(Levels, QualityInGame,
                         testing::Values(QualityCase{"Low", 0, 45.0f, 60.0f}, QualityCase{"Medium", 1, 55.0f, 75.0f},
                                         QualityCase{"High", 2, 60.0f, 300.0f}),
                         [](const testing::TestParamInfo<QualityCase>& info) { return std::string(info.param.name); });

struct CountdownCase {
    const char* name;
    bool opening;  // else closing
    bool adReady;
    bool restarted;
    int interstitials;
};

class SettingsCountdown : public SettingsInGameTest, public testing::WithParamInterface<CountdownCase> {};

TEST_P(SettingsCountdown, RestartsOnlyWhenAnInterstitialMayShow) {
    const CountdownCase& c = GetParam();
    Start();
    // The panel is opened before the counter is read, so a request made by opening does not count
    // towards closing.
    if (!c.opening) gm().OnPressSettings();
    ads->canShow = c.adReady;
    const int before = ads->interstitials;
    // Any value but 0 would do, as a restart is recognised by the timer reading 0. The test steps
    // no frame afterwards that could move it.
    gc().adsTimer = 50.0f;
    if (c.opening)
        gm().OnPressSettings();
    else
        gm().OnCloseSetting();
    EXPECT_EQ(gc().adsTimer == 0.0f, c.restarted) << "countdown at " << gc().adsTimer;
    // The counter grows with each request, whether or not an ad shows. Opening without an ad makes
    // no request and gives 0.
    EXPECT_EQ(ads->interstitials - before, c.interstitials);
}

INSTANTIATE_TEST_SUITE_P(
    Panel, SettingsCountdown,
    testing::Values(CountdownCase{"OpenWithAnAd", true, true, true, 1},
                    CountdownCase{"OpenWithoutAnAd", true, false, false, 0},
                    CountdownCase{"CloseWithAnAd", false, true, true, 1},
                    // The facade is asked in any case and refuses by itself.
                    CountdownCase{"CloseWithoutAnAd", false, false, false, 1}),
    [](const testing::TestParamInfo<CountdownCase>& info) { return std::string(info.param.name); });

TEST_F(SettingsInGameTest, TheSensitivitySliderReachesTheGameController) {
    Start();
    gm().OnPressSettings();
    // The capture begins after Start, because the start-up itself logs "skipped" lines for owners
    // not in the world.
    engine::LogCapture log;
    ASSERT_TRUE(engine::UiProbe::SetSlider("SensitivitySlider", 12.0f));
    // The fallback 0 differs from 12, so a value that was never stored fails here.
    EXPECT_FLOAT_EQ(engine::PlayerPrefs::GetFloat("Sensitivity", 0.0f), 12.0f);
    // The controller hands it on to the controls, which turn the look pad's speed.
    ASSERT_NE(game::Controlsmanager::instance, nullptr);
    ASSERT_NE(game::Controlsmanager::instance->touchpad.Get(), nullptr);
    EXPECT_FLOAT_EQ(game::Controlsmanager::instance->touchpad->sensitivity(), 12.0f);
    EXPECT_FALSE(log.Contains("skipped"));
}

TEST_F(SettingsInGameTest, TheGameSoundPlaysOnlyWhileSoundIsOn) {
    Start();
    game::GamePlaySound* sound = game::GamePlaySound::instance;
    ASSERT_NE(sound, nullptr) << "the game world places its game sound";
    const auto clip = engine::AudioClip::Create("Whistle", 0.5f);
    game::SoundController::instance->OnSoundChanged(0);
    // Cleared once the sound is off, so nothing played during the start-up can count.
    audio->Clear();
    sound->GameSound(clip);
    EXPECT_FALSE(audio->Played("Whistle"));
    // With the sound off the clip is still put on the source; it is just not played.
    EXPECT_EQ(sound->gameSound->clip(), clip);
    game::SoundController::instance->OnSoundChanged(1);
    sound->GameSound(clip);
    EXPECT_TRUE(audio->Played("Whistle"));
}

}  // namespace
}  // namespace test
