// Damaged and unwritable save files in the real game world: the game goes on with
// defaults, keeps the damaged file beside a log line naming it, and the notice tells
// the truth about every save.
#include <gtest/gtest.h>

#include <filesystem>
#include <ostream>
#include <string>
#include <vector>

#include "core/ItemsSavingManager.h"
#include "core/LocalizationManager.h"
#include "core/PlayerDataManager.h"
#include "engine/core/Debug.h"
#include "engine/ui/Graphic.h"
#include "hud/UIController.h"
#include "interaction/Playervehiclemanager.h"
#include "staff/EmployeeManager.h"
#include "support/SaveDamage.h"
#include "support/TempDir.h"
#include "tests/gamectl/GameWorldFixture.h"
#include "warehouse/ParcelCollectionManager.h"
#include "warehouse/WarehouseManager.h"

namespace test {
namespace {

namespace fs = std::filesystem;
using game::SerializationManager;
using testsupport::ReadFile;
using testsupport::SaveDamage;

constexpr const char* kTable = "KEY\tEnglish\tFrench\nHELLO\tHello\tBonjour\n";

class SaveFilesTest : public GameWorldTest {
protected:
    // Presses the HUD's save button and waits for its notice to end; returns every
    // text the HUD showed on the way.
    std::vector<std::string> SaveFromTheHud() {
        std::vector<std::string> shown;
        auto h = gc().savingNoticeChanged.Add([&](bool visible, const std::string&, game::GameController::SavingMsgType) {
            if (visible) shown.push_back(game::UIController::instance->savingNotificationText->text());
        });
        game::UIController::instance->SaveGameData();
        EXPECT_TRUE(RunUntil(600, [this] { return !gc().isSavingData; }));
        gc().savingNoticeChanged.Remove(h);
        return shown;
    }

