#include <gtest/gtest.h>

#include <set>
#include <string>

#include "engine/core/Debug.h"
#include "engine/core/Engine.h"
#include "engine/physics/Collider.h"
#include "engine/physics/Rigidbody.h"
#include "tests/support/CaseName.h"
#include "tests/support/TutorialLessons.h"
#include "tests/tools/ToolsFixture.h"
#include "tutorial/GameTutorialManager.h"
#include "warehouse/WarehouseManager.h"
#include "warehouse/WarehouseTrash.h"

namespace test {
namespace {

using game::BankDustBinTrash;
using game::BankMopTrash;
using game::BankTrashManager;
using game::TrashTriggers;

class TrashTest : public ToolsTest {
protected:
    BankTrashManager& spawner() { return *BankTrashManager::instance; }
    engine::GameObject& Container(bool dust) {
        auto& props = warehouse().warehouseProperties;
        return *(dust ? props.warehouseDustContainer : props.warehouseTrashContainer).Get();
    }
    // The warehouse's own cleanable number `index` (from 0) of its kind.
    engine::GameObject& Piece(bool dust, int index) { return Container(dust).transform().GetChild(index)->gameObject(); }
    // Bought, and the player inside: the progress line follows the cleaning.
    void BoughtAndInside() {
        warehouse().warehouseSaveableData.isWarehousePurchased = true;
        warehouse().UpdateAroundWarehouseTrigger(true);
    }
    std::string ProgressLine() {
        engine::GameObject* box = hud().gameProgressContainer.Get();
        if (!box->activeSelf()) return "";
        return box->transform().GetChild(0)->gameObject().GetComponent<engine::Text>()->text();
    }
    static bool Logged(const engine::LogCapture& log, const std::string& subTask) {
        return log.Contains("_subTaskId : " + subTask + " ");
    }
};

TEST_F(TrashTest, TheWarehouseHoldsThreeTrashObjectsAndThreeStainsToClear) {
    EXPECT_EQ(warehouse().totalDustBinTrash, 3);
    EXPECT_EQ(warehouse().totalMopTrash, 3);
    for (int i = 0; i < 3; ++i) {
        EXPECT_EQ(Piece(false, i).GetComponent<BankDustBinTrash>()->trashId, i + 1);
        EXPECT_EQ(Piece(true, i).GetComponent<BankMopTrash>()->mopTrashId, i + 1);
        EXPECT_TRUE(Piece(false, i).activeSelf());
    }
}

// ---- hover and tap ------------------------------------------------------------------

enum class Hands { Item, None, Right, Other };

struct HoverCase {
    bool dust;
    Hands hands;
    const char* caption;  // nullptr: nothing changes
};

class TrashHoverTest : public TrashTest, public testing::WithParamInterface<HoverCase> {
protected:
    void Hold(Hands h, bool dust) {
        if (h == Hands::Item) gc().currentPicketItem = engine::GameObject::Create("Held Parcel");
        if (h == Hands::Right) Take(dust ? "Brush" : "Dust Bin");
        if (h == Hands::Other) Take(dust ? "Hammer" : "Paint Brush");
    }
};

TEST_P(TrashHoverTest, TheCaptionFollowsTheToolInHand) {
    const HoverCase& c = GetParam();
    engine::Component* target = c.dust ? static_cast<engine::Component*>(&Ahead<BankMopTrash>("Stain"))
                                       : &Ahead<BankDustBinTrash>("Trash");
    Hold(c.hands, c.dust);
    Step();
    ASSERT_TRUE(Aimed(*target));
    EXPECT_EQ(CaptionShown(), c.caption != nullptr);
    EXPECT_EQ(Outlined(*target), c.caption != nullptr);
    if (c.caption) {
        EXPECT_EQ(Caption(), c.caption);
    }
    // The paint brush, the other tool of the trash, shows the button itself.
    if (c.hands != Hands::Other) {
        EXPECT_EQ(InteractShown(), c.hands == Hands::Right);
    }
}

constexpr HoverCase kHoverCases[] = {
    {false, Hands::Item, nullptr},
    {false, Hands::None, "Select Dustbin To Remove Trash!"},
    {false, Hands::Right, "Tap To Remove Trash!"},
    {false, Hands::Other, "Select Dust Bin to Remove Trash!"},
    {true, Hands::Item, nullptr},
    {true, Hands::None, "Select Mop To Remove Dust!"},
    {true, Hands::Right, "Tap To Remove Dust!"},
    {true, Hands::Other, "Select Mop To Remove Dust!"},
};

const char* HandsName(Hands h) {
    return h == Hands::Item ? "item" : h == Hands::None ? "no_tool" : h == Hands::Right ? "right_tool" : "other_tool";
}

INSTANTIATE_TEST_SUITE_P(Kinds, TrashHoverTest, testing::ValuesIn(kHoverCases), [](const auto& info) {
    return testsupport::CaseName(info.param.dust ? "stain" : "trash", HandsName(info.param.hands));
});

struct WrongToolCase {
    bool dust;
    const char* tool;  // nullptr: none
    const char* toast;
};

class TrashWrongToolTest : public TrashTest, public testing::WithParamInterface<WrongToolCase> {};

TEST_P(TrashWrongToolTest, ATapWithoutTheRightToolOnlyShowsTheToast) {
    const WrongToolCase& c = GetParam();
    BoughtAndInside();
    if (c.tool) Take(c.tool);
    engine::GameObject& piece = Piece(c.dust, 0);
    engine::LogCapture log;
    if (c.dust)
        piece.GetComponent<BankMopTrash>()->OnInteract();
    else
        piece.GetComponent<BankDustBinTrash>()->OnInteract();
    EXPECT_EQ(Toast(), c.toast);
    EXPECT_TRUE(piece.activeSelf());
    EXPECT_EQ(warehouse().removableTrashCount + warehouse().removableDustCount, 0);
    EXPECT_FALSE(log.Contains("_subTaskId : B1_"));
}

INSTANTIATE_TEST_SUITE_P(Kinds, TrashWrongToolTest,
                         testing::Values(WrongToolCase{false, nullptr, "Use Dustbin To Remove Trash Items!"},
                                         WrongToolCase{false, "Brush", "Use Dustbin To Remove Trash Items!"},
                                         WrongToolCase{true, nullptr, "Pick Mop to remove Stains"},
                                         WrongToolCase{true, "Hammer", "Pick Mop to Remove Stains"}),
                         [](const auto& info) {
                             return testsupport::CaseName(info.param.dust ? "stain" : "trash",
                                                          info.param.tool ? info.param.tool : "no tool");
                         });

TEST_F(TrashTest, HoveringWithTheRightToolReportsTheTutorialStepOnlyWhileItIsOpen) {
    auto& trash = Ahead<BankDustBinTrash>("Trash");
    Take("Dust Bin");
    engine::LogCapture log;
    Step();
    ASSERT_TRUE(Aimed(trash));
    EXPECT_FALSE(Logged(log, "B1_Trash_S2")) << "a returning player has done it";
    // The step still open: its area, task and sub-task not done.
    game::GameTutorialManager& tutorial = *game::GameTutorialManager::instance;
    testsupport::ReopenTutorialTask("Bank", "B1_TrashPick");
    ASSERT_FALSE(tutorial.IsAreaTutorialComplete("Bank", "B1_TrashPick", "B1_Trash_S2"));
    Step(2);
    int reports = 0;
    for (const auto& e : log.entries()) reports += e.message.find("_subTaskId : B1_Trash_S2 ") != std::string::npos;
    EXPECT_EQ(reports, 1) << "reported once, then complete";
    EXPECT_TRUE(tutorial.IsAreaTutorialComplete("Bank", "B1_TrashPick", "B1_Trash_S2"));
}

// ---- clearing and preparation -------------------------------------------------------

TEST_F(TrashTest, EachClearedObjectIsCountedOnceAndReportedWithItsId) {
    BoughtAndInside();
    Take("Dust Bin");
    auto* trash = Piece(false, 1).GetComponent<BankDustBinTrash>();
    engine::LogCapture log;
    trash->OnInteract();
    trash->OnInteract();  // still the aim's target until the next frame
    EXPECT_EQ(warehouse().removableTrashCount, 1);
    EXPECT_FALSE(trash->gameObject().activeSelf());
    EXPECT_FALSE(trash->gameObject().isDestroying());
    EXPECT_TRUE(Logged(log, "B1_Trash_S_2"));
    EXPECT_EQ(ProgressLine(), "Dispose of Trash in Dustbin (1/3)");
}

TEST_F(TrashTest, ClearingTheLastStainPreparesTheWarehouseAtOnce) {
    BoughtAndInside();
    EXPECT_EQ(ProgressLine(), "Dispose of Trash in Dustbin (0/3)");
    Take("Dust Bin");
    for (int i = 0; i < 3; ++i) Piece(false, i).GetComponent<BankDustBinTrash>()->OnInteract();
    EXPECT_EQ(warehouse().warehouseSaveableData.dustBinTrashCounter, 3);
    EXPECT_EQ(ProgressLine(), "Clean Dust with Mop (0/3)");
    Take("Brush");
    engine::LogCapture log;
    for (int i = 0; i < 2; ++i) Piece(true, i).GetComponent<BankMopTrash>()->OnInteract();
    EXPECT_EQ(ProgressLine(), "Clean Dust with Mop (2/3)");
    EXPECT_FALSE(warehouse().warehouseSaveableData.isWarehouseReady);
    Piece(true, 2).GetComponent<BankMopTrash>()->OnInteract();
    EXPECT_TRUE(Logged(log, "B1_Dust_S_3"));
    EXPECT_EQ(warehouse().warehouseSaveableData.mopTrashCounter, 3);
    EXPECT_TRUE(warehouse().warehouseSaveableData.isWarehouseReady);
    EXPECT_EQ(ProgressLine(), "");
}

// Part of the cleaning done, then a restart: as many pieces as were cleared stay cleared
// (the first ones of the container: the record keeps a count) and the count goes on.
TEST_F(TrashTest, APartialCleaningIsKeptAcrossARestart) {
    BoughtAndInside();
    Take("Dust Bin");
    Piece(false, 2).GetComponent<BankDustBinTrash>()->OnInteract();
    EXPECT_EQ(warehouse().warehouseSaveableData.dustBinTrashCounter, 1);
    gc().SaveData(false);
    ASSERT_TRUE(RunUntil(600, [this] { return !gc().isSavingData; }));
    const game::GameController* first = &gc();
    ASSERT_TRUE(EnterGameWorld());
    ASSERT_TRUE(RunUntil(1200, [&] { return game::GameController::instance != first && gc().gameStarted; }));
    Step(2);
    int shown = 0;
    for (const engine::Transform* piece : Container(false).transform().children()) {
        shown += piece->gameObject().activeSelf();
    }
    EXPECT_EQ(shown, 2);
    EXPECT_EQ(warehouse().removableTrashCount, 1);
    warehouse().UpdateAroundWarehouseTrigger(true);
    EXPECT_EQ(ProgressLine(), "Dispose of Trash in Dustbin (1/3)");
}

TEST_F(TrashTest, TakingTheDustBinInTheTutorialHighlightsTheTrashLeft) {
    Piece(false, 0).SetActive(false);
    game::WarehouseManager::instance->EnableTrashOutline();
    EXPECT_FALSE(Piece(false, 0).GetComponent<engine::Outline>()->enabled()) << "cleared already";
    EXPECT_TRUE(Piece(false, 1).GetComponent<engine::Outline>()->enabled());
    EXPECT_TRUE(Piece(false, 2).GetComponent<engine::Outline>()->enabled());
}

// ---- the spawner --------------------------------------------------------------------

class SpawnerTest : public TrashTest {
protected:
    int Occupied() {
        int n = 0;
        for (const auto& p : spawner().trashSpawnPoints) n += p.isOccupied ? 1 : 0;
        return n;
    }
    engine::GameObject* TrashOn(int point) {
        engine::Transform* t = spawner().trashSpawnPoints[point].spawnPoint.Get();
        return t->childCount() > 0 ? &t->GetChild(0)->gameObject() : nullptr;
    }
    int FirstHolding() {
        for (int i = 0; i < static_cast<int>(spawner().trashSpawnPoints.size()); ++i)
            if (TrashOn(i)) return i;
        return -1;
    }
};

TEST_F(SpawnerTest, MoreTrashThanFreePointsFillsEachFreePointOnceAndLogsTheRest) {
    ASSERT_EQ(spawner().trashSpawnPoints.size(), 6u);
    spawner().MarkPointOccupied(0);
    spawner().MarkPointOccupied(3);
    engine::LogCapture log;
    spawner().SpawnTrash(10);
    EXPECT_TRUE(log.Contains(std::string(BankTrashManager::kMissingText) + "6"));
    EXPECT_EQ(warehouse().ActiveTrashInWarehouse.size(), 4u);
    EXPECT_EQ(TrashOn(0), nullptr);
    EXPECT_EQ(TrashOn(3), nullptr);
    for (int i : {1, 2, 4, 5}) {
        engine::GameObject* trash = TrashOn(i);
        ASSERT_NE(trash, nullptr) << i;
        EXPECT_EQ(trash->transform().parent()->childCount(), 1) << "one per point";
        EXPECT_EQ(trash->GetComponent<TrashTriggers>()->assignedSpawnIndex, i);
        EXPECT_EQ(trash->GetComponent<TrashTriggers>()->manager.Get(), &spawner());
    }
    // The two marks without trash heal at the cleaner's query.
    EXPECT_EQ(spawner().GetAllAvailableSpawnPoints().size(), 4u);
    EXPECT_EQ(Occupied(), 4);
}

TEST_F(SpawnerTest, NoFreePointOrNothingAskedSpawnsNothing) {
    engine::LogCapture log;
    spawner().SpawnTrash(0);
    spawner().SpawnTrash(-2);
    EXPECT_TRUE(log.entries().empty());
    for (int i = 0; i < 6; ++i) spawner().MarkPointOccupied(i);
    spawner().SpawnTrash(3);
    EXPECT_TRUE(log.Contains(BankTrashManager::kNoPointsText));
    EXPECT_TRUE(warehouse().ActiveTrashInWarehouse.empty());
}

TEST_F(SpawnerTest, TheCleanerRemovesTrashFromAPointItsQueryNamed) {
    spawner().SpawnTrash(2);
    const auto points = spawner().GetAllAvailableSpawnPoints();
    ASSERT_EQ(points.size(), 2u);
    engine::GameObject& trash = points[0]->GetChild(0)->gameObject();
    trash.GetComponent<TrashTriggers>()->DestroyTrash();
    Step();
    EXPECT_EQ(spawner().GetAllAvailableSpawnPoints().size(), 1u);
    EXPECT_EQ(warehouse().ActiveTrashInWarehouse.size(), 1u);
    EXPECT_EQ(Occupied(), 1);
}

TEST_F(SpawnerTest, SpawnedTrashClearedWithTheDustBinFreesItsPoint) {
    spawner().SpawnTrash(1);
    const int point = FirstHolding();
    ASSERT_GE(point, 0);
    Take("Dust Bin");
    TrashOn(point)->GetComponent<BankDustBinTrash>()->OnInteract();
    Step();
    EXPECT_EQ(TrashOn(point), nullptr);
    EXPECT_FALSE(spawner().trashSpawnPoints[point].isOccupied);
    EXPECT_TRUE(warehouse().ActiveTrashInWarehouse.empty());
}

TEST_F(SpawnerTest, TrashLandingOnAPlacedItemGoesAndItsPointIsFreeAtTheNextQuery) {
    spawner().SpawnTrash(1);
    const int point = FirstHolding();
    engine::GameObject* trash = TrashOn(point);
    auto* rack = engine::GameObject::Create("Placed Rack");
    rack->SetTag(TrashTriggers::kPlacedItemTag);
    trash->GetComponent<TrashTriggers>()->OnTriggerEnter(*rack->AddComponent<engine::BoxCollider>());
    EXPECT_TRUE(trash->isDestroying());
    EXPECT_TRUE(spawner().trashSpawnPoints[point].isOccupied) << "marked again on the same touch";
    Step();
    EXPECT_TRUE(spawner().GetAllAvailableSpawnPoints().empty());
    EXPECT_FALSE(spawner().trashSpawnPoints[point].isOccupied);
}

TEST_F(SpawnerTest, SpawnedTrashFallsAndTurnsSolidOnTheFloor) {
    // One free point, over the room's floor.
    for (int i = 1; i < 6; ++i) spawner().MarkPointOccupied(i);
    spawner().trashSpawnPoints[0].spawnPoint->SetPosition(engine::Vector3(2.0f, 0.5f, 3.0f));
    spawner().SpawnTrash(1);
    engine::GameObject* trash = TrashOn(0);
    ASSERT_NE(trash, nullptr);
    ASSERT_TRUE(trash->GetComponent<engine::Collider>()->isTrigger());
    Step(90);
    EXPECT_FALSE(trash->GetComponent<engine::Collider>()->isTrigger());
    EXPECT_LT(trash->transform().position().y, 0.5f);
    EXPECT_GT(trash->transform().position().y, -0.2f) << "it rests on the floor";
}

TEST_F(SpawnerTest, OutOfRangePointsAndUnlistedObjectsAreLeftAlone) {
    spawner().MarkPointOccupied(-1);
    spawner().MarkPointOccupied(6);
    auto* loose = engine::GameObject::Create("Loose Trash");
    spawner().FreePoint(17, loose);
    spawner().RemoveTrash(loose);
    EXPECT_EQ(Occupied(), 0);
    EXPECT_FALSE(loose->isDestroying());
    auto* byHand = loose->AddComponent<TrashTriggers>();
    byHand->DestroyTrash();  // no spawner: placed by hand
    EXPECT_FALSE(loose->isDestroying());
}

TEST_F(SpawnerTest, ClearAllTrashEmptiesTheWarehouseList) {
    spawner().SpawnTrash(3);
    spawner().ClearAllTrash();
    Step();
    EXPECT_TRUE(warehouse().ActiveTrashInWarehouse.empty());
    EXPECT_EQ(FirstHolding(), -1);
}

}  // namespace
}  // namespace test
