// The profile on disk: where it is read from, what a save writes, the load-time
// repairs and the saves of the menu scene on pause and quit.
#include <gtest/gtest.h>

#include <filesystem>

#include "core/PlayerDataManager.h"
#include "core/SerializationManager.h"
#include "engine/core/Debug.h"
#include "engine/core/Scene.h"
#include "engine/storage/Application.h"
#include "engine/storage/Files.h"
#include "engine/storage/PlayerPrefs.h"
#include "support/MenuFixture.h"

namespace {

namespace fs = std::filesystem;
using game::PlayerData;
using game::PlayerDataManager;
using game::SerializationManager;
using test::MenuTest;

// Each value that the new-profile test also checks differs here from the starting one, so a field
// dropped by a save or load comes back visibly wrong. The values also pass the load-time repairs
// untouched: health and maximum are above zero, the level is at least 1, blitz and XP are not
// negative. Keep both properties when changing a value.
PlayerData Distinct() {
    PlayerData p;
    p.playerName = "Ayla";
    p.playerCash = -250;
    p.playerBlitz = 37;
    p.playerXP = 1234;
    p.playerHealth = 42;
    p.maxHealth = 90;
    p.playerLevel = 4;
    p.playerOrderRecieveCount = 6;
    p.playerRewardGivenState = 2;
    p.selectedQualitySettings = 3;
    p.selectedLanguage = 1;
    // -1 is the latched state of the spending total, so the file has to carry a negative number
    // here unchanged.
    p.playerTotalSpending = -1;
    p.qualityPnlDisplayed = true;
    p.initialLocalizationSet = false;
    p.playerPosition = {1.5f, -2.0f, 30.25f};
    p.playerRotation = {0.0f, 0.7071068f, 0.0f, 0.7071068f};
    p.utcforwelcomebackreward = "638400000000000000";
    return p;
}

// Compares each field on its own, so a failure names the field, and EXPECT goes on to the next one
// after a mismatch. A field added to PlayerData has to be added here and in Distinct(), or its
// loss on disk goes unnoticed.
void ExpectSameProfile(const PlayerData& a, const PlayerData& b) {
    EXPECT_EQ(a.playerName, b.playerName);
    EXPECT_EQ(a.playerCash, b.playerCash);
    EXPECT_EQ(a.playerBlitz, b.playerBlitz);
    EXPECT_EQ(a.playerXP, b.playerXP);
    EXPECT_EQ(a.playerHealth, b.playerHealth);
    EXPECT_EQ(a.maxHealth, b.maxHealth);
    EXPECT_EQ(a.playerLevel, b.playerLevel);
    EXPECT_EQ(a.playerOrderRecieveCount, b.playerOrderRecieveCount);
    EXPECT_EQ(a.playerRewardGivenState, b.playerRewardGivenState);
    EXPECT_EQ(a.selectedQualitySettings, b.selectedQualitySettings);
    EXPECT_EQ(a.selectedLanguage, b.selectedLanguage);
    EXPECT_EQ(a.playerTotalSpending, b.playerTotalSpending);
    EXPECT_EQ(a.qualityPnlDisplayed, b.qualityPnlDisplayed);
    EXPECT_EQ(a.initialLocalizationSet, b.initialLocalizationSet);
    // Exact comparison on purpose: the file has to give back the very same float, with no rounding
    // on the way.
    EXPECT_EQ(a.playerPosition.x, b.playerPosition.x);
    EXPECT_EQ(a.playerPosition.y, b.playerPosition.y);
    EXPECT_EQ(a.playerPosition.z, b.playerPosition.z);
    EXPECT_EQ(a.playerRotation.x, b.playerRotation.x);
    EXPECT_EQ(a.playerRotation.y, b.playerRotation.y);
    EXPECT_EQ(a.playerRotation.z, b.playerRotation.z);
    EXPECT_EQ(a.playerRotation.w, b.playerRotation.w);
    EXPECT_EQ(a.utcforwelcomebackreward, b.utcforwelcomebackreward);
}

// The manager is created but nothing is loaded, so each test first arranges the files and
// preferences it wants and then calls LoadPlayerData() itself.
class ProfileFileTest : public test::EngineTest {
protected:
    void SetUp() override {
        // Has to come before the engine's own set-up, so that the temporary directory is there
        // before any engine code runs.
        data = std::make_unique<testsupport::TempDataDir>();
        EngineTest::SetUp();
        manager = engine::GameObject::Create("PlayerDataManager")->AddComponent<PlayerDataManager>();
    }
    void TearDown() override {
        // Reverse order of SetUp: the engine stops first, and whatever it still writes while
        // stopping finds its directory in place.
        EngineTest::TearDown();
        data.reset();
    }
    fs::path current() const { return SerializationManager::CurrentPath("Player"); }
    fs::path older() const { return SerializationManager::OlderPath("Player"); }

