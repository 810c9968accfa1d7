// Delivered boxes in the real game world: the drops one interval apart, a box picked,
// thrown, picked again and opened into its item, boxes back after a restart, and the
// tutorial's look-up of a box.
#include <gtest/gtest.h>

#include <cmath>
#include <string>
#include <vector>

#include "core/GameController.h"
#include "core/ItemsSavingManager.h"
#include "engine/core/Debug.h"
#include "engine/core/Time.h"
#include "engine/core/Transform.h"
#include "engine/media/Outline.h"
#include "engine/media/Renderer.h"
#include "engine/ui/Graphic.h"
#include "engine/physics/Rigidbody.h"
#include "hud/UIController.h"
#include "engine/physics/Collider.h"
#include "interaction/PlacableItem.h"
#include "store/Box.h"
#include "tutorial/GameTutorialManager.h"
#include "store/BoxManager.h"
#include "tests/gamectl/GameWorldFixture.h"

namespace test {
namespace {

using game::BoxDataToSpawn;
using game::BoxManager;
using game::CategoryName;

class BoxesTest : public GameWorldTest {
protected:
    void SetUp() override {
        GameWorldTest::SetUp();
        EnterMenuAndDismissNoInternet();
        ASSERT_TRUE(EnterGameWorld());
    }

