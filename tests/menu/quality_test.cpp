// The graphics quality: the device decision at its memory and graphics boundaries,
// the first-start detection and the settings choice.
#include <gtest/gtest.h>

#include "core/GameManager.h"
#include "core/PlayerDataManager.h"
#include "core/SerializationManager.h"
#include "engine/core/Debug.h"
#include "engine/device/QualitySettings.h"
#include "engine/device/SystemInfo.h"
#include "engine/ui/Dropdown.h"
#include "engine/ui/UiProbe.h"
#include "support/CaseName.h"
#include "support/MenuFixture.h"

namespace {

using engine::GraphicsDeviceType;
using test::MenuTest;

struct DeviceCase {
    int memory;
    GraphicsDeviceType api;
    int graphicsMemory;
    int level;
};

class QualityDecision : public testing::TestWithParam<DeviceCase> {};

TEST_P(QualityDecision, PicksTheLevelForTheDevice) {
    const DeviceCase& c = GetParam();
    EXPECT_EQ(game::DecideQualityLevel(c.memory, c.api, c.graphicsMemory), c.level)
        << c.memory << " MB, " << engine::ToString(c.api) << ", " << c.graphicsMemory << " MB graphics";
}

INSTANTIATE_TEST_SUITE_P(
    Boundaries, QualityDecision,
    testing::Values(DeviceCase{1999, GraphicsDeviceType::Vulkan, 4096, 1},
                    DeviceCase{2000, GraphicsDeviceType::Vulkan, 4096, 2},
                    DeviceCase{3000, GraphicsDeviceType::OpenGLES3, 1024, 2},
                    DeviceCase{3999, GraphicsDeviceType::Vulkan, 4096, 2},
                    DeviceCase{4000, GraphicsDeviceType::Vulkan, 4096, 3},
                    DeviceCase{4000, GraphicsDeviceType::OpenGLES3, 513, 3},
                    DeviceCase{4000, GraphicsDeviceType::OpenGLES3, 512, 1},
                    DeviceCase{2500, GraphicsDeviceType::OpenGLES3, 512, 1},
                    DeviceCase{8000, GraphicsDeviceType::OpenGLES2, 4096, 1},
                    DeviceCase{3000, GraphicsDeviceType::OpenGLES2, 1024, 1}),
    [](const auto& info) {
        const DeviceCase& c = info.param;
        return testsupport::CaseName(c.memory, "MB", engine::ToString(c.api), c.graphicsMemory, "MB");
    });

TEST_F(MenuTest, FirstStartDetectsTheQualityAppliesItAndReportsIt) {
    engine::SystemInfo::SetSystemMemorySize(3000);
    engine::SystemInfo::SetGraphicsDevice(GraphicsDeviceType::OpenGLES3, "Mid GPU", 1024);
    test::FakeAnalytics* analytics = InstallFakeAnalytics();
    EnterMenu();
    EXPECT_EQ(profile().selectedQualitySettings, 2);
    EXPECT_EQ(engine::QualitySettings::GetQualityLevel(), 2);
    EXPECT_EQ(gm().avlQualityStngs->value(), 1);
    // The quality is decided before the analytics client starts, so its event is asked
    // for and, as every event before the start, dropped.
    EXPECT_TRUE(analytics->Requested("AutoQlty_2"));
    EXPECT_FALSE(analytics->Sent("AutoQlty_2"));
    EXPECT_TRUE(analytics->initialized) << "the client started later in the start-up";
    // Showing the stored level is not a player's choice.
    for (const auto& e : analytics->requested) EXPECT_EQ(e.rfind("PlyrQlty_", 0), std::string::npos) << e;
}

TEST_F(MenuTest, ADecidedQualityIsKeptAndNotReported) {
    game::PlayerData stored;
    stored.selectedQualitySettings = 3;
    ASSERT_TRUE(game::SerializationManager::Save(stored, "Player"));
    engine::SystemInfo::SetSystemMemorySize(1000);
    test::FakeAnalytics* analytics = InstallFakeAnalytics();
    EnterMenu();
    EXPECT_EQ(profile().selectedQualitySettings, 3);
    EXPECT_EQ(engine::QualitySettings::GetQualityLevel(), 3);
    for (const auto& e : analytics->requested) EXPECT_EQ(e.rfind("AutoQlty_", 0), std::string::npos) << e;
}

TEST_F(MenuTest, AStoredQualityBeyondTheLevelsIsClamped) {
    game::PlayerData stored;
    stored.selectedQualitySettings = 7;
    ASSERT_TRUE(game::SerializationManager::Save(stored, "Player"));
    engine::LogCapture log;
    EnterMenu();
    EXPECT_TRUE(log.Contains(engine::LogType::Warning, "Profile quality 7"));
    EXPECT_EQ(profile().selectedQualitySettings, 3);
    EXPECT_EQ(engine::QualitySettings::GetQualityLevel(), 3);
    EXPECT_EQ(gm().avlQualityStngs->value(), 2);
}

TEST_F(MenuTest, ChoosingAQualityInSettingsStoresAndReportsIt) {
    engine::SystemInfo::SetSystemMemorySize(1500);  // detected as level 1
    test::FakeAnalytics* analytics = InstallFakeAnalytics();
    EnterMenu();
    ASSERT_EQ(gm().avlQualityStngs->value(), 0);
    gm().OnPressSettings();
    ASSERT_TRUE(engine::UiProbe::SetDropdown("QualityDropdown", 2));
    EXPECT_EQ(profile().selectedQualitySettings, 3);
    EXPECT_EQ(engine::QualitySettings::GetQualityLevel(), 3);
    EXPECT_TRUE(analytics->Sent("PlyrQlty_3"));

    ASSERT_TRUE(engine::UiProbe::SetDropdown("QualityDropdown", 1));
    EXPECT_EQ(profile().selectedQualitySettings, 2);
    EXPECT_EQ(engine::QualitySettings::GetQualityLevel(), 2);
    EXPECT_TRUE(analytics->Sent("PlyrQlty_2"));
}

TEST_F(MenuTest, QualityRequestsOutsideTheLevelsAreClamped) {
    EnterMenu();
    engine::LogCapture log;
    gm().UpdateQualitySettings(5);
    EXPECT_TRUE(log.Contains(engine::LogType::Warning, "Quality option 5"));
    EXPECT_EQ(profile().selectedQualitySettings, 3);
    gm().SetGameQuality(0);
    EXPECT_TRUE(log.Contains(engine::LogType::Warning, "Quality level 0"));
    EXPECT_EQ(engine::QualitySettings::GetQualityLevel(), 1);

    gm().OnChangeQualityFromInitialPanel(1);
    EXPECT_EQ(profile().selectedQualitySettings, 2);
    EXPECT_EQ(gm().avlQualityStngs->value(), 1);
}

TEST_F(MenuTest, GraphicsCapabilityFollowsTheApiAndGraphicsMemory) {
    EnterMenu();
    engine::SystemInfo::SetGraphicsDevice(GraphicsDeviceType::OpenGLES3, "GPU", 513);
    EXPECT_TRUE(gm().IsGraphicsCapable());
    engine::SystemInfo::SetGraphicsDevice(GraphicsDeviceType::OpenGLES3, "GPU", 512);
    EXPECT_FALSE(gm().IsGraphicsCapable());
    engine::SystemInfo::SetGraphicsDevice(GraphicsDeviceType::OpenGLES2, "GPU", 4096);
    EXPECT_FALSE(gm().IsGraphicsCapable());
}

}  // namespace