    // Held by pointer so that TearDown can pick the moment it ends; a plain member would be made
    // and destroyed together with the test object.
    std::unique_ptr<testsupport::TempDataDir> data;
    PlayerDataManager* manager = nullptr;
};

// With no file in either location the load falls back to the starting values and still counts as a
// finished load, which is what later allows saving.
TEST_F(ProfileFileTest, ANewProfileHoldsTheStartingValues) {
    manager->LoadPlayerData();
    const PlayerData& p = manager->playerData;
    EXPECT_TRUE(manager->isDataInitialized);
    EXPECT_EQ(p.playerName, "Enter Name");
    EXPECT_EQ(p.playerCash, 7200);
    EXPECT_EQ(p.playerBlitz, 100);
    EXPECT_EQ(p.playerXP, 0);
    EXPECT_EQ(p.playerHealth, 100);
    EXPECT_EQ(p.maxHealth, 100);
    EXPECT_EQ(p.playerLevel, 1);
    EXPECT_EQ(p.playerRewardGivenState, 1);
    EXPECT_EQ(p.selectedQualitySettings, 0);
    EXPECT_EQ(p.playerTotalSpending, 0);
    EXPECT_FALSE(p.qualityPnlDisplayed);
    EXPECT_TRUE(p.initialLocalizationSet);
    EXPECT_EQ(p.playerRotation.w, 1.0f);
    EXPECT_FALSE(p.utcforwelcomebackreward.has_value());
}

TEST_F(ProfileFileTest, TheCurrentFileComesFirstThenTheOlderOne) {
    PlayerData atOlder = Distinct();
    atOlder.playerCash = 111;
    // Written with the serializer directly, because SerializationManager::Save() is the way to the
    // current location, not the older one.
    ASSERT_TRUE(engine::Files::WriteAtomic(older(), engine::nrbf::Serialize(atOlder)));

    manager->LoadPlayerData();
    EXPECT_EQ(manager->playerData.playerCash, 111);

    PlayerData atCurrent = Distinct();
    atCurrent.playerCash = 222;
    ASSERT_TRUE(SerializationManager::Save(atCurrent, "Player"));
    // Both locations now have a profile. 222 has to win; looking in the older place first would
    // give 111 again.
    manager->LoadPlayerData();
    EXPECT_EQ(manager->playerData.playerCash, 222);
}

TEST_F(ProfileFileTest, AProfileFromTheOlderLocationIsSavedToTheCurrentOne) {
    ASSERT_TRUE(engine::Files::WriteAtomic(older(), engine::nrbf::Serialize(Distinct())));
    // Without this check the later one could pass on a file that was there before the save.
    ASSERT_FALSE(fs::exists(current()));
    manager->LoadPlayerData();
    manager->SavePlayerData();
    EXPECT_TRUE(fs::exists(current()));
    EXPECT_TRUE(fs::exists(older()));  // left where it was
    auto back = SerializationManager::LoadFile<PlayerData>("Player");
    ASSERT_TRUE(back);
    ExpectSameProfile(*back, Distinct());
}

TEST_F(ProfileFileTest, ASaveIsReadBackFieldForField) {
    // Marks the one-time health repair as done, so that it takes no part in the round trip.
    engine::PlayerPrefs::SetInt("HealthSystemInitialized", 1);
    // The second round starts with the first round's file on disk, so its save also has to replace
    // a stored reference with none.
    for (bool withReference : {true, false}) {
        SCOPED_TRACE(withReference ? "with a welcome-back reference" : "without one");
        PlayerData p = Distinct();
        // An absent reference must come back absent. An empty string would be a different value,
        // since the optionals are compared as they are.
        if (!withReference) p.utcforwelcomebackreward.reset();
        // Loading comes first because a manager that has not loaded saves nothing, and the file
        // would then stay as it was.
        manager->LoadPlayerData();
        manager->playerData = p;
        manager->SavePlayerData();
        // Wipes the values in memory, so what is compared below can only have come from the file.
        manager->playerData = PlayerData{};
        manager->LoadPlayerData();
        ExpectSameProfile(manager->playerData, p);
    }
}

// A save before the load would put starting values over the profile a player already has, so it
// has to do nothing at all, even after a field was changed.
TEST_F(ProfileFileTest, NothingIsSavedBeforeTheProfileWasLoaded) {
    manager->playerData.playerCash = 5;
    manager->SavePlayerData();
    EXPECT_FALSE(fs::exists(current()));
}

// Writes each proper prefix of a valid file, from 0 bytes to one byte short, and expects an error
// in the log and a new profile. The fs::remove at the end returns true only if the file existed,
// so it also proves that the damaged file was set aside.
TEST_F(ProfileFileTest, AFileCutShortAnywhereGivesANewProfile) {
    engine::PlayerPrefs::SetInt("HealthSystemInitialized", 1);
    const auto bytes = engine::nrbf::Serialize(Distinct());
    // With an empty result the loop below would not run once and the test would pass without
    // testing anything.
    ASSERT_GT(bytes.size(), 100u);
    // create_directories returns true only when it created something, so this also fails if the
    // folder is there already.
    ASSERT_TRUE(fs::create_directories(SerializationManager::CurrentFolder()));
    for (size_t cut = 0; cut < bytes.size(); ++cut) {
        ASSERT_TRUE(engine::Files::WriteAtomic(current(), std::span(bytes.data(), cut)));
        // A fresh capture for each cut, so that the error logged for an earlier length cannot
        // satisfy the check for this one.
        engine::LogCapture log;
        manager->LoadPlayerData();
        ASSERT_TRUE(log.Contains(engine::LogType::Error, "Failed to load Data")) << "cut at " << cut;
        ASSERT_EQ(manager->playerData.playerCash, 7200) << "cut at " << cut;
        ASSERT_EQ(manager->playerData.playerName, "Enter Name") << "cut at " << cut;
        // Kept aside, never lost; cleared so the next cut gets the same name.
        ASSERT_TRUE(fs::remove(current().string() + ".corrupt-1")) << "cut at " << cut;
    }
}

// One row holds the values as saved, then the values wanted after the load.
struct RepairCase {
    const char* name;
    int health, maxHealth, level, blitz, xp;
    // Sets the preference beforehand. The health rules are then skipped, so 0 of 0 stays 0 of 0,
    // while level, blitz and XP are still repaired.
    bool healthAlreadyRepaired;
    int wantHealth, wantMax, wantLevel, wantBlitz, wantXp;
};

class ProfileRepair : public ProfileFileTest, public testing::WithParamInterface<RepairCase> {};

TEST_P(ProfileRepair, ALoadedProfileIsRepaired) {
    const RepairCase& c = GetParam();
    if (c.healthAlreadyRepaired) engine::PlayerPrefs::SetInt("HealthSystemInitialized", 1);
    PlayerData p;
    p.playerHealth = c.health;
    p.maxHealth = c.maxHealth;
    p.playerLevel = c.level;
    p.playerBlitz = c.blitz;
    p.playerXP = c.xp;
    // Saved past the manager, which has not loaded yet and would refuse to write.
    ASSERT_TRUE(SerializationManager::Save(p, "Player"));
    manager->LoadPlayerData();
    const PlayerData& got = manager->playerData;
    EXPECT_EQ(got.playerHealth, c.wantHealth);
    EXPECT_EQ(got.maxHealth, c.wantMax);
    EXPECT_EQ(got.playerLevel, c.wantLevel);
    EXPECT_EQ(got.playerBlitz, c.wantBlitz);
    EXPECT_EQ(got.playerXP, c.wantXp);
    // Holds for the sound row too: the preference records that the repair has run, not that it
    // changed something.
    EXPECT_EQ(engine::PlayerPrefs::GetInt("HealthSystemInitialized", 0), 1);
}

// One bad health value resets both: 40 with a maximum of 0 becomes 100 of 100, and so does -5 of
// 100. A level below 1 becomes 1, negative XP becomes 0, and negative blitz goes back to the
// starting 100, although a blitz of 0 is left alone.
INSTANTIATE_TEST_SUITE_P(
    Rules, ProfileRepair,
    testing::Values(RepairCase{"sound", 55, 100, 3, 10, 900, false, 55, 100, 3, 10, 900},
                    RepairCase{"noHealth", 0, 100, 1, 0, 0, false, 100, 100, 1, 0, 0},
                    RepairCase{"noMaximum", 40, 0, 1, 0, 0, false, 100, 100, 1, 0, 0},
                    RepairCase{"negativeHealth", -5, 100, 1, 0, 0, false, 100, 100, 1, 0, 0},
                    RepairCase{"noHealthAfterTheRepairRan", 0, 0, 1, 0, 0, true, 0, 0, 1, 0, 0},
                    RepairCase{"levelZero", 50, 100, 0, 5, 5, true, 50, 100, 1, 5, 5},
                    RepairCase{"negativeLevel", 50, 100, -4, 5, 5, true, 50, 100, 1, 5, 5},
                    RepairCase{"negativeBlitz", 50, 100, 2, -3, 5, true, 50, 100, 2, 100, 5},
                    RepairCase{"negativeXP", 50, 100, 2, 5, -1, true, 50, 100, 2, 5, 0}),
    [](const testing::TestParamInfo<RepairCase>& info) { return std::string(info.param.name); });

TEST_F(ProfileFileTest, TheHealthRepairIsRecordedOnDiskAtOnce) {
    manager->LoadPlayerData();
    // Read from the file, since GetInt could answer from memory without anything having been
    // written. If the record were lost, the repair would run again at the next start and lift a
    // health of 0 to 100.
    const auto prefs = engine::Files::ReadAll(engine::PlayerPrefs::FilePath());
    ASSERT_TRUE(prefs);
    EXPECT_NE(prefs->find("HealthSystemInitialized"), std::string::npos);
}

TEST_F(ProfileFileTest, ASecondManagerDestroysItself) {
    auto* second = engine::GameObject::Create("PlayerDataManager")->AddComponent<PlayerDataManager>();
    // The surplus manager goes away while the frame runs, so its pointer must not be used after
    // this.
    Step();
    EXPECT_EQ(PlayerDataManager::instance, manager);
    EXPECT_EQ(engine::FindObjectsOfType<PlayerDataManager>(true).size(), 1u);
    (void)second;
}

// The menu scene saves the profile itself on going to the background and on quitting;
// the game world leaves it to its saving actions.
class ProfileSavesTest : public MenuTest {};

TEST_F(ProfileSavesTest, TheMenuSavesOnPauseAndOnQuit) {
    EnterMenu();
    const fs::path file = game::SerializationManager::CurrentPath("Player");
    // Entering the menu must not have saved yet, or the check after the pause would prove nothing.
    ASSERT_FALSE(fs::exists(file));
    profile().playerCash = 1234;
    engine->SetApplicationPaused(true);
    ASSERT_TRUE(fs::exists(file));
    EXPECT_EQ(SerializationManager::LoadFile<PlayerData>("Player")->playerCash, 1234);

    engine->SetApplicationPaused(false);
    profile().playerCash = 4321;
    EXPECT_EQ(SerializationManager::LoadFile<PlayerData>("Player")->playerCash, 1234);  // resuming writes nothing
    // The file still holds 1234 from the pause, so 4321 can only have been written by the quit.
    engine->Quit();
    EXPECT_EQ(SerializationManager::LoadFile<PlayerData>("Player")->playerCash, 4321);
}

TEST_F(ProfileSavesTest, TheGameWorldDoesNotSaveTheProfileByItself) {
    // An empty scene is enough: what matters is that the menu scene, which does the saving, is no
    // longer the active one.
    engine::SceneManager::RegisterScene(1, "GameWorld", [](engine::Scene&) {});
    EnterMenu();
    engine::SceneManager::LoadScene(1);
    Step();
    // Pausing while still in the menu would write the file, so the change of scene has to be
    // certain first.
    ASSERT_EQ(engine::SceneManager::GetActiveScene().buildIndex(), 1);
    ASSERT_NE(PlayerDataManager::instance, nullptr);  // it came along
    engine->SetApplicationPaused(true);
    engine->Quit();
    EXPECT_FALSE(fs::exists(game::SerializationManager::CurrentPath("Player")));
}

}  // namespace