    // The file as the game wrote it, read back strictly: every member matches.
    template <class T>
    static bool ReadsWhole(const std::string& record) {
        const std::string bytes = ReadFile(SerializationManager::CurrentPath(record));
        return engine::nrbf::Deserialize<T>(
                   std::span(reinterpret_cast<const std::uint8_t*>(bytes.data()), bytes.size()))
            .has_value();
    }
};

// --- a write that cannot happen ------------------------------------------------

class BlockedWrite : public SaveFilesTest, public testing::WithParamInterface<const char*> {};

TEST_P(BlockedWrite, GivesProgressNotSavedAndNeverClaimsSuccess) {
    const std::string record = GetParam();
    EnterMenuAndDismissNoInternet();
    ASSERT_TRUE(EnterGameWorld());
    // A folder in the file's place: no write goes through, whoever runs the game.
    const std::string path = SerializationManager::CurrentPath(record);
    fs::remove(path);
    ASSERT_TRUE(fs::create_directories(path));

    engine::LogCapture log;
    EXPECT_EQ(SaveFromTheHud(), (std::vector<std::string>{"Saving Progress!", "Progress Not Saved!"}));
    EXPECT_TRUE(log.Contains(engine::LogType::Error, "Cannot write " + path));

    // Going to the background writes everything at once and says so in the log only.
    gc().OnApplicationPause(true);
    EXPECT_TRUE(log.Contains(engine::LogType::Error, "Progress not saved on leaving"));

    // Once the way is clear again the next save goes through.
    fs::remove(path);
    EXPECT_EQ(SaveFromTheHud(), (std::vector<std::string>{"Saving Progress!", "Progress Saved!"}));
    EXPECT_TRUE(fs::is_regular_file(path));
}

INSTANTIATE_TEST_SUITE_P(Records, BlockedWrite, testing::Values("Player", "_gameData", "PurchasedItems", "_WarehouseData",
                                                                  "_ParcelCollectionData", "VehiclesData", "EmployeesData"),
                         [](const testing::TestParamInfo<const char*>& info) {
                             return std::string(info.param[0] == '_' ? info.param + 1 : info.param);
                         });

// --- damaged records at start-up -------------------------------------------------

enum class Record { Player, GameData, PurchasedItems, Localization, Warehouse, Collection, Vehicles, Employees };

struct DamageCase {
    Record record;
    SaveDamage damage;
};

const char* RecordName(Record r);
void PrintTo(const DamageCase& c, std::ostream* os) {
    *os << RecordName(c.record) << " " << testsupport::SaveDamageName(c.damage);
}

const char* RecordName(Record r) {
    switch (r) {
        case Record::Player: return "Player";
        case Record::GameData: return "_gameData";
        case Record::PurchasedItems: return "PurchasedItems";
        case Record::Localization: return "Localization";
        case Record::Warehouse: return "_WarehouseData";
        case Record::Vehicles: return "VehiclesData";
        case Record::Employees: return "EmployeesData";
        case Record::Collection: return "_ParcelCollectionData";
    }
    return "?";
}

// The member MemberName damages, as "Class.member" in the log.
const char* FlippedMember(Record r) {
    switch (r) {
        case Record::Player: return "playerCash";
        case Record::GameData: return "bankName";
        case Record::PurchasedItems: return "itemCount";
        case Record::Localization: return nullptr;  // a single string has no members
        case Record::Warehouse: return "allTimeValidSubmission";
        case Record::Vehicles: return "spawnPointIndex";
        case Record::Employees: return "workPointIndex";
        case Record::Collection: return "isPurchased";
    }
    return nullptr;
}
const char* RecordClass(Record r) {
    switch (r) {
        case Record::Player: return "PlayerData";
        case Record::GameData: return "GameData";
        case Record::PurchasedItems: return "ItemSavingProps";
        case Record::Localization: return "";
        case Record::Warehouse: return "WarehouseSavableData";
        case Record::Vehicles: return "VehicleSaveableData";
        case Record::Employees: return "EmployeeSavableData";
        case Record::Collection: return "ParcelCollectionSavableData";
    }
    return "";
}

class DamagedRecord : public SaveFilesTest, public testing::WithParamInterface<DamageCase> {
protected:
    // A good file with values other than the defaults, written before the game starts.
    static std::string WriteGoodFile(Record r) {
        bool ok = false;
        switch (r) {
            case Record::Player: {
                game::PlayerData p;
                p.playerCash = 4321;
                p.playerXP = 55;
                ok = SerializationManager::Save(p, "Player");
                break;
            }
            case Record::GameData: {
                game::GameData g;
                g.currentDay = 7;
                g.bankName = "ACME";
                ok = SerializationManager::Save(g, "_gameData");
                break;
            }
            case Record::PurchasedItems: {
                game::PurchasedItemsData items;
                for (int id : {801, 802}) {
                    auto item = std::make_shared<game::ItemSavingProps>();
                    item->subCatId = kTestSubCat;
                    item->itemId = id;  // not in the catalogue: kept in the list, not recreated
                    item->itemCount = 5;
                    items.savedItems.push_back(item);
                }
                ok = SerializationManager::Save(items, "PurchasedItems");
                break;
            }
            case Record::Localization:
                ok = SerializationManager::Save(std::string(kTable), "Localization");
                break;
            case Record::Warehouse: {
                game::WarehouseSavableData w;
                w.allTimeValidSubmission = 12;
                w.streak = 3;
                ok = SerializationManager::Save(w, "_WarehouseData");
                break;
            }
            case Record::Vehicles: {
                game::VehiclesSaveableData v;
                // An owned board at its spot, and one whose spot this world lacks.
                v.savedVehicles = {{1, 0}, {1, 7}};
                ok = SerializationManager::Save(v, "VehiclesData");
                break;
            }
            case Record::Employees: {
                // A cleaner with 200 s of duty left on the second cleaners' workplace.
                game::EmplayeesSaveData staff;
                staff.savedEmployees.push_back(std::make_shared<game::EmployeeSavableData>(
                    game::EmployeeSavableData{6, 0, 1, 1, 200.0f, 5, false}));
                ok = SerializationManager::Save(staff, "EmployeesData");
                break;
            }
            case Record::Collection: {
                game::ParcelCollectionSavableData c;
                c.isPurchased = true;
                c.isDoorOpen = true;
                ok = SerializationManager::Save(c, "_ParcelCollectionData");
                break;
            }
        }
        EXPECT_TRUE(ok);
        return ReadFile(SerializationManager::CurrentPath(RecordName(r)));
    }

