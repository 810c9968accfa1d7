#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <memory>
#include <string>

#include "core/ItemsSavingManager.h"
#include "core/PlayerDataManager.h"
#include "engine/core/Engine.h"
#include "engine/core/Prefab.h"
#include "engine/media/Renderer.h"
#include "engine/physics/Rigidbody.h"
#include "interaction/ItemPickandPlace.h"
#include "interaction/PlacableItem.h"
#include "tests/interaction/PlayerFixture.h"
#include "tests/support/CaseName.h"

namespace test {
namespace {

using engine::Quaternion;
using engine::Vector3;
using game::ItemPickandPlace;
using game::PlacableItem;
using State = ItemPickandPlace::ItemState;
using Axis = ItemPickandPlace::ObjectRotationAxis;

float Horizontal(const Vector3& v) { return std::hypot(v.x, v.z); }

class PickPlaceTest : public PlayerTest {
protected:
    void SetUp() override {
        PlayerTest::SetUp();
        EnterWorld();
    }
    PlacableItem& Item(const std::string& name) {
        for (PlacableItem* p : engine::FindObjectsOfType<PlacableItem>(true))
            if (p->gameObject().name() == name) return *p;
        ADD_FAILURE() << "no item " << name;
        return *engine::FindObjectsOfType<PlacableItem>(true).front();
    }
    engine::Transform& Hands() { return gc().parentOFPickedObj->transform(); }
    engine::Rigidbody& Body(ItemPickandPlace& i) { return *i.gameObject().GetComponent<engine::Rigidbody>(); }
    engine::Collider& Own(ItemPickandPlace& i) { return *i.gameObject().GetComponent<engine::Collider>(); }
    engine::MaterialPtr Look(ItemPickandPlace& i) {
        return i.gameObject().GetComponent<engine::Renderer>()->sharedMaterial();
    }
    // The lamp in preview, on the floor before the player.
    PlacableItem& Preview() {
        PlacableItem& lamp = Item("Test Lamp");
        lamp.OnInteract();
        Step(3);
        return lamp;
    }
    static game::ItemSavingPropsPtr NewRecord() { return std::make_shared<game::ItemSavingProps>(); }
};

// ---- pick ---------------------------------------------------------------------

struct FullHandsCase {
    const char* name;
    bool item, tool;
};

class FullHandsTest : public PickPlaceTest, public testing::WithParamInterface<FullHandsCase> {};

TEST_P(FullHandsTest, PickRefusedWithTheToast) {
    engine::GameObject* other = engine::GameObject::Create("Other");
    if (GetParam().item) gc().currentPicketItem = other;
    if (GetParam().tool) gc().currentPickedTool = other;
    PlacableItem& parcel = Item("Test Parcel");
    parcel.OnInteract();
    EXPECT_EQ(Toast(), PlacableItem::kAlreadySelectedText);
    EXPECT_EQ(parcel.itemCondition, State::ready);
    EXPECT_EQ(parcel.transform().parent(), nullptr);
    EXPECT_TRUE(Own(parcel).enabled());
}

INSTANTIATE_TEST_SUITE_P(Hands, FullHandsTest,
                         testing::Values(FullHandsCase{"item", true, false}, FullHandsCase{"tool", false, true},
                                         FullHandsCase{"both", true, true}),
                         [](const auto& info) { return std::string(info.param.name); });

TEST_F(PickPlaceTest, PickGlidesIntoTheHandsFromAStandingStart) {
    PlacableItem& parcel = Item("Test Parcel");
    parcel.OnInteract();
    EXPECT_EQ(Held(), &parcel.gameObject());
    EXPECT_EQ(parcel.transform().parent(), &Hands());
    EXPECT_FALSE(Own(parcel).enabled());
    EXPECT_TRUE(Body(parcel).isKinematic());
    EXPECT_EQ(parcel.itemCondition, State::picking);
    const Vector3 start = parcel.transform().localPosition();
    Step();
    EXPECT_LT((parcel.transform().localPosition() - start).magnitude(), 1e-4f) << "the factor starts at 0";
    Step(32);  // past half a second at 2 per second
    EXPECT_EQ(parcel.itemCondition, State::ready);
    EXPECT_LT((parcel.transform().localPosition() - parcel.pickedPosition).magnitude(), 1e-5f);
    EXPECT_FLOAT_EQ(parcel.transform().localScale().x, parcel.camChildScale);
}

TEST_F(PickPlaceTest, PlacingOnASlotGlidesTheHeldItemOntoTheMarker) {
    PlacableItem& parcel = Item("Test Parcel");
    parcel.OnInteract();
    Step(40);
    auto* shelf = engine::GameObject::Create("Shelf")->AddComponent<ItemPickandPlace>();
    engine::GameObject* marker = engine::GameObject::Create("Slot");
    marker->transform().SetPosition(Vector3(1, 0.8f, 2));
    marker->transform().SetRotation(Quaternion::Euler(0, 90, 0));
    shelf->indicator = {engine::Ref<engine::GameObject>(marker)};
    shelf->PlaceItem();
    EXPECT_EQ(Held(), nullptr);
    EXPECT_EQ(parcel.itemCondition, State::placing);
    Step(40);
    EXPECT_EQ(parcel.itemCondition, State::ready);
    EXPECT_LT((parcel.transform().position() - marker->transform().position()).magnitude(), 1e-4f);
}

// ---- throw --------------------------------------------------------------------

TEST_F(PickPlaceTest, ThrowPushesAlongThePlayersForwardAndTheRecordTakesThePoseWhereItComesToRest) {
    PlacableItem& parcel = Item("Test Parcel");
    auto record = NewRecord();
    parcel.UpdateItemSavingData(record);
    parcel.OnInteract();
    Step(40);
    hand().currentInteractingObj.Reset();
    hud().OnInteractBtnPressed();  // nothing aimed at: the held item is thrown
    EXPECT_EQ(Held(), nullptr);
    EXPECT_EQ(parcel.itemCondition, State::throwing);
    EXPECT_EQ(parcel.transform().parent(), nullptr);
    EXPECT_FALSE(Body(parcel).isKinematic());
    EXPECT_TRUE(Own(parcel).enabled());
    Step(2);  // 50 per second: past 1 on the second frame
    EXPECT_EQ(parcel.itemCondition, State::ready);
    const Vector3 inFlight = parcel.transform().position();
    EXPECT_LT((record->itemPosition - inFlight).magnitude(), 1e-5f);
    float top = 0.0f;
    for (int i = 0; i < 6; ++i) {
        Step();
        top = std::max(top, Horizontal(Body(parcel).velocity()));
    }
    // One continuous push for one fixed step: forward x factor x 100 x dt / mass.
    const float expected = parcel.throwForceMul * 100.0f * engine::Time::fixedDeltaTime() / Body(parcel).mass();
    EXPECT_NEAR(top, expected, 0.05f * expected);
    const Vector3 forward = game::PlayerController::instance->transform().forward();
    EXPECT_GT(Vector3::Dot(Body(parcel).velocity(), forward), 0.0f);
    ASSERT_TRUE(RunUntil(1200, [&] { return record->positionSaved; })) << "it comes to rest";
    EXPECT_GT((record->itemPosition - inFlight).magnitude(), 0.5f) << "not where it left the hands";
    EXPECT_LT((parcel.transform().position() - record->itemPosition).magnitude(), 1e-4f) << "where it lies";
    EXPECT_FALSE(record->isPlacedRight);
}

TEST_F(PickPlaceTest, CancelledPreviewIsThrownFromTheHandsOnceTwoFramesLater) {
    PlacableItem& lamp = Preview();
    lamp.ThrowPickedObjects();
    EXPECT_FALSE(lamp.isObjectInteracting);
    EXPECT_EQ(lamp.transform().parent(), &Hands());
    EXPECT_EQ(Look(lamp), lamp.defaultMaterials.front());
    Step();
    EXPECT_EQ(lamp.transform().parent(), &Hands());
    Step();
    EXPECT_EQ(lamp.transform().parent(), nullptr);
    EXPECT_EQ(Held(), nullptr);
    float top = 0.0f;
    for (int i = 0; i < 10; ++i) {
        Step();
        top = std::max(top, Horizontal(Body(lamp).velocity()));
    }
    const float once = lamp.throwForceMul * 100.0f * engine::Time::fixedDeltaTime() / Body(lamp).mass();
    EXPECT_NEAR(top, once, 0.05f * once);
}

// ---- free placement --------------------------------------------------------------

TEST_F(PickPlaceTest, PreviewRestsOnTheFloorAndIsBlockedByASolidItOverlaps) {
    PlacableItem& lamp = Preview();
    EXPECT_TRUE(lamp.isObjectInteracting);
    EXPECT_EQ(Held(), &lamp.gameObject());
    EXPECT_EQ(lamp.gameObject().layer(), ItemPickandPlace::kIgnoreRaycastLayer);
    EXPECT_TRUE(Own(lamp).isTrigger());
    EXPECT_TRUE(hud().dynamicPlaceBtnsContainer->activeSelf());
    EXPECT_NEAR(lamp.transform().position().y, 0.0f, 1e-3f) << "at the floor hit";
    EXPECT_TRUE(lamp.canPlaceObject);
    EXPECT_EQ(Look(lamp), lamp.defaultMaterials.front());

    engine::GameObject* crate = content::BuildSolid(
        {.name = "Blocker", .position = lamp.transform().position(), .size = Vector3(0.3f, 0.3f, 0.3f), .tag = "Crate"});
    Step(4);
    ASSERT_FALSE(lamp.invalidTriggeredColliders.empty());
    EXPECT_FALSE(lamp.canPlaceObject);
    EXPECT_EQ(Look(lamp), gc().invalidPlacerMaterial);
    hud().PlaceDynamicItem();
    EXPECT_EQ(Toast(), ItemPickandPlace::kOccupiedText);
    EXPECT_TRUE(lamp.isObjectInteracting);

    crate->transform().SetPosition(Vector3(-12, 0.5f, -12));
    Step(4);
    EXPECT_TRUE(lamp.invalidTriggeredColliders.empty());
    EXPECT_TRUE(lamp.canPlaceObject);
    hud().PlaceDynamicItem();
    EXPECT_FALSE(lamp.isObjectInteracting);
    EXPECT_EQ(Held(), nullptr);
    EXPECT_FALSE(Own(lamp).isTrigger());
    EXPECT_TRUE(Body(lamp).isKinematic());
    EXPECT_EQ(lamp.gameObject().layer(), lamp.defaultLayer);
    EXPECT_FALSE(hud().dynamicPlaceBtnsContainer->activeSelf());
}

TEST_F(PickPlaceTest, PreviewOverAValidSurfaceOrNothingIsInvalid) {
    PlacableItem& lamp = Item("Test Lamp");
    lamp.placableTags.clear();
    lamp.validTags = {"Floor"};
    lamp.OnInteract();
    Step(3);
    EXPECT_NEAR(lamp.transform().position().y, 0.0f, 1e-3f) << "on the valid hit";
    EXPECT_FALSE(lamp.canPlaceObject);
    EXPECT_EQ(Look(lamp), gc().invalidPlacerMaterial);

    lamp.validTags.clear();
    Step();
    const engine::Transform& view = hand().transform();
    const Vector3 floating = view.position() + view.forward() * 4.0f;
    EXPECT_LT((lamp.transform().position() - floating).magnitude(), 1e-3f);
    EXPECT_FALSE(lamp.canPlaceObject);
}

TEST_F(PickPlaceTest, TouchingOnlyIgnoredOrPlaceableVolumesKeepsThePreviewValid) {
    PlacableItem& lamp = Preview();
    engine::GameObject* area = engine::GameObject::Create("Area");
    area->SetTag("AreaTrigger");
    auto* box = area->AddComponent<engine::BoxCollider>();
    lamp.OnTriggerEnter(*box);
    lamp.OnTriggerEnter(*box);
    EXPECT_EQ(lamp.areaTriggers.size(), 1u);
    EXPECT_TRUE(lamp.invalidTriggeredColliders.empty());
    lamp.OnTriggerStay(*box);  // not ignored by this template: staying counts it as blocking
    EXPECT_EQ(lamp.invalidTriggeredColliders.size(), 1u);
    lamp.OnTriggerExit(*box);
    EXPECT_TRUE(lamp.areaTriggers.empty());
}

struct RotationCase {
    Axis axis;
    int presses;
    float direction;
};

class RotationTest : public PickPlaceTest, public testing::WithParamInterface<RotationCase> {};

TEST_P(RotationTest, EachPressTurnsFortyFiveDegreesAboutTheAxis) {
    const RotationCase& c = GetParam();
    PlacableItem& lamp = Item("Test Lamp");
    lamp.rotationAxis = c.axis;
    lamp.OnInteract();
    Step();
    for (int i = 0; i < c.presses; ++i) hud().RotatePlacingItem(c.direction);
    const float angle = 45.0f * static_cast<float>(c.presses) * c.direction;
    EXPECT_FLOAT_EQ(lamp.currentRotation, angle);
    Vector3 euler;
    euler[static_cast<int>(c.axis)] = angle;
    EXPECT_GT(std::fabs(Quaternion::Dot(lamp.transform().rotation(), Quaternion::Euler(euler))), 0.9999f);
}

INSTANTIATE_TEST_SUITE_P(Axes, RotationTest,
                         testing::Values(RotationCase{Axis::Y, 1, 1}, RotationCase{Axis::Y, 3, -1},
                                         RotationCase{Axis::X, 2, 1}, RotationCase{Axis::Z, 1, -1},
                                         RotationCase{Axis::Y, 8, 1}),
                         [](const auto& info) {
                             const RotationCase& c = info.param;
                             return testsupport::CaseName("axis", static_cast<int>(c.axis), c.presses,
                                                          c.direction > 0 ? "right" : "left");
                         });

TEST_F(PickPlaceTest, RotateButtonsDoNothingOutsideFreePlacement) {
    PlacableItem& parcel = Item("Test Parcel");
    parcel.OnInteract();
    Step(40);
    const Quaternion before = parcel.transform().rotation();
    hud().RotatePlacingItem(1);
    EXPECT_FLOAT_EQ(parcel.currentRotation, 0.0f);
    EXPECT_GT(std::fabs(Quaternion::Dot(parcel.transform().rotation(), before)), 0.99999f);
}

// ---- placement XP and the record -------------------------------------------------

struct XpCase {
    const char* name;
    game::ObjectRelavance area;
    bool inAreaVolume;
    int price;
    int xp;
    bool marked;
};

class PlacementXpTest : public PickPlaceTest, public testing::WithParamInterface<XpCase> {};

TEST_P(PlacementXpTest, FirstValidPlacementPaysOnce) {
    const XpCase& c = GetParam();
    AddCatalogueItem(7, c.price);
    PlacableItem& lamp = Item("Test Lamp");
    lamp.objectRelatedTo = c.area;
    lamp.SubCatId = kTestSubCat;
    lamp.itemId = 7;
    lamp.ignoredTags.push_back("AreaTrigger");
    auto record = NewRecord();
    record->mainCatId = 0;
    record->subCatId = kTestSubCat;
    record->itemId = 7;
    lamp.UpdateItemSavingData(record);
    engine::GameObject* area = engine::GameObject::Create("Store area");
    area->SetTag("AreaTrigger");
    auto* box = area->AddComponent<engine::BoxCollider>();
    const int xpBefore = profile().playerXP;
    for (int round = 0; round < 2; ++round) {
        lamp.OnInteract();
        Step(3);
        if (c.inAreaVolume) lamp.OnTriggerEnter(*box);
        ASSERT_TRUE(lamp.canPlaceObject);
        hud().PlaceDynamicItem();
        EXPECT_EQ(profile().playerXP - xpBefore, c.xp) << "round " << round;
        EXPECT_TRUE(record->isPlacedRight);
    }
    EXPECT_EQ(record->isXpGiven, c.marked);
    EXPECT_LT((record->itemPosition - lamp.transform().position()).magnitude(), 1e-5f);
    EXPECT_NE(std::find(analytics->events.begin(), analytics->events.end(),
                        "ItmPlcd_0_" + std::to_string(kTestSubCat) + "_7"),
              analytics->events.end());
}

INSTANTIATE_TEST_SUITE_P(
    Rule, PlacementXpTest,
    testing::Values(XpCase{"store_item_in_its_area", game::ObjectRelavance::SuperStore, true, 31, 10, true},
                    XpCase{"room_item", game::ObjectRelavance::Room, true, 31, 0, false},
                    XpCase{"store_item_outside_any_area", game::ObjectRelavance::SuperStore, false, 31, 0, false},
                    XpCase{"price_below_three", game::ObjectRelavance::SuperStore, true, 2, 0, true}),
    [](const auto& info) { return std::string(info.param.name); });

// ---- across sessions -------------------------------------------------------------

TEST_F(PickPlaceTest, ABoughtItemPlacedAndSavedIsBackAtItsPlaceInTheNextSession) {
    const game::ItemData* entry = gm().GetItem(game::CategoryName::Products, 4, 0);
    ASSERT_NE(entry, nullptr);
    const engine::Prefab* prefab = engine::PrefabRegistry::Find(entry->itemPrefab);
    ASSERT_NE(prefab, nullptr) << entry->itemPrefab;
    engine::GameObject* go = engine::Instantiate(*prefab, Vector3(0, 1, 2), Quaternion::identity());
    auto* plant = go->GetComponent<PlacableItem>();
    plant->SetSpawnedItemProp(*entry, go);
    ASSERT_NE(plant->itemsSavingProps, nullptr);
    plant->AddItemToSavingList();
    plant->OnNewSpawnItem();  // a fresh purchase starts its preview at once
    Step(3);
    hud().RotatePlacingItem(1);
    Step();
    ASSERT_TRUE(plant->canPlaceObject);
    hud().PlaceDynamicItem();
    const Vector3 placed = go->transform().position();
    const Quaternion turned = go->transform().rotation();
    gc().SaveData(false);
    ASSERT_TRUE(RunUntil(600, [this] { return !gc().isSavingData; }));

    auto saved = game::SerializationManager::LoadFile<game::PurchasedItemsData>("PurchasedItems");
    ASSERT_TRUE(saved.has_value());
    ASSERT_EQ(saved->savedItems.size(), 1u);
    EXPECT_TRUE(saved->savedItems[0]->isPlacedRight);
    // By id: the next visit's controller may be made where the first one was.
    const std::int64_t first = gc().GetInstanceID();
    ASSERT_TRUE(EnterGameWorld());
    ASSERT_TRUE(RunUntil(1200, [&] { return gc().GetInstanceID() != first && gc().gameStarted; }));
    engine::GameObject* back = nullptr;
    ASSERT_TRUE(RunUntil(600, [&] {
        for (PlacableItem* p : engine::FindObjectsOfType<PlacableItem>())
            if (p->gameObject().name() == entry->itemPrefab + "(Clone)") back = &p->gameObject();
        return back != nullptr;
    }));
    EXPECT_LT((back->transform().position() - placed).magnitude(), 1e-4f);
    EXPECT_GT(std::fabs(Quaternion::Dot(back->transform().rotation(), turned)), 0.9999f);
    EXPECT_TRUE(back->GetComponent<engine::Rigidbody>()->isKinematic()) << "solid where it was placed";
    EXPECT_TRUE(back->GetComponent<PlacableItem>()->itemsSavingProps->isPlacedRight);
}

// Placed, picked up again and thrown instead: the next session finds it loose where it
// came to rest, not standing solid in the air where it left the hands.
TEST_F(PickPlaceTest, APlacedItemPickedUpAndThrownComesBackLooseWhereItLay) {
    const game::ItemData* entry = gm().GetItem(game::CategoryName::Products, 4, 0);
    ASSERT_NE(entry, nullptr);
    engine::GameObject* go =
        engine::Instantiate(*engine::PrefabRegistry::Find(entry->itemPrefab), Vector3(0, 1, 2), Quaternion::identity());
    auto* plant = go->GetComponent<PlacableItem>();
    plant->SetSpawnedItemProp(*entry, go);
    plant->AddItemToSavingList();
    plant->OnNewSpawnItem();
    Step(3);
    ASSERT_TRUE(plant->canPlaceObject);
    hud().PlaceDynamicItem();
    const game::ItemSavingPropsPtr record = plant->itemsSavingProps;
    ASSERT_TRUE(record->isPlacedRight);
    Step(10);

    plant->OnInteract();  // taken up: the preview again
    EXPECT_FALSE(record->isPlacedRight) << "no longer placed once picked up";
    Step(3);
    plant->ThrowPickedObjects();  // the preview cancelled: thrown from the hands
    ASSERT_TRUE(RunUntil(1200, [&] { return record->positionSaved; }));
    const Vector3 lay = go->transform().position();
    EXPECT_LT(lay.y, 1.0f) << "on the floor";
    gc().SaveData(false);
    ASSERT_TRUE(RunUntil(600, [this] { return !gc().isSavingData; }));

    const game::GameController* first = &gc();
    ASSERT_TRUE(EnterGameWorld());
    ASSERT_TRUE(RunUntil(1200, [&] { return game::GameController::instance != first && gc().gameStarted; }));
    engine::GameObject* back = nullptr;
    ASSERT_TRUE(RunUntil(600, [&] {
        for (PlacableItem* p : engine::FindObjectsOfType<PlacableItem>())
            if (p->gameObject().name() == entry->itemPrefab + "(Clone)") back = &p->gameObject();
        return back != nullptr;
    }));
    Step(2);
    EXPECT_FALSE(back->GetComponent<engine::Rigidbody>()->isKinematic()) << "loose, not floating";
    EXPECT_FALSE(back->GetComponent<PlacableItem>()->itemsSavingProps->isPlacedRight);
    EXPECT_LT(Horizontal(back->transform().position() - lay), 0.05f) << "where it lay";
}

}  // namespace
}  // namespace test
