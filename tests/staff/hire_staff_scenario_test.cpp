// scenarios/hire-staff played headless for three seeds: both hires are made through the
// player's input, cost what the ledger says and are at work after going home and back.
#include <gtest/gtest.h>

#include <optional>
#include <string>

#include "core/PlayerDataManager.h"
#include "engine/core/Scene.h"
#include "engine/storage/Files.h"
#include "play/GameScenario.h"
#include "play/HeadlessRunner.h"
#include "play/ScenarioDriver.h"
#include "play/StartingProfile.h"
#include "staff/Employee.h"
#include "staff/EmployeeManager.h"
#include "support/TempDir.h"

namespace {

class HireStaffScenario : public ::testing::TestWithParam<int> {
protected:
    void TearDown() override { engine::SceneManager::ClearRegisteredScenes(); }
    testsupport::TempDataDir data;
    std::string printout;
};

TEST_P(HireStaffScenario, PassesAndLeavesBothMembersAtWork) {
    const auto text = engine::Files::ReadAll(std::string(SORTLINE_SOURCE_DIR) + "/scenarios/hire-staff");
    ASSERT_TRUE(text);
    const auto parsed = play::ParseScenario(*text, "hire-staff");
    ASSERT_TRUE(parsed.scenario) << parsed.Describe("hire-staff");
    ASSERT_EQ(play::WriteStartingProfile(parsed.scenario->profile), "");
    ASSERT_EQ(play::WriteScenarioSettings(*parsed.scenario), "");
    play::HeadlessSession session(GetParam());
    play::GameRig rig;
    play::ScenarioDriver driver(session.engine(), rig, [this](const std::string& l) { printout += l + "\n"; },
                                1.0 / 60.0);
    ASSERT_EQ(play::EnterGameWorld(driver), "") << printout;
    const play::RunResult result = driver.Run(*parsed.scenario);
    ASSERT_TRUE(result.passed) << printout;

    const game::EmployeeManager* staff = game::EmployeeManager::Instance;
    ASSERT_NE(staff, nullptr);
    ASSERT_EQ(staff->spawnedEmployees.size(), 2u);
    for (game::Employee* e : staff->Members()) {
        EXPECT_FALSE(e->isPermanent);
        EXPECT_GT(e->savableData->remDutyTime, 0.0f);
    }
    // The video hire was free, the laptop's two guard days cost 300 each, once.
    EXPECT_EQ(game::PlayerDataManager::instance->playerData.playerCash, 5000 - 600);
}

INSTANTIATE_TEST_SUITE_P(Seeds, HireStaffScenario, ::testing::Values(1, 2, 3),
                         [](const ::testing::TestParamInfo<int>& info) { return "Seed" + std::to_string(info.param); });

}  // namespace