    // What the game holds of the record after start-up: the defaults, or with a flipped
    // member name only that member at its default.
    void ExpectLoaded(Record r, bool onlyMemberLost) {
        switch (r) {
            case Record::Player:
                EXPECT_EQ(profile().playerCash, 7200);
                EXPECT_EQ(profile().playerXP, onlyMemberLost ? 55 : 0);
                break;
            case Record::GameData:
                EXPECT_EQ(gc().gameData.bankName, "WAREHOUSE");
                EXPECT_EQ(gc().gameData.currentDay, onlyMemberLost ? 7 : 1);
                break;
            case Record::PurchasedItems: {
                const auto& items = game::ItemsSavingManager::instance->saveData.savedItems;
                ASSERT_EQ(items.size(), onlyMemberLost ? 2u : 0u);
                for (const auto& item : items) EXPECT_EQ(item->itemCount, 0);
                break;
            }
            case Record::Localization:
                break;  // nothing reads it back
            case Record::Warehouse: {
                const auto& w = game::WarehouseManager::instance->warehouseSaveableData;
                EXPECT_EQ(w.allTimeValidSubmission, 0);
                EXPECT_EQ(w.streak, onlyMemberLost ? 3 : 0);
                EXPECT_FALSE(w.isWarehousePurchased);
                break;
            }
            case Record::Vehicles: {
                const auto& v = game::Playervehiclemanager::Instance->saveData.savedVehicles;
                ASSERT_EQ(v.size(), onlyMemberLost ? 2u : 0u);
                for (const auto& entry : v) EXPECT_EQ(entry.spawnPointIndex, 0);
                EXPECT_EQ(game::Playervehiclemanager::Instance->spawnedVehciles.size(), onlyMemberLost ? 2u : 0u);
                break;
            }
            case Record::Employees: {
                // Without its workplace the record names the first one; its duty is kept.
                const auto& staff = game::EmployeeManager::Instance->saveData.savedEmployees;
                ASSERT_EQ(staff.size(), onlyMemberLost ? 1u : 0u);
                for (const auto& member : staff) {
                    EXPECT_EQ(member->workPointIndex, 0);
                    EXPECT_GT(member->remDutyTime, 150.0f);
                }
                EXPECT_EQ(game::EmployeeManager::Instance->spawnedEmployees.size(), onlyMemberLost ? 1u : 0u);
                break;
            }
            case Record::Collection: {
                const auto& c = game::ParcelCollectionManager::instance->businessSaveableData;
                EXPECT_FALSE(c.isPurchased);
                EXPECT_EQ(c.isDoorOpen, onlyMemberLost);
                break;
            }
        }
    }