    BoxManager& boxes() { return *BoxManager::instance; }
    static game::UIController* ui() { return game::UIController::instance; }
    game::ItemsSavingManager& items() { return *game::ItemsSavingManager::instance; }
    const game::ItemData& Item(CategoryName c, int sub, int id) { return *gm().GetItem(c, sub, id); }
    std::vector<game::Box*> Boxes() {
        std::vector<game::Box*> out;
        for (const auto& r : boxes().spawnedBoxes)
            if (r.Get()) out.push_back(r.Get());
        return out;
    }
    int InBoxRecords() {
        int n = 0;
        for (const auto& r : items().saveData.savedItems) n += r->isInBox;
        return n;
    }
};

// Bought items come only from the store: nothing in the world hands them out for free.
TEST_F(BoxesTest, TheWorldHasNoStandThatHandsOutCatalogueItems) {
    for (const char* name : {"Rack Stand", "ATM Stand", "Ticket Machine Stand", "Belt Crate"})
        EXPECT_EQ(engine::GameObject::Find(name), nullptr) << name;
    EXPECT_TRUE(items().saveData.savedItems.empty()) << "a new profile owns no item";
}

TEST_F(BoxesTest, BoxesDropOneIntervalApartAndQueueBehindARunningDelivery) {
    EXPECT_FLOAT_EQ(boxes().spawnInterval, 300.0f) << "the world keeps the default interval";
    boxes().spawnInterval = 2.0f;
    const double start = engine::Time::time();
    std::vector<double> drops;
    size_t seen = 0;
    auto watch = [&] {
        while (boxes().spawnedBoxes.size() > seen) {
            drops.push_back(engine::Time::time() - start);
            ++seen;
        }
    };
    game::ItemData fourPerBox = Item(CategoryName::Products, 0, 0);
    fourPerBox.itemquantity = 4;
    boxes().StartSpawnBoxes({{fourPerBox, 3}, {Item(CategoryName::Racks, 0, 0), 0}, {Item(CategoryName::Racks, 0, 1), 1}});
    EXPECT_EQ(InBoxRecords(), 4) << "every box is booked at once";
    for (int i = 0; i < 4; ++i) EXPECT_EQ(items().saveData.savedItems[static_cast<size_t>(i)]->itemCount, i < 3 ? 4 : 1);
    EXPECT_EQ(ui()->instructionsText->text(), BoxManager::kDeliveredText);
    watch();
    ASSERT_TRUE(RunUntil(64 * 5, [&] {
        watch();
        return drops.size() == 3;
    }));
    // A second order while delivering waits its turn: one interval after the last drop.
    boxes().StartSpawnBoxes({{Item(CategoryName::Products, 2, 0), 1}});
    ASSERT_TRUE(RunUntil(64 * 10, [&] {
        watch();
        return !boxes().isSpawningBoxes;
    }));
    ASSERT_EQ(drops.size(), 5u);
    for (size_t i = 0; i < drops.size(); ++i) EXPECT_NEAR(drops[i], 2.0 * static_cast<double>(i), 2 * kFrame) << i;
    EXPECT_GE(engine::Time::time() - start, 10.0 - kFrame) << "idle only one interval after the last drop";

    // Dropped around the delivery point, falling.
    const engine::Vector3 point = boxes().spawnPoint->position();
    for (game::Box* box : Boxes()) {
        const engine::Vector3 p = box->transform().position();
        EXPECT_LE(std::hypot(p.x - point.x, p.z - point.z), BoxManager::kDropRadius + 0.1f);
        EXPECT_FALSE(box->GetComponent<engine::Rigidbody>()->isKinematic());
        EXPECT_EQ(box->boxItemImages.front()->sprite(), box->itemData.itemSprite);
    }
}

TEST_F(BoxesTest, ABoxIsPickedThrownPickedAgainAndOpened) {
    boxes().StartSpawnBoxes({{Item(CategoryName::Products, 3, 0), 1}});
    ASSERT_EQ(Boxes().size(), 1u);
    game::Box* box = Boxes()[0];
    const game::ItemSavingPropsPtr boxRecord = box->itemsSavingProps;
    ASSERT_TRUE(boxRecord);
    Step(64);  // it lands

    // Hands full: refused.
    gc().currentPicketItem.Reset(&engine::GameObject::Find("Test Parcel")->transform().gameObject());
    box->OnInteract();
    EXPECT_EQ(ui()->instructionsText->text(), game::Box::kHandsFullText);
    gc().currentPicketItem.Reset();

    box->OnInteract();
    EXPECT_EQ(gc().currentPicketItem.Get(), &box->gameObject());
    EXPECT_TRUE(ui()->boxClickPanel->activeSelf());
    EXPECT_TRUE(box->isPlayerInteractingBox);
    Step(64);
    EXPECT_EQ(box->transform().parent(), &gc().parentOFPickedObj->transform());

    box->ThrowPickedObjects();
    EXPECT_EQ(gc().currentPicketItem.Get(), nullptr);
    EXPECT_FALSE(ui()->boxClickPanel->activeSelf());
    Step(128);
    EXPECT_NE(box->transform().parent(), &gc().parentOFPickedObj->transform());

    // The open button does nothing with empty hands.
    boxes().OnPressOpenBoxPickedPanel();
    EXPECT_EQ(Boxes().size(), 1u);

    box->OnInteract();
    ASSERT_EQ(gc().currentPicketItem.Get(), &box->gameObject());
    boxes().OnPressOpenBoxPickedPanel();
    Step();
    EXPECT_TRUE(Boxes().empty());
    EXPECT_FALSE(items().Contains(boxRecord));
    ASSERT_EQ(items().saveData.savedItems.size(), 1u);
    const auto& itemRecord = items().saveData.savedItems[0];
    EXPECT_FALSE(itemRecord->isInBox);
    EXPECT_EQ(itemRecord->subCatId, 3);
    EXPECT_EQ(itemRecord->itemCount, Item(CategoryName::Products, 3, 0).itemquantity);
    // The item is in the player's placement, carrying the new record.
    engine::GameObject* held = gc().currentPicketItem.Get();
    ASSERT_NE(held, nullptr);
    auto* placeable = held->GetComponent<game::PlacableItem>();
    ASSERT_NE(placeable, nullptr);
    EXPECT_EQ(placeable->itemsSavingProps, itemRecord);
    EXPECT_EQ(placeable->itemName, Item(CategoryName::Products, 3, 0).itemName);
    EXPECT_TRUE(placeable->isObjectInteracting);
    EXPECT_FALSE(ui()->boxClickPanel->activeSelf());
}

TEST_F(BoxesTest, PickingAndOpeningTheLessonsBoxReportToTheTutorial) {
    auto* tutorial = game::GameTutorialManager::instance;
    ASSERT_NE(tutorial, nullptr);
    const std::string key = "Products_2_0";
    auto passed = [&](const std::string& task, const std::string& sub) {
        return tutorial->IsAreaTutorialComplete("Bank_Item", task, sub);
    };
    ASSERT_FALSE(passed("B1BoxPick_" + key, "B1Box_" + key));
    boxes().StartSpawnBoxes({{Item(CategoryName::Products, 2, 0), 1}});
    game::Box* box = Boxes().at(0);
    box->OnInteract();
    EXPECT_TRUE(passed("B1BoxPick_" + key, "B1Box_" + key));
    EXPECT_FALSE(passed("B1BoxPick_" + key, "B1Open_" + key));
    boxes().OnPressOpenBoxPickedPanel();
    EXPECT_TRUE(passed("B1BoxPick_" + key, "B1Open_" + key)) << "the box task is finished at once";
    EXPECT_TRUE(passed("B1Place_" + key, "B1_" + key)) << "the item is out of its box";
    EXPECT_FALSE(passed("B1Place_" + key, "B1PlaceS_" + key));
}

TEST_F(BoxesTest, AFreelyPlaceableBoxIsPlacedWithThePreview) {
    boxes().StartSpawnBoxes({{Item(CategoryName::Racks, 0, 0), 1}});
    game::Box* box = Boxes().at(0);
    box->canPlaceDynamically = true;  // as a box template may be authored
    box->SetDefaultValues();
    box->OnInteract();
    Step(3);
    EXPECT_TRUE(box->isObjectInteracting);
    EXPECT_EQ(box->transform().parent(), nullptr) << "out of the hands, on the floor before the player";
    EXPECT_NEAR(box->transform().position().y, 0.0f, 1e-3f);
    EXPECT_TRUE(ui()->dynamicPlaceBtnsContainer->activeSelf());
    ASSERT_TRUE(box->canPlaceObject);
    ui()->PlaceDynamicItem();
    EXPECT_FALSE(box->isObjectInteracting);
    EXPECT_EQ(gc().currentPicketItem.Get(), nullptr);
    EXPECT_FALSE(ui()->boxClickPanel->activeSelf());
    ASSERT_TRUE(box->itemsSavingProps);
    EXPECT_TRUE(box->itemsSavingProps->isPlacedRight);
    EXPECT_NEAR(box->itemsSavingProps->itemPosition.y, 0.0f, 1e-3f);

    // Riding the trolley: refused.
    gc().isMountedOnTrolley = true;
    box->OnInteract();
    EXPECT_EQ(ui()->instructionsText->text(), game::Box::kHandsFullText);
    EXPECT_FALSE(box->isObjectInteracting);
    gc().isMountedOnTrolley = false;
}

TEST_F(BoxesTest, APreviewBoxGoesBackIntoTheHandsWhileNoSurfaceIsInView) {
    boxes().StartSpawnBoxes({{Item(CategoryName::Racks, 0, 0), 1}});
    game::Box* box = Boxes().at(0);
    box->canPlaceDynamically = true;
    box->SetDefaultValues();
    box->OnInteract();
    Step(3);
    ASSERT_EQ(box->transform().parent(), nullptr);
    auto* collider = box->GetComponent<engine::Collider>();
    auto* body = box->GetComponent<engine::Rigidbody>();
    ASSERT_NE(collider, nullptr);
    ASSERT_NE(body, nullptr);

    // The floor no longer takes the box: nothing in view to place it on.
    const std::vector<std::string> surfaces = box->placableTags;
    box->placableTags.clear();
    Step(2);
    ASSERT_NE(gc().parentOFPickedObj.Get(), nullptr);
    EXPECT_EQ(box->transform().parent(), &gc().parentOFPickedObj->transform());
    EXPECT_FALSE(collider->enabled());
    EXPECT_TRUE(body->isKinematic());
    EXPECT_FALSE(box->canPlaceObject);
    // A turn while in the hands does not stay on the box.
    box->UpdateItemRotation(1.0f);
    Step(1);
    EXPECT_LT(engine::Quaternion::Angle(box->transform().localRotation(), engine::Quaternion::Euler(box->pickedAngle)),
              1e-2f);

    box->placableTags = surfaces;
    Step(2);
    EXPECT_EQ(box->transform().parent(), nullptr) << "back on the floor before the player";
    EXPECT_TRUE(collider->enabled());
    EXPECT_TRUE(collider->isTrigger());
    EXPECT_FALSE(body->isKinematic());
    EXPECT_NEAR(box->transform().position().y, 0.0f, 1e-3f);
    EXPECT_TRUE(box->canPlaceObject);
}

TEST_F(BoxesTest, ABoxWhoseItemHasNoTemplateStaysClosed) {
    game::ItemData odd = Item(CategoryName::Products, 3, 0);
    odd.itemPrefab = "NoSuchTemplate";
    boxes().StartSpawnBoxes({{odd, 1}});
    game::Box* box = Boxes().at(0);
    box->OnInteract();
    engine::LogCapture log;
    boxes().OnPressOpenBoxPickedPanel();
    EXPECT_TRUE(log.Contains(engine::LogType::Error, "the box stays closed"));
    EXPECT_EQ(Boxes().size(), 1u);
    EXPECT_EQ(InBoxRecords(), 1);
}

TEST_F(BoxesTest, TheTutorialFindsBoxesByCategoryAndSubCategory) {
    boxes().spawnInterval = 0.5f;
    boxes().StartSpawnBoxes({{Item(CategoryName::Racks, 1, 1), 1}});
    boxes().StartSpawnBoxes({{Item(CategoryName::Racks, 1, 0), 1}});
    Step(64);
    ASSERT_EQ(Boxes().size(), 2u);
    game::Box* first = Boxes()[0];
    EXPECT_EQ(boxes().GetBoxById({"Racks", "1"}, false), &first->transform());
    EXPECT_EQ(boxes().GetBoxById({"Racks", "1", "-1"}, false), &first->transform());
    EXPECT_EQ(boxes().GetBoxById({"Racks", "1", "0"}, true), &Boxes()[1]->transform());
    EXPECT_TRUE(Boxes()[1]->GetComponent<engine::Outline>()->enabled());
    EXPECT_FALSE(first->GetComponent<engine::Outline>()->enabled());
    EXPECT_EQ(boxes().GetBoxById({"Racks", "2"}, false), nullptr);
    EXPECT_EQ(boxes().GetBoxById({"Racks"}, false), nullptr);
    struct Bad {
        std::vector<std::string> ids;
        const char* message;
    };
    for (const Bad& bad : {Bad{{"Shelves", "1"}, "Invalid SubCat Id"}, Bad{{"Racks", "one"}, "Invalid SubCat Id!"},
                           Bad{{"Racks", "1", "x"}, "Invalid Item Id"}}) {
        engine::LogCapture log;
        EXPECT_EQ(boxes().GetBoxById(bad.ids, false), nullptr) << bad.message;
        EXPECT_TRUE(log.Contains(engine::LogType::Error, bad.message)) << bad.message;
    }
    // The tutorial's own look-up goes through the same manager.
    EXPECT_EQ(game::tutorial_targets::GetBoxById({"Racks", "1"}, false), &first->transform());
}

TEST_F(BoxesTest, BoxesStillQueuedComeBackAsBoxesAfterARestart) {
    boxes().StartSpawnBoxes({{Item(CategoryName::Products, 2, 0), 3}});
    ASSERT_EQ(Boxes().size(), 1u) << "one dropped, two waiting";
    ASSERT_TRUE(items().SaveGameData());

    ASSERT_TRUE(EnterGameWorld(2000));
    Step(64);
    ASSERT_EQ(Boxes().size(), 3u);
    EXPECT_EQ(InBoxRecords(), 3);
    EXPECT_FALSE(boxes().isSpawningBoxes) << "none is dropped again";
    for (game::Box* box : Boxes()) {
        EXPECT_EQ(box->itemData.itemName, Item(CategoryName::Products, 2, 0).itemName);
        ASSERT_TRUE(box->itemsSavingProps);
        EXPECT_TRUE(box->itemsSavingProps->isInBox);
    }
    EXPECT_NE(boxes().GetBoxById({"Products", "2", "0"}, false), nullptr);
}

}  // namespace
}  // namespace test
