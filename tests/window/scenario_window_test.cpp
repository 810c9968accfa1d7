// A scenario watched in the window plays as it does headless: the same printout and the
// same state checksum for the same seed, since the headless screen has the window's size
// and the window adds no input of its own. The window steps every frame and draws one in
// six, to keep the run's time bounded.
#include <gtest/gtest.h>

#include <cstdlib>
#include <string>

#include "engine/core/Scene.h"
#include "engine/media/Window.h"
#include "engine/storage/Files.h"
#include "play/GameScenario.h"
#include "play/HeadlessRunner.h"
#include "play/Options.h"
#include "play/ScenarioDriver.h"
#include "play/StartingProfile.h"
#include "play/window/WindowPlatform.h"
#include "support/TempDir.h"

namespace {

std::string Play(const play::Scenario& scenario, int seed, engine::Platform* shownOn) {
    testsupport::TempDataDir own;
    EXPECT_EQ(play::WriteStartingProfile(scenario.profile), "");
    std::string printout;
    {
        play::HeadlessSession session(seed, shownOn);
        if (shownOn) shownOn->input->SetPlayerControl(false);
        play::GameRig rig;
        play::ScenarioDriver driver(session.engine(), rig, [&](const std::string& l) { printout += l + "\n"; },
                                    1.0 / 60.0);
        EXPECT_EQ(play::EnterGameWorld(driver), "") << printout;
        printout += driver.Run(scenario, 3.0).passed ? "passed\n" : "failed\n";
    }
    engine::SceneManager::ClearRegisteredScenes();
    return printout;
}

class WindowScenarioTest : public ::testing::TestWithParam<int> {
protected:
    void SetUp() override {
        if (!std::getenv("DISPLAY") && !std::getenv("WAYLAND_DISPLAY"))
            GTEST_SKIP() << "no display: the window tests run under Xvfb (xvfb-run, installed by scripts/setup.sh)";
    }
};

TEST_P(WindowScenarioTest, WarehouseMachinesPrintsTheHeadlessChecksum) {
    const auto text = engine::Files::ReadAll(std::string(SORTLINE_SOURCE_DIR) + "/scenarios/warehouse-machines");
    ASSERT_TRUE(text);
    const auto parsed = play::ParseScenario(*text, "warehouse-machines");
    ASSERT_TRUE(parsed.scenario);
    const std::string headless = Play(*parsed.scenario, GetParam(), nullptr);
    ASSERT_NE(headless.find("state checksum"), std::string::npos) << headless;

    engine::Platform platform;
    play::WindowConfig config;
    config.vsync = false;
    config.drawEvery = 6;
    std::string error;
    ASSERT_TRUE(play::MakeWindowPlatform(config, platform, error)) << error;
    ASSERT_EQ(platform.window->width(), play::kScreenWidth);
    const std::string windowed = Play(*parsed.scenario, GetParam(), &platform);
    EXPECT_EQ(windowed, headless);
}

INSTANTIATE_TEST_SUITE_P(Seeds, WindowScenarioTest, ::testing::Values(1, 2, 3));

}  // namespace