    bool NextSaveWritesAFreshFile(Record r) {
        if (r == Record::Localization) {
            // Its next write is that of the next translation table downloaded.
            game::LocalizationManager::instance->SortLanguagesData(kTable, false);
            return ReadsWhole<std::string>("Localization");
        }
        EXPECT_EQ(SaveFromTheHud(), (std::vector<std::string>{"Saving Progress!", "Progress Saved!"}));
        switch (r) {
            case Record::Player: return ReadsWhole<game::PlayerData>("Player");
            case Record::GameData: return ReadsWhole<game::GameData>("_gameData");
            case Record::PurchasedItems: return ReadsWhole<game::PurchasedItemsData>("PurchasedItems");
            case Record::Warehouse: return ReadsWhole<game::WarehouseSavableData>("_WarehouseData");
            case Record::Vehicles: return ReadsWhole<game::VehiclesSaveableData>("VehiclesData");
            case Record::Employees: return ReadsWhole<game::EmplayeesSaveData>("EmployeesData");
            case Record::Collection: return ReadsWhole<game::ParcelCollectionSavableData>("_ParcelCollectionData");
            case Record::Localization: break;
        }
        return false;
    }
};

TEST_P(DamagedRecord, GameGoesOnTheFileIsKeptAsideAndTheNextSaveIsWhole) {
    const auto [record, damage] = GetParam();
    const std::string path = SerializationManager::CurrentPath(RecordName(record));
    const std::string kept = path + ".corrupt-1";
    const std::string damaged = testsupport::Damaged(WriteGoodFile(record), damage,
                                                     damage == SaveDamage::MemberName ? FlippedMember(record) : "");
    testsupport::WriteFile(path, damaged);

    engine::LogCapture log;
    EnterMenuAndDismissNoInternet();
    ASSERT_TRUE(EnterGameWorld());
    const bool memberOnly = damage == SaveDamage::MemberName;
    ExpectLoaded(record, memberOnly);

    if (memberOnly) {
        const std::string member = std::string(RecordClass(record)) + "." + FlippedMember(record);
        const std::string flipped = std::string(RecordClass(record)) + "." + testsupport::FlippedName(FlippedMember(record));
        EXPECT_TRUE(log.Contains(engine::LogType::Warning, "Save file " + path + " does not match its record"));
        EXPECT_TRUE(log.Contains(engine::LogType::Warning, "not in the file, left at defaults: " + member));
        EXPECT_TRUE(log.Contains(engine::LogType::Warning, "not known, ignored: " + flipped));
        EXPECT_TRUE(log.Contains(engine::LogType::Warning, "the file as found is kept as " + kept));
    } else {
        EXPECT_TRUE(log.Contains(engine::LogType::Error, "Failed to load Data: " + path + " is damaged ("));
        EXPECT_TRUE(log.Contains(engine::LogType::Error, "kept it as " + kept));
    }
    EXPECT_EQ(ReadFile(kept), damaged);

    EXPECT_TRUE(NextSaveWritesAFreshFile(record));
    EXPECT_EQ(ReadFile(kept), damaged);
    EXPECT_FALSE(fs::exists(path + ".corrupt-2"));
}

std::vector<DamageCase> AllDamageCases() {
    std::vector<DamageCase> cases;
    for (Record r : {Record::Player, Record::GameData, Record::PurchasedItems, Record::Localization, Record::Warehouse,
                      Record::Collection, Record::Vehicles, Record::Employees})
        for (SaveDamage d : {SaveDamage::Cut, SaveDamage::BitFlip, SaveDamage::Garbage, SaveDamage::MemberName})
            if (d != SaveDamage::MemberName || FlippedMember(r)) cases.push_back({r, d});
    return cases;
}

INSTANTIATE_TEST_SUITE_P(RecordsByDamage, DamagedRecord, testing::ValuesIn(AllDamageCases()),
                         [](const testing::TestParamInfo<DamageCase>& info) {
                             const char* name = RecordName(info.param.record);
                             return std::string(name[0] == '_' ? name + 1 : name) + "_" +
                                    testsupport::SaveDamageName(info.param.damage);
                         });

TEST_F(SaveFilesTest, StartUpClearsAwayWhatInterruptedWritesLeft) {
    ASSERT_TRUE(SerializationManager::Save(game::GameData{}, "_gameData"));
    const fs::path folder = SerializationManager::CurrentFolder();
    const fs::path stray = folder / testsupport::StrayTempName("Player.meta", testsupport::DeadPid(), 2);
    testsupport::WriteFile(stray, "half a profile");
    EnterMenuAndDismissNoInternet();
    EXPECT_FALSE(fs::exists(stray));
    EXPECT_TRUE(fs::exists(folder / "_gameData.meta"));
}

}  // namespace
}  // namespace test
