// The starting profile goes into the data folder through the game's own save code.
#include <gtest/gtest.h>

#include "core/PlayerData.h"
#include "core/PlayerDataManager.h"
#include "core/SerializationManager.h"
#include "engine/storage/Files.h"
#include "play/StartingProfile.h"
#include "support/TempDir.h"

namespace {

using game::SerializationManager;

class StartingProfileTest : public ::testing::Test {
protected:
    testsupport::TempDataDir data;
    const std::string tutorialFile = SerializationManager::CurrentPath("TutorialData");

    void LeaveATutorialRecord() {
        ASSERT_TRUE(SerializationManager::Save(game::PlayerData{}, "TutorialData"));
        ASSERT_TRUE(engine::Files::Exists(tutorialFile));
    }
};

TEST_F(StartingProfileTest, WritesThePlayerRecordTheGameLoads) {
    LeaveATutorialRecord();
    play::StartingProfile p;
    p.cash = 5000;
    p.xp = 250;
    p.level = 2;
    p.health = 40;
    ASSERT_EQ(play::WriteStartingProfile(p), "");
    const auto loaded = SerializationManager::LoadFile<game::PlayerData>(game::PlayerDataManager::kRecordName);
    ASSERT_TRUE(loaded);
    EXPECT_EQ(loaded->playerCash, 5000);
    EXPECT_EQ(loaded->playerXP, 250);
    EXPECT_EQ(loaded->playerLevel, 2);
    EXPECT_EQ(loaded->playerHealth, 40);
    EXPECT_EQ(loaded->playerBlitz, game::PlayerData{}.playerBlitz) << "unset figures are a new profile's";
    EXPECT_TRUE(engine::Files::Exists(tutorialFile)) << "without a tutorial word the tutorial record stays";
}

TEST_F(StartingProfileTest, ATutorialWordLeavesTheTutorialToTheProfile) {
    for (bool complete : {true, false}) {
        LeaveATutorialRecord();
        play::StartingProfile p;
        p.tutorialComplete = complete;
        if (complete) p.cash = 6000;
        ASSERT_EQ(play::WriteStartingProfile(p), "");
        EXPECT_FALSE(engine::Files::Exists(tutorialFile)) << complete;
    }
}

TEST_F(StartingProfileTest, AProfileAtOddsWithTheTutorialRuleWritesNothing) {
    play::StartingProfile p;
    p.tutorialComplete = true;  // 7200 cash and 0 XP: a new player
    EXPECT_NE(play::WriteStartingProfile(p), "");
    EXPECT_FALSE(engine::Files::Exists(SerializationManager::CurrentPath(game::PlayerDataManager::kRecordName)));
}

TEST(StartingProfile, DescribesWhatItSets) {
    play::StartingProfile p;
    p.cash = 10;
    p.health = 25;
    p.tutorialComplete = false;
    EXPECT_EQ(play::DescribeProfile(p), "cash 10, health 25, tutorial new");
}

}  // namespace
