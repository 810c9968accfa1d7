/*
 * Exercises storage racks, their shelves and the parcels on them in a running warehouse: ids,
 * shelving, saving and restoring, carrying, throwing away and aiming. RackTest adds to the
 * warehouse fixture helpers that give a placed rack and a parcel in the player's hand. A typical
 * test places a rack, takes a parcel with HeldParcel and then calls OnInteract on a shelf, which
 * shelves whatever is held, so the order of the two matters. Slots are checked both on the shelf
 * objects and in PlayerPrefs, where a shelf keeps lists with one value per slot. The rack's id is
 * part of those keys and ties the stored slots to the same rack after a restart.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

#include "content/WarehouseItems.h"
#include "engine/ui/Graphic.h"
#include "core/ItemsSavingManager.h"
#include "engine/core/Debug.h"
#include "engine/media/Outline.h"
#include "engine/storage/Application.h"
#include "engine/storage/Files.h"
#include "engine/storage/PlayerPrefs.h"
#include "tests/support/CaseName.h"
#include "tests/support/WarehouseItemFixture.h"
#include "warehouse/Parcel.h"
#include "warehouse/RackShelf.h"
#include "warehouse/StorageRack.h"
#include "warehouse/WarehousePlacement.h"

namespace test {
namespace {

using engine::PlayerPrefs;
using game::AreaType;
using game::CategoryName;
using game::Parcel;
using game::RackShelf;
using game::StorageRack;
using game::ValidAreaType;

// What a judge reads off a parcel.
struct Facts {
    // The defaults are a parcel with nothing wrong, so a test names only the facts it wants
    // different.
    bool declarationValid = true;
    ValidAreaType route = ValidAreaType::ByRoad;
    bool weightValid = true;
    bool haveSticker = true;
    bool stickerValid = true;
};

class RackTest : public WarehouseItemTest {
protected:
    // A steel rack: three shelves of three slots.
    StorageRack& NewRack() {
        StorageRack& rack = TakeOut<StorageRack>(CategoryName::Racks, 1, 0);
        return rack;
    }
    // Lets four steps pass after placing, before the rack is handed over. In the default area it
    // ends up in the warehouse's list of racks; placed in SuperStore it stands there without being
    // listed.
    StorageRack& PlacedRack(AreaType area = AreaType::Warehouse) {
        StorageRack& rack = NewRack();
        PlaceIn(rack, &Area(area));
        Step(4);
        return rack;
    }
    static RackShelf& Shelf(StorageRack& rack, int i) {
        return *rack.RackShelf[static_cast<size_t>(i)]->GetComponent<RackShelf>();
    }
    // A delivery parcel picked up by the player, then given the facts.
    Parcel& HeldParcel(const Facts& f = {}) {
        // The deliveries' own parcel, the one the shelves re-create.
        const engine::Prefab* prefab = engine::PrefabRegistry::Find("ParcelBox");
        EXPECT_NE(prefab, nullptr);
        engine::GameObject* go = engine::Instantiate(*prefab, engine::Vector3(1, 1, 2), engine::Quaternion::identity());
        Step();  // its first frame draws its details
        Parcel& parcel = *go->GetComponent<Parcel>();
        parcel.OnInteract();
        EXPECT_EQ(Held(), go);
        // Set after the first frame on purpose: drawing the details then would overwrite facts
        // given earlier.
        parcel.isParcelDetailsValid = f.declarationValid;
        parcel.validRouteType = f.route;
        parcel.isWeightValid = f.weightValid;
        parcel.isHaveSticker = f.haveSticker;
        parcel.isStickerValid = f.stickerValid;
        return parcel;
    }
    // The fallback text tells a key that was never written from one that holds an empty string.
    static std::string Pref(const std::string& key) { return PlayerPrefs::GetString(key, "<absent>"); }
    // Each entry is one stored list with a value per slot. The type key is left out, since it
    // holds sprite names rather than numbers.
    static std::vector<std::string> SixValues(const RackShelf& s) {
        return {Pref(s.PrefKeyOcc()),    Pref(s.PrefKeyValid()),    Pref(s.PrefKeyRoute()),
                Pref(s.PrefKeyWeight()), Pref(s.PrefKeyStkValid()), Pref(s.PrefKeyStkHave())};
    }
};

// ---- rack ids ---------------------------------------------------------------------------

TEST_F(RackTest, RackIdsComeFromTheCounterOnceAndNeverRepeatAcrossSessions) {
    // With no counter stored the first rack gets 1. The key holds the next id to give, not the
    // last one given, so it reads 2 afterwards.
    ASSERT_FALSE(PlayerPrefs::HasKey(game::WarehouseManager::NextIdKey));
    StorageRack& first = PlacedRack();
    EXPECT_EQ(first.rackId, 1);
    EXPECT_EQ(first.itemsSavingProps->rackId, 1);
    EXPECT_EQ(PlayerPrefs::GetInt(game::WarehouseManager::NextIdKey), 2);
    StorageRack& second = NewRack();  // left in the preview: an id all the same
    Step();
    EXPECT_EQ(second.rackId, 2);
    EXPECT_EQ(second.itemsSavingProps->rackId, 2);

    Restart();
    std::vector<int> ids;
    ASSERT_TRUE(RunUntil(600, [&] { return engine::FindObjectsOfType<StorageRack>().size() == 2; }));
    Step(2);
    for (StorageRack* r : engine::FindObjectsOfType<StorageRack>()) ids.push_back(r->rackId);
    std::sort(ids.begin(), ids.end());
    EXPECT_EQ(ids, (std::vector<int>{1, 2})) << "restored racks keep their ids";
    EXPECT_EQ(PlayerPrefs::GetInt(game::WarehouseManager::NextIdKey), 3) << "and consume none";
    EXPECT_EQ(NewRack().rackId, 3);
}

// The preference file (with the counter) lost, the bought-item records (with the ids) kept:
// a new rack must not take a saved rack's id, or both would fill the same shelf keys.
TEST_F(RackTest, AfterALostCounterNewIdsStartAboveEveryRackIdInTheRecords) {
    StorageRack& first = PlacedRack();
    // A parcel on the old rack makes a shared id visible: the new rack would read the same shelf
    // keys and create the parcel a second time.
    HeldParcel();
    Shelf(first, 0).OnInteract();
    ASSERT_EQ(first.rackId, 1);
    // The records have to be complete before the restart, and saving can go on after the call
    // returns, hence the wait for isSavingData to clear.
    gc().SaveData(false);
    ASSERT_TRUE(RunUntil(600, [this] { return !gc().isSavingData; }));
    // The Save that follows writes the loss out, so the restarted session does not find the
    // counter again.
    PlayerPrefs::DeleteKey(game::WarehouseManager::NextIdKey);
    ASSERT_TRUE(PlayerPrefs::Save());
    Restart();
    ASSERT_TRUE(RunUntil(600, [&] { return engine::FindObjectsOfType<StorageRack>().size() == 1; }));
    Step(2);
    StorageRack& fresh = NewRack();
    Step();
    // The highest id in the records is 1, so the new rack takes 2 and the counter moves on to 3.
    EXPECT_EQ(fresh.rackId, 2);
    EXPECT_EQ(PlayerPrefs::GetInt(game::WarehouseManager::NextIdKey), 3);
    Step(4);
    int parcels = 0;
    for (const Parcel* p : engine::FindObjectsOfType<Parcel>()) parcels += p->isOnRack;
    EXPECT_EQ(parcels, 1) << "the shelved parcel comes back once";
}

TEST_F(RackTest, ShelfKeysNameTheProductTheRackAndTheShelf) {
    StorageRack& rack = NewRack();
    Step();
    // The keys are built from the rack's id at the time of the call, so changing the id changes
    // where the shelf reads and writes: id 7 and shelf 2 give SHELF:7:2.
    rack.rackId = 7;
    const std::string base = engine::Application::productName() + ":SHELF:7:2";
    RackShelf& shelf = Shelf(rack, 2);
    EXPECT_EQ(shelf.PrefKeyOcc(), base + ":OCC");
    EXPECT_EQ(shelf.PrefKeyValid(), base + ":VALID");
    EXPECT_EQ(shelf.PrefKeyRoute(), base + ":ROUTE");
    EXPECT_EQ(shelf.PrefKeyWeight(), base + ":WGT");
    EXPECT_EQ(shelf.PrefKeyStkValid(), base + ":STKVALID");
    EXPECT_EQ(shelf.PrefKeyStkHave(), base + ":STKHAVE");

    // A shelf whose container has no StorageRack still gets a key, with RackUNK in the id's place.
    auto* loose = engine::GameObject::Create("Loose shelf")->AddComponent<RackShelf>();
    loose->containingRack = engine::GameObject::Create("Not a rack");
    loose->shelfIndex = 4;
    EXPECT_EQ(loose->PrefKeyOcc(), engine::Application::productName() + ":SHELF:RackUNK:4:OCC");
}

// ---- shelving -----------------------------------------------------------------------------

TEST_F(RackTest, AParcelGoesIntoTheFirstFreeSlotAndTheShelfIsSavedAtOnce) {
    StorageRack& rack = PlacedRack();
    RackShelf& shelf = Shelf(rack, 0);
    Parcel& parcel = HeldParcel({.declarationValid = true, .route = ValidAreaType::ByRoad});
    shelf.OnInteract();
    EXPECT_EQ(Held(), nullptr);
    EXPECT_EQ(parcel.transform().parent(), shelf.rackItemPlacers[0].placerPoint.Get());
    EXPECT_TRUE(parcel.isOnRack);
    EXPECT_EQ(parcel.rack.Get(), &rack.gameObject());
    EXPECT_TRUE(parcel.gameObject().GetComponent<engine::Collider>()->enabled());
    Step(40);  // a glide into the hands that was under way does not carry it off
    EXPECT_LT((parcel.transform().position() - shelf.rackItemPlacers[0].placerPoint->position()).magnitude(), 1e-4f);
    EXPECT_NEAR(parcel.transform().localScale().x, parcel.originalScale.x, 1e-5f);
    // The six lists read alike because slot 0 holds a 1 in each: occupied, declaration valid, road
    // as route number 1, weight right, sticker valid, sticker present. The two free slots store 0.
    EXPECT_EQ(SixValues(shelf), (std::vector<std::string>(6, "1|0|0")));
    // Looks in the file itself, since a value read through PlayerPrefs does not show that it was
    // written out.
    const std::string onDisk = engine::Files::ReadAll(PlayerPrefs::FilePath()).value_or("");
    EXPECT_NE(onDisk.find(shelf.PrefKeyOcc()), std::string::npos) << "saved at once";
}

TEST_F(RackTest, AFullShelfRefusesAndTheFirstFreedSlotIsFilledNext) {
    StorageRack& rack = PlacedRack();
    RackShelf& shelf = Shelf(rack, 1);
    std::vector<Parcel*> shelved;
    for (int i = 0; i < 3; ++i) {
        shelved.push_back(&HeldParcel());
        shelf.OnInteract();
    }
    Parcel& extra = HeldParcel();
    shelf.OnInteract();
    EXPECT_EQ(Toast(), RackShelf::kFullText);
    EXPECT_EQ(Held(), &extra.gameObject()) << "stays in the hand";

    // Empties the hand by dropping the reference, so the shelved parcel can be picked up; the
    // extra one stays in the scene.
    gc().currentPicketItem.Reset();
    shelved[0]->OnInteract();  // taken back off slot 0
    EXPECT_FALSE(shelf.rackItemPlacers[0].isOccupied);
    EXPECT_EQ(Pref(shelf.PrefKeyOcc()), "0|1|1");
    // With slots 1 and 2 still taken, the parcel goes back into the gap at slot 0.
    shelf.OnInteract();
    EXPECT_EQ(shelved[0]->transform().parent(), shelf.rackItemPlacers[0].placerPoint.Get());
    EXPECT_EQ(Pref(shelf.PrefKeyOcc()), "1|1|1");
}

TEST_F(RackTest, OnlyParcelsGoOnAShelf) {
    StorageRack& rack = PlacedRack();
    engine::GameObject* lamp = engine::GameObject::Create("Lamp in hand");
    // Put straight into the hand without being picked up: the shelf only has to see a held object
    // that carries no Parcel.
    gc().currentPicketItem = lamp;
    Shelf(rack, 0).OnInteract();
    EXPECT_EQ(Toast(), RackShelf::kWrongItemText);
    EXPECT_FALSE(Shelf(rack, 0).HasParcel());
}

// ---- across sessions ----------------------------------------------------------------------

TEST_F(RackTest, AShelvedParcelKeepsItsChecksAcrossARestart) {
    StorageRack& rack = PlacedRack();
    // Four of the five facts differ from the defaults, so a parcel restored with default values
    // would fail. haveSticker stays true, which makes the case a sticker that is present but
    // wrong.
    const Facts f{.declarationValid = false, .route = ValidAreaType::BySea, .weightValid = false,
                  .haveSticker = true, .stickerValid = false};
    const std::string type = HeldParcel(f).TypeSprite();
    ASSERT_FALSE(type.empty());
    Shelf(rack, 1).OnInteract();
    HeldParcel();
    Shelf(rack, 1).OnInteract();
    EXPECT_EQ(Shelf(rack, 1).rackItemPlacers[0].productType, type);
    Restart();

    StorageRack* back = nullptr;
    // Waits for the parcel in slot 1, the last one shelved, before slot 0 is read. The rack is
    // looked up on each try, as it may not exist yet.
    ASSERT_TRUE(RunUntil(600, [&] {
        auto all = engine::FindObjectsOfType<StorageRack>();
        back = all.empty() ? nullptr : all.front();
        return back && Shelf(*back, 1).rackItemPlacers[1].placedItemRef;
    }));
    EXPECT_TRUE(Registered(warehouse().Rack, *back));
    RackShelf& shelf = Shelf(*back, 1);
    auto* parcel = shelf.rackItemPlacers[0].placedItemRef->GetComponent<Parcel>();
    ASSERT_NE(parcel, nullptr);
    // Lets the parcel's own first frames pass, which must not draw new details over the restored
    // ones.
    Step(2);
    EXPECT_FALSE(parcel->isParcelDetailsValid);
    EXPECT_EQ(parcel->validRouteType, ValidAreaType::BySea);
    EXPECT_FALSE(parcel->isWeightValid);
    // The box shows its type again, and the scale an overweight for that type.
    EXPECT_EQ(parcel->TypeSprite(), type);
    const engine::GameObject* picture = parcel->finalType.Get();
    ASSERT_NE(picture, nullptr);
    EXPECT_EQ(picture->GetComponent<engine::Image>()->sprite(), type);
    // The shelf stores whether the weight was right, not the figure, so a wrong one comes back as
    // a new figure in the overweight range of the restored type.
    const game::TypeData& drawn = parcel->types[static_cast<size_t>(parcel->typeIndex)];
    EXPECT_GE(parcel->FinalWeight, drawn.maxWeight + Parcel::kOverweightMin);
    EXPECT_LE(parcel->FinalWeight, drawn.maxWeight + Parcel::kOverweightMax);
    EXPECT_TRUE(parcel->isHaveSticker);
    EXPECT_FALSE(parcel->isStickerValid);
    EXPECT_TRUE(parcel->isOnRack);
    EXPECT_EQ(parcel->transform().parent(), shelf.rackItemPlacers[0].placerPoint.Get());
    EXPECT_FALSE(shelf.rackItemPlacers[2].isOccupied);
    EXPECT_FALSE(Shelf(*back, 0).HasParcel());
}

// Stored lists as a save could hold them, and what LoadShelf has to make of them. Values are
// separated by '|', one for each slot from slot 0 on.
struct LoadCase {
    const char* name;
    const char* occ;
    const char* route;
    const char* weight;
    const char* type;  // nullptr: a save from before types were kept
    std::vector<bool> occupied;  // per slot after the load
    // Checked on the slot even when it is left empty; the parcel's route is compared only when
    // there is one.
    int routeOfSlot0;
    const char* typeOfSlot0;  // nullptr: any type, drawn anew
};

class ShelfLoadTest : public RackTest, public testing::WithParamInterface<LoadCase> {};

// The weight a restored parcel shows lies in the range of the type it shows (overweight
// for it when its weight was wrong), so the scale and the type picture give the verdict
// kept for it.
TEST_P(ShelfLoadTest, StoredValuesAreReadUpToTheShorterLength) {
    const LoadCase& c = GetParam();
    StorageRack& rack = PlacedRack();
    RackShelf& shelf = Shelf(rack, 0);
    // A value to recognise: the row with route 'x' expects this 2 to stay, because a text that is
    // not a number leaves the slot's route as it was. A stored 0 does replace it.
    shelf.rackItemPlacers[0].validRouteType = 2;
    PlayerPrefs::SetString(shelf.PrefKeyOcc(), c.occ);
    PlayerPrefs::SetString(shelf.PrefKeyRoute(), c.route);
    PlayerPrefs::SetString(shelf.PrefKeyWeight(), c.weight);
    if (c.type) {
        PlayerPrefs::SetString(shelf.PrefKeyType(), c.type);
    } else {
        // A missing key, rather than an empty list, stands for the older save.
        PlayerPrefs::DeleteKey(shelf.PrefKeyType());
    }
    shelf.LoadShelf();
    // With '1|0' the third slot has no entry and stays free; with '0|1|1|1' the fourth entry has
    // no slot and is dropped.
    for (size_t i = 0; i < c.occupied.size(); ++i) {
        EXPECT_EQ(shelf.rackItemPlacers[i].isOccupied, c.occupied[i]) << "slot " << i;
        EXPECT_EQ(static_cast<bool>(shelf.rackItemPlacers[i].placedItemRef), c.occupied[i]) << "slot " << i;
    }
    EXPECT_EQ(shelf.rackItemPlacers[0].validRouteType, c.routeOfSlot0);
    if (!c.occupied[0]) return;
    const Parcel& parcel = *shelf.rackItemPlacers[0].placedItemRef->GetComponent<Parcel>();
    EXPECT_EQ(static_cast<int>(parcel.validRouteType), c.routeOfSlot0);
    ASSERT_GE(parcel.typeIndex, 0) << "every restored parcel shows a type";
    if (c.typeOfSlot0) {
        EXPECT_EQ(parcel.TypeSprite(), c.typeOfSlot0);
    }
    const game::TypeData& type = parcel.types[static_cast<size_t>(parcel.typeIndex)];
    const int low = parcel.isWeightValid ? type.minWeight : type.maxWeight + Parcel::kOverweightMin;
    const int high = parcel.isWeightValid ? type.maxWeight : type.maxWeight + Parcel::kOverweightMax;
    EXPECT_GE(parcel.FinalWeight, low);
    EXPECT_LE(parcel.FinalWeight, high);
    // A type drawn for an older save is kept from now on.
    EXPECT_EQ(shelf.rackItemPlacers[0].productType, parcel.TypeSprite());
    // The key holds the types of all slots in one text; slot 0's comes first, so only the start is
    // compared.
    EXPECT_EQ(Pref(shelf.PrefKeyType()).substr(0, parcel.TypeSprite().size()), parcel.TypeSprite());
}

// A type name the parcel does not know is treated like a missing one: the last row expects some
// known type, drawn anew, which the slot then keeps.
INSTANTIATE_TEST_SUITE_P(
    Values, ShelfLoadTest,
    testing::Values(
        LoadCase{"two_entries_on_three_slots", "1|0", "1|0", "1|1", nullptr, {true, false, false}, 1, nullptr},
        LoadCase{"overweight", "1|0|0", "3|0|0", "0|0|0", nullptr, {true, false, false}, 3, nullptr},
        LoadCase{"route_not_a_number", "1|0|0", "x|0|0", "1", nullptr, {true, false, false}, 2, nullptr},
        LoadCase{"longer_than_the_shelf", "0|1|1|1", "0|0|0|0", "1|1|1|1", nullptr, {false, true, true}, 0, nullptr},
        LoadCase{"with_its_type", "1|0|0", "1|0|0", "1|0|0", "type_tools_5-9_kg||", {true, false, false}, 1,
                 "type_tools_5-9_kg"},
        LoadCase{"overweight_with_its_type", "1|0|0", "1|0|0", "0|0|0", "type_documents_1-3_kg||",
                 {true, false, false}, 1, "type_documents_1-3_kg"},
        LoadCase{"unknown_type_is_drawn_anew", "1|0|0", "1|0|0", "1|0|0", "type_rocks_90-99_kg||",
                 {true, false, false}, 1, nullptr}),
    [](const auto& info) { return std::string(info.param.name); });

// ---- carrying and throwing -----------------------------------------------------------------

TEST_F(RackTest, ARackWithParcelsCannotBeThrownAway) {
    StorageRack& rack = PlacedRack();
    HeldParcel();
    Shelf(rack, 2).OnInteract();
    rack.OnInteract();  // picked up: carried out of the warehouse area
    // The warehouse is the one area the rack is in, so leaving it empties the list, and a throw
    // now means getting rid of the rack, not putting it back.
    rack.OnTriggerExit(*rack.areaTriggers.front().Get());
    ASSERT_TRUE(rack.areaTriggers.empty());
    rack.ThrowPickedObjects();
    EXPECT_EQ(Toast(), StorageRack::kNotEmptyText);
    EXPECT_EQ(Held(), &rack.gameObject());
    EXPECT_TRUE(Registered(warehouse().Rack, rack));
    // The refused throw leaves the rack in the hand and in the list but ends its right placement,
    // so placing it again counts as new.
    EXPECT_FALSE(rack.itemsSavingProps->isPlacedRight);
}

TEST_F(RackTest, AnEmptyRackThrownAwayLeavesTheWarehouse) {
    StorageRack& rack = PlacedRack();
    rack.OnInteract();
    rack.areaTriggers.clear();
    rack.ThrowPickedObjects();
    EXPECT_FALSE(Registered(warehouse().Rack, rack));
    Step(3);
    EXPECT_EQ(Held(), nullptr);
}

TEST_F(RackTest, CancelledInsideTheWarehouseTheRackGoesBackWithItsParcelsSolid) {
    StorageRack& rack = PlacedRack();
    Parcel& parcel = HeldParcel();
    Shelf(rack, 0).OnInteract();
    const engine::Vector3 placed = rack.transform().position();
    rack.OnInteract();
    EXPECT_FALSE(parcel.gameObject().GetComponent<engine::Collider>()->enabled()) << "off while carried";
    Step(5);
    // The rack is still inside the warehouse area, so the throw is a cancel and puts it back where
    // it was picked up.
    rack.ThrowPickedObjects();
    EXPECT_LT((rack.transform().position() - placed).magnitude(), 1e-4f);
    EXPECT_TRUE(parcel.gameObject().GetComponent<engine::Collider>()->enabled());
    EXPECT_EQ(Held(), nullptr);
    EXPECT_TRUE(Registered(warehouse().Rack, rack));
    EXPECT_TRUE(rack.itemsSavingProps->positionSaved);
}

TEST_F(RackTest, PlacedAgainInTheWarehousePaysXpOnceAndTellsAgainOnlyAfterARefusedThrow) {
    StorageRack& rack = PlacedRack();
    // Read after the first placement, so the comparison at the end covers only the later ones.
    const int xp = profile().playerXP;
    EXPECT_EQ(Events("BnkConveyorPlcd_1_1_0"), 1);
    rack.OnInteract();
    Step(3);
    // No new area is passed: the rack is still in the warehouse it was picked up in.
    PlaceIn(rack, nullptr);
    EXPECT_EQ(Events("BnkConveyorPlcd_1_1_0"), 1) << "still placed right";
    HeldParcel();
    Shelf(rack, 0).OnInteract();
    rack.OnInteract();
    // Outside the warehouse and with a parcel on a shelf the throw is refused; that clears
    // isPlacedRight, so the next placement is told again and the event count goes from 1 to 2.
    rack.areaTriggers.clear();
    rack.ThrowPickedObjects();  // refused, and no longer placed right
    PlaceIn(rack, &Area(AreaType::Warehouse));
    EXPECT_EQ(Events("BnkConveyorPlcd_1_1_0"), 2);
    EXPECT_EQ(profile().playerXP, xp);
    EXPECT_TRUE(Registered(warehouse().Rack, rack));
}

TEST_F(RackTest, AnAreaVolumeThatIsGoneDoesNotHideTheOneEnteredBeforeIt) {
    StorageRack& rack = NewRack();
    rack.OnTriggerEnter(Area(AreaType::Warehouse));
    engine::Collider& room = Area(AreaType::StorageRoom);
    rack.OnTriggerEnter(room);
    // The storage room was entered last, so it is at the back of the list. After the step its
    // entry is still there but empty, and placing has to pass over it to the warehouse before it.
    engine::Destroy(&room.gameObject());
    Step();
    ASSERT_EQ(rack.areaTriggers.back().Get(), nullptr);
    PlaceIn(rack, nullptr);
    EXPECT_TRUE(Registered(warehouse().Rack, rack)) << "placed in the warehouse it is still in";
    EXPECT_TRUE(rack.itemsSavingProps->isPlacedRight);
}

// ---- freeing slots --------------------------------------------------------------------------

TEST_F(RackTest, AParcelTakenFromARackOutsideTheWarehouseFreesItsSlot) {
    // This rack is not in the warehouse's list, so the slot has to be freed without finding the
    // rack there.
    StorageRack& rack = PlacedRack(AreaType::SuperStore);
    ASSERT_FALSE(Registered(warehouse().Rack, rack));
    Parcel& parcel = HeldParcel();
    Shelf(rack, 0).OnInteract();
    parcel.OnInteract();
    EXPECT_EQ(Held(), &parcel.gameObject());
    EXPECT_FALSE(Shelf(rack, 0).rackItemPlacers[0].isOccupied);
    EXPECT_EQ(Pref(Shelf(rack, 0).PrefKeyOcc()), "0|0|0") << "the next start creates nothing there";
}

// rack and point say whether the call gets the real one; shelf is the index asked for, and 9 is
// beyond the three there are. In the warning {rack} stands for the rack's name, filled in at run
// time.
struct MissCase {
    const char* name;
    bool rack;
    int shelf;
    bool point;
    const char* warning;
};

class RemoveMissTest : public RackTest, public testing::WithParamInterface<MissCase> {};

TEST_P(RemoveMissTest, AMissIsAWarningAndChangesNothing) {
    const MissCase& c = GetParam();
    StorageRack& rack = PlacedRack();
    HeldParcel();
    Shelf(rack, 0).OnInteract();
    engine::LogCapture log;
    // The rack's own transform exists but belongs to no slot, so the rack and the shelf are found
    // and only the search for the point fails.
    engine::Transform* point = c.point ? Shelf(rack, 0).rackItemPlacers[0].placerPoint.Get() : &rack.transform();
    warehouse().RemoveParcelFromRack(c.rack ? &rack.gameObject() : nullptr, c.shelf, point);
    std::string warning = c.warning;
    if (const size_t at = warning.find("{rack}"); at != std::string::npos)
        warning.replace(at, 6, rack.gameObject().name());
    EXPECT_TRUE(log.Contains(engine::LogType::Warning, warning)) << warning;
    EXPECT_TRUE(Shelf(rack, 0).rackItemPlacers[0].isOccupied);
}

INSTANTIATE_TEST_SUITE_P(
    Misses, RemoveMissTest,
    testing::Values(MissCase{"no_rack", false, 0, true, "Rack not found in the list."},
                    MissCase{"no_such_shelf", true, 9, true, "Shelf with ID 9 not found in rack {rack}."},
                    MissCase{"no_such_point", true, 0, false, "Placing point not found in shelf 0 of rack {rack}."}),
    [](const auto& info) { return std::string(info.param.name); });

// ---- aiming at a rack ------------------------------------------------------------------------

TEST_F(RackTest, UprightsAndShelvesForwardTheAimToTheRack) {
    StorageRack& rack = PlacedRack();
    game::RackPlacabaleDetector* upright = nullptr;
    // Keeps the last detector found; one is enough to try the forwarding.
    for (auto* d : rack.gameObject().GetComponentsInChildren<game::RackPlacabaleDetector>()) upright = d;
    ASSERT_NE(upright, nullptr);
    upright->OnHoverItems();
    EXPECT_EQ(Caption(), "Tap To Pick " + rack.itemName);
    EXPECT_TRUE(rack.gameObject().GetComponent<engine::Outline>()->enabled());
    upright->TurnOffOutline();
    EXPECT_FALSE(rack.gameObject().GetComponent<engine::Outline>()->enabled());

    HeldParcel();
    Shelf(rack, 0).OnHoverItems();
    EXPECT_EQ(Caption(), StorageRack::kParcelHoverText);
    auto* picker = rack.gameObject().AddComponent<game::RackPickableDetector>();
    picker->rackReference = &rack.gameObject();
    picker->OnInteract();  // hands full: not forwarded
    EXPECT_FALSE(rack.isObjectInteracting);
    // Shelving the parcel empties the hands, which is what lets the next forwarded interaction
    // pick the rack up.
    Shelf(rack, 0).OnInteract();
    upright->OnInteract();
    EXPECT_TRUE(rack.isObjectInteracting) << "empty hands pick the rack up";
    EXPECT_EQ(Held(), &rack.gameObject());
}

}  // namespace
}  // namespace test
