#include <gtest/gtest.h>

#include <cmath>

#include "core/ItemsSavingManager.h"
#include "engine/core/Debug.h"
#include "engine/core/Prefab.h"
#include "engine/core/Transform.h"
#include "engine/core/WorkClock.h"
#include "engine/physics/Rigidbody.h"
#include "engine/storage/nrbf/Serialize.h"
#include "tests/gamectl/GameWorldFixture.h"

namespace test {
namespace {

using game::ItemSavingProps;
using game::ItemSavingPropsPtr;
using game::ItemsSavingManager;

class ItemsTest : public GameWorldTest {
protected:
    void SetUp() override {
        GameWorldTest::SetUp();
        for (const char* name : {"TestItem", "TestBox"})
            engine::PrefabRegistry::Register({name, [n = std::string(name)](engine::Scene&, const engine::PrefabArgs& a) {
                                                  engine::GameObject* go = engine::GameObject::Create(n);
                                                  go->transform().SetPosition(a.position);
                                                  go->transform().SetRotation(a.rotation);
                                                  return go;
                                              }});
    }
    void TearDown() override {
        engine::PrefabRegistry::Clear();
        GameWorldTest::TearDown();
    }
    static ItemSavingPropsPtr Record(int itemId, bool inBox, bool placedRight) {
        auto r = std::make_shared<ItemSavingProps>();
        r->mainCatId = 0;
        r->subCatId = kTestSubCat;
        r->itemId = itemId;
        r->isInBox = inBox;
        r->isPlacedRight = placedRight;
        r->itemPosition = engine::Vector3(10.0f, 0.5f, -4.0f);
        r->itemRotation = engine::Quaternion(0.0f, 0.7071068f, 0.0f, 0.7071068f);
        return r;
    }
    ItemsSavingManager& items() { return *ItemsSavingManager::instance; }
    std::int64_t LoadingFramesFor(double secondsPerItem, double otherWorkPerFrame = 0.0);
};

// Other work of every frame (physics, other objects), on the scripted work clock.
class BusyFrame : public engine::Behaviour {
public:
    double* work = nullptr;
    double cost = 0.0;
    void Update() override { *work += cost; }
};

TEST_F(ItemsTest, LoadRecreatesEachRecordWhereItBelongs) {
    struct Case {
        const char* name;
        bool inCatalogue, inBox, placedRight;
    };
    const Case cases[] = {
        {"placed item", true, false, true},   {"loose item", true, false, false}, {"box", true, true, false},
        {"placed box", true, true, true},     {"no longer sold", false, false, true},
    };
    EnterMenuAndDismissNoInternet();
    game::PurchasedItemsData saved;
    for (int i = 0; i < 5; ++i) {
        if (cases[i].inCatalogue) AddCatalogueItem(i, 10);
        saved.savedItems.push_back(Record(i, cases[i].inBox, cases[i].placedRight));
    }
    ASSERT_TRUE(game::SerializationManager::Save(saved, "PurchasedItems"));
    ASSERT_TRUE(EnterGameWorld());

    const engine::Vector3 spawn = items().itemsSpawnPoint->position();
    EXPECT_TRUE(items().isDataInitialized);
    EXPECT_EQ(items().saveData.savedItems.size(), 5u);  // the unsold one is kept
    std::vector<engine::GameObject*> objects;
    for (auto* go : engine::FindObjectsOfType<engine::Rigidbody>())
        if (const std::string& n = go->gameObject().name(); n.ends_with("(Clone)") && !n.starts_with("ParcelBox"))
            objects.push_back(&go->gameObject());  // not the room's own bodies, nor the delivered parcels
    ASSERT_EQ(objects.size(), 4u);
    EXPECT_EQ(items().spawnedItems.size(), 2u);  // boxes are not listed
    for (int i = 0; i < 4; ++i) {
        SCOPED_TRACE(cases[i].name);
        const engine::GameObject* go = objects[static_cast<std::size_t>(i)];
        EXPECT_EQ(go->name(), cases[i].inBox ? "TestBox(Clone)" : "TestItem(Clone)");
        const auto* body = go->GetComponent<engine::Rigidbody>();
        EXPECT_TRUE(body->useGravity());
        EXPECT_FALSE(body->isKinematic());
        // Placed ones rest where they were saved until something touches them; loose ones fall.
        EXPECT_EQ(body->IsSleeping(), cases[i].placedRight);
    }
    // Poses at creation: stored for a placed record, else near the spawn point.
    // (Loose bodies fall once created, so their horizontal position is what is compared.)
    for (int i = 0; i < 4; ++i) {
        SCOPED_TRACE(cases[i].name);
        const engine::Vector3 p = objects[static_cast<std::size_t>(i)]->transform().position();
        if (cases[i].placedRight) {
            EXPECT_NEAR(p.x, 10.0f, 1e-3f);
            EXPECT_NEAR(p.y, 0.5f, 1e-3f);
            EXPECT_NEAR(p.z, -4.0f, 1e-3f);
        } else {
            EXPECT_LE(std::hypot(p.x - spawn.x, p.z - spawn.z), ItemsSavingManager::kSpawnRadius + 1e-3f);
        }
    }
    // The bought-item action joined the list after the profile; the warehouse's, the
    // parcel collection's, the owned vehicles', the staff's and the tutorial's after it.
    EXPECT_EQ(gc().savingActions.size(), 8u);
}

// Items come back as many a frame as the frame's budget of work allows, in list order;
// records no longer sold cost no time at all. Each spawned item moves the scripted work
// clock by `secondsPerItem`; returns the frames from the bought items' loading message to
// the warehouse's.
std::int64_t ItemsTest::LoadingFramesFor(double secondsPerItem, double otherWorkPerFrame) {
    double work = 0.0;
    if (otherWorkPerFrame > 0.0) {
        engine::GameObject* busy = engine::GameObject::Create("Busy");
        engine::DontDestroyOnLoad(busy);
        auto* b = busy->AddComponent<BusyFrame>();
        b->work = &work;
        b->cost = otherWorkPerFrame;
    }
    engine::PrefabRegistry::Register({"CostlyItem", [&work, secondsPerItem](engine::Scene&, const engine::PrefabArgs& a) {
                                          work += secondsPerItem;
                                          engine::GameObject* go = engine::GameObject::Create("CostlyItem");
                                          go->transform().SetPosition(a.position);
                                          return go;
                                      }});
    engine::WorkClock::SetSource([&work] { return work; });
    EnterMenuAndDismissNoInternet();
    game::PurchasedItemsData saved;
    AddCatalogueItem(1, 10, "CostlyItem");
    for (int i = 0; i < 40; ++i) {
        saved.savedItems.push_back(ItemsTest::Record(1, false, false));
        if (i % 4 == 0) saved.savedItems.push_back(ItemsTest::Record(77, false, false));  // not in the catalogue
    }
    EXPECT_TRUE(game::SerializationManager::Save(saved, "PurchasedItems"));
    loading.clear();
    const bool entered = EnterGameWorld(2000);
    engine::WorkClock::SetSource(nullptr);
    if (!entered) return -1;
    std::int64_t purchased = -1, warehouse = -1;
    for (const auto& s : loading) {
        if (s.state == "loading: Loading Purchased Items Data") purchased = s.frame;
        if (s.state == "loading: Loading WareHouse Data") warehouse = s.frame;
    }
    game::ItemsSavingManager& items = *ItemsSavingManager::instance;
    EXPECT_EQ(items.saveData.savedItems.size(), 50u) << "every record kept, sold or not";
    EXPECT_EQ(items.spawnedItems.size(), 40u);
    for (size_t i = 0; i < 40 && i < items.spawnedItems.size(); ++i)
        EXPECT_EQ(items.spawnedItems[i].record, items.saveData.savedItems[i + (i + 3) / 4]) << "in list order";
    return purchased < 0 ? -1 : warehouse - purchased;
}

// The routine's frames, then the frame the start-up waits after it.
TEST_F(ItemsTest, CheapItemsShareAFrame) {
    EXPECT_EQ(LoadingFramesFor(ItemsSavingManager::kLoadBudgetSeconds / 4.5), 40 / 5 + 1);
}

TEST_F(ItemsTest, AnItemOverTheBudgetHasAFrameOfItsOwn) {
    EXPECT_EQ(LoadingFramesFor(ItemsSavingManager::kLoadBudgetSeconds * 2), 40 + 1);
}

// A busy frame leaves the items less of it, down to one item a frame; the first frame,
// with nothing measured yet, has the whole budget (five items).
TEST_F(ItemsTest, ABusyFrameLeavesTheItemsLess) {
    struct Case {
        double otherWork;
        std::int64_t frames;
    };
    const double item = ItemsSavingManager::kLoadBudgetSeconds / 4.5;
    const Case cases[] = {
        {0.002, 1 + 35 / 5 + 1},  // the whole budget left: still five items a frame
        // Three a frame; the last frame's two end the routine without a wait.
        {ItemsSavingManager::kLoadFrameSeconds - 2.5 * item, 1 + 12},
        {ItemsSavingManager::kLoadFrameSeconds, 1 + 35 + 1},  // nothing left: one a frame
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.otherWork);
        TearDown();
        SetUp();
        EXPECT_EQ(LoadingFramesFor(item, c.otherWork), c.frames);
    }
}

// A few records are decoded within the frame, thousands on a worker while frames go on:
// either way the same records come back, in the same order, and come back as items.
class ItemsRecordSizeTest : public ItemsTest, public ::testing::WithParamInterface<int> {};

TEST_P(ItemsRecordSizeTest, TheSameRecordsComeBackInTheSameOrder) {
    const int count = GetParam();
    EnterMenuAndDismissNoInternet();
    AddCatalogueItem(1, 10);
    AddCatalogueItem(2, 10, "TestBox");
    game::PurchasedItemsData saved;
    for (int i = 0; i < count; ++i) {
        auto r = Record(1 + i % 2, i % 2 == 1, i % 3 == 0);
        r->itemCount = i;
        r->machineBalance = -i;
        r->rackId = i % 7;
        r->itemPosition = engine::Vector3(0.25f * static_cast<float>(i % 40), 0.5f, -0.25f * static_cast<float>(i / 40));
        saved.savedItems.push_back(std::move(r));
    }
    const std::vector<std::uint8_t> bytes = engine::nrbf::Serialize(saved);
    ASSERT_EQ(bytes.size() >= game::SerializationManager::kBackgroundDecodeBytes, count > 100);
    ASSERT_TRUE(game::SerializationManager::Save(saved, "PurchasedItems"));
    ASSERT_TRUE(EnterGameWorld(4000));
    ASSERT_EQ(items().saveData.savedItems.size(), static_cast<std::size_t>(count));
    // Written again, the loaded list gives the very bytes it was read from.
    EXPECT_TRUE(engine::nrbf::Serialize(items().saveData) == bytes) << "same records in the same order";
    ASSERT_EQ(items().spawnedItems.size(), static_cast<std::size_t>((count + 1) / 2));
    for (std::size_t i = 0; i < items().spawnedItems.size(); ++i)
        ASSERT_EQ(items().spawnedItems[i].record, items().saveData.savedItems[2 * i]) << "in list order, at " << i;
}

INSTANTIATE_TEST_SUITE_P(InTheFrameAndOnAWorker, ItemsRecordSizeTest, ::testing::Values(12, 1500));

TEST_F(ItemsTest, RecordsAreKnownByIdentityAndNothingHappensBeforeLoading) {
    EnterMenuAndDismissNoInternet();
    // After EnterGameWorld the data would already be loaded. Loading the scene directly and
    // stepping one frame catches the manager while isDataInitialized is still false.
    engine::SceneManager::LoadScene(content::kGameWorldSceneIndex);
    Step();
    ASSERT_FALSE(items().isDataInitialized);
    auto early = Record(1, true, false);
    items().AddPurchasedItem(early, true);
    EXPECT_TRUE(items().saveData.savedItems.empty());
    // SaveGameData returns true although no file appears, so an early save does not count as a
    // failure.
    EXPECT_TRUE(items().SaveGameData());
    EXPECT_FALSE(game::SerializationManager::LoadFile<game::PurchasedItemsData>("PurchasedItems").has_value());

    ASSERT_TRUE(RecordLoadingUntil(1200, [] { return game::GameController::instance->gameStarted; }));
    auto a = Record(1, true, false);
    items().AddPurchasedItem(a, true);
    items().AddPurchasedItem(a, false);                          // same record again
    // The copy is taken after the first call set the delivery position, so the two records match
    // in content and differ in address.
    items().AddPurchasedItem(std::make_shared<ItemSavingProps>(*a), false);  // an equal copy is another item
    EXPECT_EQ(items().saveData.savedItems.size(), 2u);
    // With the delivery position: near the spawn point, at its height.
    const engine::Vector3 spawn = items().itemsSpawnPoint->position();
    EXPECT_FLOAT_EQ(a->itemPosition.y, spawn.y);
    EXPECT_LE(std::hypot(a->itemPosition.x - spawn.x, a->itemPosition.z - spawn.z), 1.5f + 1e-4f);

    engine::LogCapture log;
    // Removal goes by pointer too: of two records with equal contents one leaves, and the file
    // then holds the remaining copy.
    items().OnRemoveItem(a);
    EXPECT_TRUE(log.Contains(engine::LogType::Log, "Item Removed"));
    EXPECT_EQ(items().saveData.savedItems.size(), 1u);
    ASSERT_TRUE(items().SaveGameData());
    auto back = game::SerializationManager::LoadFile<game::PurchasedItemsData>("PurchasedItems");
    ASSERT_TRUE(back.has_value());
    ASSERT_EQ(back->savedItems.size(), 1u);
    EXPECT_EQ(back->savedItems[0]->itemId, 1);
    EXPECT_TRUE(back->savedItems[0]->isInBox);
}

TEST_F(ItemsTest, GetItemByIdParsesTheTutorialId) {
    EnterMenuAndDismissNoInternet();
    AddCatalogueItem(3, 10);
    game::PurchasedItemsData saved;
    saved.savedItems.push_back(Record(3, false, true));
    ASSERT_TRUE(game::SerializationManager::Save(saved, "PurchasedItems"));
    ASSERT_TRUE(EnterGameWorld());
    struct Case {
        std::vector<std::string> ids;
        bool found;
        const char* error;
    };
    const std::string sub = std::to_string(kTestSubCat);
    // The ids are a category name, a sub-category number and an item number. A list of two finds
    // nothing and logs no error, and so does item 4, which is well formed but has no record. An
    // unknown category, or text where a number belongs, logs an error.
    const Case cases[] = {
        {{"Products", sub}, false, nullptr},
        {{"Sofas", sub, "3"}, false, "Invalid SubCat Id"},
        {{"Products", "x", "3"}, false, "Invalid SubCat Id!"},
        {{"Products", "2", "x"}, false, "Invalid Item Id"},
        {{"Products", sub, "4"}, false, nullptr},
        {{"Products", sub, "3"}, true, nullptr},
    };
    for (const Case& c : cases) {
        engine::LogCapture log;
        engine::Transform* t = items().GetItemById(c.ids);
        EXPECT_EQ(t != nullptr, c.found);
        if (c.error) EXPECT_TRUE(log.Contains(engine::LogType::Error, c.error)) << c.error;
        else EXPECT_EQ(log.Count(engine::LogType::Error), 0u);
    }
}

}  // namespace
}  // namespace test
