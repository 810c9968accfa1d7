/*
 * Plays the van's delivery cycle in the loaded game world: parcels dropped on the bed are counted
 * and saved, a full load departs after a delay, is judged and paid, and the van drives home. The
 * tests act through physics steps and read the result from the van's flags, its sign, the toast,
 * the player's profile and the saved preference string. A restart fixture reloads the preferences
 * and the scene, then has to configure the new van before the warehouse restores the load into it.
 */
#include <gtest/gtest.h>

#include <optional>

#include <algorithm>
#include <functional>
#include <string>
#include <vector>

#include "core/PlayerData.h"
#include "engine/core/Debug.h"
#include "engine/core/Engine.h"
#include "engine/core/Scene.h"
#include "engine/core/Time.h"
#include "engine/storage/PlayerPrefs.h"
#include "engine/ui/Graphic.h"
#include "tests/machines/MachinesFixture.h"
#include "warehouse/ParcelManager.h"

namespace test {
namespace {

using engine::Vector3;
using game::Parcel;
using game::ValidAreaType;
using game::VanParcelTrigger;

// The expected signs ("3/3") and the three-parcel load cases spell this number out, so a change
// here means changing them too.
constexpr int kCapacity = 3;

// The game world's own van, with a capacity of 3 and our parcel template.
class VanTest : public MachinesTest {
protected:
    // The base set-up comes first because Prepare reaches the van through the warehouse it
    // provides.
    void SetUp() override {
        MachinesTest::SetUp();
        Prepare();
    }
    // Configures whichever van is current, so it has to run again after a scene reload or a change
    // of worldParcels_. The template list gets exactly one entry, which makes 0 the only prefab
    // index a saved load can use. If "ParcelBox" is not registered, the plain test parcel is used
    // instead.
    void Prepare() {
        VanParcelTrigger& v = van();
        v.MaxLimitOfVan = kCapacity;
        const engine::Prefab* world = worldParcels_ ? engine::PrefabRegistry::Find("ParcelBox") : nullptr;
        v.parcelPrefabs = {world ? *world : ParcelPrefab()};
    }
    // The deliveries' own parcels (with product types) instead of the plain test parcel.
    bool worldParcels_ = false;
    // Looked up on every call, because a restart replaces the scene and with it the van; don't
    // hold the reference across one.
    VanParcelTrigger& van() {
        return *warehouse().vanTrigger->GetComponent<VanParcelTrigger>();
    }
    engine::Transform& vanBody() { return van().vanObject->transform(); }
    Vector3 Parking() { return van().pathPoints.front()->position(); }

    // Dropped onto the bed from just above it.
    void Load(Parcel& p) {
        p.transform().SetPosition(van().parcelSpawnPoint->position());
        // The body has to be dynamic to fall onto the bed, and clearing its velocity keeps an
        // earlier throw or fall from carrying it off again.
        Body(p).SetIsKinematic(false);
        Body(p).SetVelocity(Vector3());
        Step(2);
    }
    // An incorrect parcel differs from a correct one only in its sticker. The returned reference
    // is good until the load is judged, since judging destroys the parcels.
    Parcel& LoadNew(bool correct, ValidAreaType route = ValidAreaType::ByRoad) {
        Parcel& p = MakeCorrectParcel(kFloor + Vector3(1.0f, 0.3f, 1.0f), route);
        if (!correct) p.isStickerValid = false;
        Load(p);
        return p;
    }
    // Out of the hands and back onto the bed, as a throw into the van would.
    void PutBack(Parcel& p) {
        // Letting go comes first, so the hands no longer hold the parcel when Load moves it. Load
        // then drops whatever speed the throw gave it.
        p.ThrowPickedObjects();
        Step(3);
        Load(p);
    }
    std::string Sign() { return van().countingText->text(); }
    std::string Saved() { return engine::PlayerPrefs::GetString(VanParcelTrigger::SaveKey); }
    int Events(const char* name) {
        return static_cast<int>(std::count(analytics->requested.begin(), analytics->requested.end(), name));
    }
    // Judging is recognised by the van turning back, or by the result toast once the van is no
    // longer started. The second half relies on no earlier result still being on the toast when
    // the wait begins.
    bool RunUntilJudged(int maxFrames = 2000) {
        return RunUntil(maxFrames, [&] { return van().isVanMoveBack || (!van().isVanStarted && Saw("Valid Submissions")); });
    }
    bool Saw(const char* text) { return Toast().find(text) != std::string::npos; }
    // A pending start counts as not parked, so the wait cannot end in the delay between a full
    // load and its departure.
    bool RunUntilParked(int maxFrames = 3000) {
        return RunUntil(maxFrames, [&] { return !van().isVanStarted && !van().isVanMoveBack && !van().vanStartTriggered; });
    }
};

// ---- loads ------------------------------------------------------------------------

struct LoadCase {
    const char* name;
    std::vector<int> parcels;  // per parcel in load order: 1 correct, 0 wrong sticker, 2 valid but another route
    // Cash and xp are changes against the balance before loading; the other three are the totals
    // expected after judging.
    int cash, xp, valid, invalid, streak;
    const char* toast;
};

class VanLoadTest : public VanTest, public testing::WithParamInterface<LoadCase> {};

TEST_P(VanLoadTest, AFullLoadLeavesTwoSecondsLaterAndIsPaidOnceAtTheEnd) {
    const LoadCase& c = GetParam();
    const auto cash = profile().playerCash;
    const auto xp = profile().playerXP;
    // These handles turn false once their parcel is destroyed, which lets the test check for
    // destruction without touching a dead object.
    std::vector<engine::Ref<Parcel>> load;
    for (int kind : c.parcels) {
        // Kind 2 has correct details but goes by train, which this van must judge invalid.
        Parcel& p = kind == 2 ? LoadNew(true, ValidAreaType::ByTrain) : LoadNew(kind == 1);
        load.emplace_back(&p);
    }
    EXPECT_EQ(van().parcelCount, kCapacity);
    EXPECT_EQ(Sign(), "Parcel Deliverd: 3/3");
    EXPECT_TRUE(van().vanStartTriggered);
    // Checking on both sides of the two seconds pins the delay: still waiting after these frames,
    // on its way ten frames later.
    Step(120);  // 1.9 s after the third parcel
    EXPECT_FALSE(van().isVanStarted);
    Step(10);
    EXPECT_TRUE(van().isVanStarted);

    ASSERT_TRUE(RunUntilJudged());
    EXPECT_EQ(Toast(), c.toast);
    EXPECT_EQ(profile().playerCash, cash + c.cash);
    EXPECT_EQ(profile().playerXP, xp + c.xp);
    const auto& stats = warehouse().warehouseSaveableData;
    EXPECT_EQ(stats.DailyValidSubmission, c.valid);
    EXPECT_EQ(stats.DailyinValidSubmission, c.invalid);
    EXPECT_EQ(stats.streak, c.streak);
    EXPECT_EQ(Events(VanParcelTrigger::kValidEvent), c.valid);
    EXPECT_EQ(Events(VanParcelTrigger::kInvalidEvent), c.invalid);
    // Destruction takes effect by the next frame, so the handles are checked only after it.
    Step();
    for (const auto& p : load) EXPECT_FALSE(p) << "destroyed after judging";
    EXPECT_EQ(van().parcelCount, 0);
    EXPECT_EQ(Sign(), "Parcel Deliverd: 0/3");
    EXPECT_EQ(Saved(), R"({"parcels":[]})");

    // Waiting for the whole way back shows that the return trip neither pays nor counts the load
    // again.
    ASSERT_TRUE(RunUntilParked());
    EXPECT_LT(Vector3::Distance(vanBody().position(), Parking()), VanParcelTrigger::kArrived + 1e-4f);
    EXPECT_TRUE(van().textPanel->activeSelf());
    EXPECT_EQ(profile().playerCash, cash + c.cash) << "paid once";
    EXPECT_EQ(stats.DailyValidSubmission + stats.DailyinValidSubmission, kCapacity);
}

// A valid parcel brings 5 cash and 2 xp, an invalid one costs 2 cash. Two right and one wrong thus
// give 2 * 5 - 2 = 8 cash and 4 xp, and three wrong give -6 and none. The case names become part
// of the test names, so they may hold only letters, digits and underscores.
INSTANTIATE_TEST_SUITE_P(
    Loads, VanLoadTest,
    testing::Values(LoadCase{"all_correct", {1, 1, 1}, 15, 6, 3, 0, 3, "Invalid Submissions 0 Valid Submissions 3"},
                    LoadCase{"two_correct_then_a_wrong_one", {1, 1, 0}, 8, 4, 2, 1, 0,
                             "Invalid Submissions 1 Valid Submissions 2"},
                    LoadCase{"all_wrong_one_of_another_route", {0, 2, 0}, -6, 0, 0, 3, 0,
                             "Invalid Submissions 3 Valid Submissions 0"}),
    [](const auto& info) { return std::string(info.param.name); });

struct TakeOutCase {
    const char* name;
    bool onTheRoad;  // taken out while driving, else while the start is still pending
};

class VanTakeOutTest : public VanTest, public testing::WithParamInterface<TakeOutCase> {};

// Both moments must end alike: the load drops to two, takes the third parcel back and earns 3 * 5
// = 15 once. Before departure this exercises the pending start, on the road the halt and the
// resumed drive.
TEST_P(VanTakeOutTest, AParcelTakenOutAndPutBackStillGoesWithItsLoadPaidOnce) {
    const auto cash = profile().playerCash;
    LoadNew(true);
    LoadNew(true);
    Parcel& third = LoadNew(true);
    if (GetParam().onTheRoad) {
        ASSERT_TRUE(RunUntil(400, [&] { return Vector3::Distance(vanBody().position(), Parking()) > 2.0f; }));
    } else {
        // About half of the delay, so the start is still pending when the parcel is picked up.
        Step(64);
    }
    PickUp(third);
    EXPECT_EQ(van().parcelCount, 2);
    EXPECT_EQ(Sign(), "Parcel Deliverd: 2/3");
    EXPECT_EQ(third.VanArea.Get(), nullptr);
    if (GetParam().onTheRoad) {
        // Taken after the pick-up and compared exactly 60 frames later, so even a slow creep would
        // fail.
        const Vector3 halted = vanBody().position();
        Step(60);
        EXPECT_EQ(vanBody().position(), halted) << "it stops where it is";
        // A trigger collider would let the parcel fall through, so the bed has to be solid while
        // the van stands on the road.
        EXPECT_FALSE(engine::GameObject::Find("VanBed")->GetComponent<engine::Collider>()->isTrigger())
            << "its bed takes a parcel put back";
    }
    PutBack(third);
    Step(60);  // it rests on the bed, also of a van halted on the road
    EXPECT_EQ(van().parcelCount, 3);
    EXPECT_EQ(third.transform().parent(), &vanBody());
    ASSERT_TRUE(RunUntilJudged());
    EXPECT_EQ(Toast(), "Invalid Submissions 0 Valid Submissions 3");
    EXPECT_EQ(profile().playerCash, cash + 15);
    ASSERT_TRUE(RunUntilParked());
    EXPECT_EQ(profile().playerCash, cash + 15) << "paid once";
    EXPECT_EQ(warehouse().warehouseSaveableData.DailyValidSubmission, 3);
}

INSTANTIATE_TEST_SUITE_P(Moments, VanTakeOutTest,
                         testing::Values(TakeOutCase{"before_it_leaves", false}, TakeOutCase{"on_the_road", true}),
                         [](const auto& info) { return std::string(info.param.name); });

// ---- in one place only ------------------------------------------------------------------

TEST_F(VanTest, AParcelAJudgeOrARackHoldsIsNotLoadedAndOneTakenByAJudgeIsNotPaidAgain) {
    Parcel& judged = MakeCorrectParcel(kFloor + Vector3(1.0f, 0.3f, 1.0f), ValidAreaType::ByRoad);
    judged.MarkBeingJudged();
    Load(judged);
    Parcel& shelved = MakeCorrectParcel(kFloor + Vector3(1.5f, 0.3f, 1.0f), ValidAreaType::ByRoad);
    shelved.isOnRack = true;
    Load(shelved);
    EXPECT_EQ(van().parcelCount, 0);
    EXPECT_EQ(judged.VanArea.Get(), nullptr);
    // Both are removed so the second half starts with a clear bed.
    engine::Destroy(&judged.gameObject());
    engine::Destroy(&shelved.gameObject());
    Step();

    const auto cash = profile().playerCash;
    Parcel& taken = LoadNew(true);
    LoadNew(true);
    LoadNew(true);
    taken.MarkBeingJudged();  // a gate it fell into has it now
    ASSERT_TRUE(RunUntilJudged());
    EXPECT_EQ(Toast(), "Invalid Submissions 0 Valid Submissions 2");
    EXPECT_EQ(profile().playerCash, cash + 10);
}

// Judging destroys the parcel, so a belt still waiting on it has to be released or it would stay
// occupied with nothing on it.
TEST_F(VanTest, AParcelStillRidingABeltWhenTheVanLeavesFreesTheBelt) {
    LoadNew(true);
    LoadNew(true);
    Parcel& rider = LoadNew(true);
    // A belt whose way runs over the bed, blocked by a door: the parcel halts in the van.
    game::ConveyorBelt& belt = MakeBelt(kFloor + Vector3(-2.0f, 0.0f, 4.0f));
    const Vector3 at = rider.transform().position();
    const Vector3 ahead = vanBody().forward();
    engine::GameObject* point = engine::GameObject::Create("Over The Bed");
    point->transform().SetPosition(at + ahead * 0.8f);
    belt.targetPoints = {engine::Ref<engine::Transform>(&point->transform())};
    belt.placingPoint.Reset(&rider.transform());
    // The door stands at 0.45, between the parcel and the target at 0.8, and is turned with the
    // van so that it lies across the way.
    content::BuildSolid({.name = "Closed Door", .position = at + ahead * 0.45f, .size = Vector3(1.0f, 1.0f, 0.05f),
                         .rotation = vanBody().rotation(), .tag = "Door"});
    // Set by hand because this parcel was dropped into the van and did not come onto the belt by
    // being placed there.
    rider.isOnBelt = true;
    belt.MoveTargets(&rider.gameObject());
    Step(2);
    // These three establish the situation under test: halted, holding the belt, and still counted
    // in the van's load.
    ASSERT_TRUE(Mover(rider).isPaused);
    ASSERT_TRUE(belt.isBeltOcuupied);
    ASSERT_EQ(van().parcelCount, kCapacity);
    ASSERT_TRUE(RunUntilJudged());
    Step(2);
    EXPECT_FALSE(belt.isBeltOcuupied);
    EXPECT_EQ(Toast(), "Invalid Submissions 0 Valid Submissions 3");
}

// ---- the saved load ----------------------------------------------------------------------

TEST_F(VanTest, TheLoadIsSavedAtEveryChangeAndARollingOutParcelLeavesIt) {
    Parcel& p = LoadNew(true);
    // The route is stored as a number, 1 being the default ByRoad, and the index 0 points at the
    // single template from Prepare.
    EXPECT_EQ(Saved(),
              R"({"parcels":[{"vanArea":{"instanceID":0},"prefabIndex":0,"isParcelDetailsValid":true,)"
              R"("isStickerValid":true,"isWeightValid":true,"validRouteType":1,"productType":null}]})")
        << "a parcel without a product type saves none";
    EXPECT_EQ(p.transform().parent(), &vanBody()) << "it rides with the van";
    // Loading made the parcel a child of the van, so it is detached before being moved off the
    // bed.
    p.transform().SetParent(nullptr, true);
    p.transform().SetPosition(Parking() + Vector3(-3.0f, 0.5f, 0.0f));  // rolled off the bed
    Step(2);
    EXPECT_EQ(van().parcelCount, 0);
    EXPECT_EQ(Sign(), "Parcel Deliverd: 0/3");
    EXPECT_EQ(Saved(), R"({"parcels":[]})");
    EXPECT_EQ(p.VanArea.Get(), nullptr);
}

class VanRestartTest : public VanTest {
protected:
    // The game world again, as after quitting: our template goes to the van before the
    // warehouse's load asks it to restore its load.
    bool Restart(const std::function<void()>& eachFrame = [] {}) {
        // Rereading the preferences drops anything not written to the file, so only what was
        // really saved can come back.
        engine::PlayerPrefs::Reload();
        engine::SceneManager::LoadScene(content::kGameWorldSceneIndex);
        // Waits for the gap in which the new van exists but the warehouse data is not yet
        // initialised. Configuring it later could let the restore run with the scene's own
        // templates and capacity; if the gap is not found, the restart fails.
        const bool built = RunUntil(60, [] {
            auto* wm = game::WarehouseManager::instance;
            return wm && wm->vanTrigger && wm->vanTrigger->GetComponent<VanParcelTrigger>()->parcelCount == 0 &&
                   !wm->isDataInitialized;
        });
        if (!built) return false;
        Prepare();
        // The callback runs before the check for the started game, so it also sees the frames in
        // which parcels return during loading.
        return RecordLoadingUntil(1200, [&] {
            eachFrame();
            return game::GameController::instance->gameStarted;
        });
    }
};

TEST_F(VanRestartTest, TheLoadComesBackThroughThePreferenceFileOneParcelEveryTwoSeconds) {
    LoadNew(true);
    Parcel& second = MakeCorrectParcel(kFloor + Vector3(1.0f, 0.3f, 1.0f), ValidAreaType::ByAir);
    // Every checked field differs from the first parcel's, so swapped or defaulted values would
    // show.
    second.isParcelDetailsValid = second.isStickerValid = second.isWeightValid = false;
    Load(second);

    // The sign and the clock at each change of the count.
    std::vector<std::pair<std::string, double>> changes;
    // The manager and the van can be absent while the scene loads, hence the null checks. An entry
    // is added only when the text changes, so its time is that of the first frame showing it.
    const auto watch = [&] {
        auto* wm = game::WarehouseManager::instance;
        auto* v = wm && wm->vanTrigger ? wm->vanTrigger->GetComponent<VanParcelTrigger>() : nullptr;
        if (!v || !v->countingText) return;
        const std::string sign = v->countingText->text();
        if (changes.empty() || changes.back().first != sign) changes.emplace_back(sign, engine::Time::time());
    };
    ASSERT_TRUE(Restart(watch));
    ASSERT_TRUE(RunUntil(400, [&] {
        watch();
        return van().parcelCount == 2;
    }));
    ASSERT_GE(changes.size(), 2u);
    // Counted from the end because the sign's earlier texts, such as the empty van's, are recorded
    // as well.
    const auto& one = changes[changes.size() - 2];
    const auto& two = changes.back();
    EXPECT_EQ(one.first, "Parcel Deliverd: 1/3");
    EXPECT_EQ(two.first, "Parcel Deliverd: 2/3");
    EXPECT_NEAR(two.second - one.second, VanParcelTrigger::kRestoreInterval, 0.02);
    Step(2);
    ASSERT_EQ(van().parcelsInVan.size(), 2u);
    const Parcel& a = *van().parcelsInVan[0];
    const Parcel& b = *van().parcelsInVan[1];
    EXPECT_TRUE(a.spawnInVan);
    EXPECT_TRUE(a.isParcelDetailsValid && a.isStickerValid && a.isWeightValid);
    EXPECT_EQ(a.validRouteType, ValidAreaType::ByRoad);
    EXPECT_FALSE(b.isParcelDetailsValid || b.isStickerValid || b.isWeightValid);
    EXPECT_EQ(b.validRouteType, ValidAreaType::ByAir);
    EXPECT_EQ(a.transform().parent(), &vanBody());
}

// A parcel thrown in while the load is still coming back joins it; the parcels not yet
// recreated stay in what is saved, so a second restart brings every one of them back.
TEST_F(VanRestartTest, AChangeWhileTheLoadComesBackKeepsThePartsStillToCome) {
    // With the usual capacity the third parcel would fill the van and start a delivery; ten leaves
    // the load waiting to be saved.
    van().MaxLimitOfVan = 10;
    for (int i = 0; i < 3; ++i) LoadNew(true);
    // The load is written again at the frame the first parcel is back, however long the
    // rest of the start-up takes: the two still to come stay in it.
    std::optional<size_t> savedMidway;
    ASSERT_TRUE(Restart([&] {
        // Acts once, on the first frame with one parcel back. The optional tells "that frame did
        // not come" from a save that could not be read, which counts as 0.
        if (savedMidway || van().parcelCount != 1) return;
        van().SaveVanParcels();
        const auto midway = VanParcelTrigger::FromJson(Saved());
        savedMidway = midway ? midway->parcels.size() : 0u;
    }));
    ASSERT_TRUE(savedMidway.has_value());
    // One parcel already in the van plus two still to come.
    EXPECT_EQ(*savedMidway, 3u) << Saved();
    ASSERT_TRUE(RunUntil(600, [&] { return van().parcelCount == 3; }));
    van().SaveVanParcels();
    EXPECT_EQ(VanParcelTrigger::FromJson(Saved())->parcels.size(), 3u);
}

// The type each parcel showed comes back with it; an older load without types gets types
// whose ranges agree with the stored weight check.
TEST_F(VanRestartTest, ARestoredParcelShowsItsTypeAndAWeightInItsRange) {
    worldParcels_ = true;
    // SetUp already configured the van with the plain parcel, so the template is chosen again; the
    // flag stays set for the restarts below.
    Prepare();
    const engine::Prefab* box = engine::PrefabRegistry::Find("ParcelBox");
    ASSERT_NE(box, nullptr);
    Parcel& heavy = *engine::Instantiate(*box, kFloor + Vector3(1.0f, 0.3f, 1.0f), engine::Quaternion::identity())
                         ->GetComponent<Parcel>();
    Step();  // its first frame draws its details
    Load(heavy);
    ASSERT_EQ(van().parcelCount, 1);
    ASSERT_FALSE(heavy.types.empty());
    const std::string type = heavy.TypeSprite();
    ASSERT_FALSE(type.empty());
    // Changed after loading, so the explicit save below is what gets the failed weight check into
    // the stored load.
    heavy.isWeightValid = false;
    van().SaveVanParcels();
    ASSERT_TRUE(Restart());
    ASSERT_TRUE(RunUntil(400, [&] { return van().parcelCount == 1; }));
    Step(2);
    const Parcel& back = *van().parcelsInVan[0];
    EXPECT_EQ(back.TypeSprite(), type);
    EXPECT_EQ(back.finalType->GetComponent<engine::Image>()->sprite(), type);
    const game::TypeData& t = back.types[static_cast<size_t>(back.typeIndex)];
    // A failed weight check has to come back as a weight above the type's range, by an amount
    // within the overweight limits.
    EXPECT_GE(back.FinalWeight, t.maxWeight + Parcel::kOverweightMin);
    EXPECT_LE(back.FinalWeight, t.maxWeight + Parcel::kOverweightMax);

    // An entry without a product type, as in an older load. It has to be saved to the file before
    // restarting, because the restart rereads the preferences from there.
    engine::PlayerPrefs::SetString(VanParcelTrigger::SaveKey,
                                   R"({"parcels":[{"prefabIndex":0,"isWeightValid":true,"validRouteType":1}]})");
    ASSERT_TRUE(engine::PlayerPrefs::Save());
    ASSERT_TRUE(Restart());
    ASSERT_TRUE(RunUntil(400, [&] { return van().parcelCount == 1; }));
    Step(2);
    const Parcel& old = *van().parcelsInVan[0];
    // Checked before the cast below, which would turn a negative index into a huge one.
    ASSERT_GE(old.typeIndex, 0);
    const game::TypeData& drawn = old.types[static_cast<size_t>(old.typeIndex)];
    EXPECT_GE(old.FinalWeight, drawn.minWeight);
    EXPECT_LE(old.FinalWeight, drawn.maxWeight);
}

// A bad entry costs only itself: with one template, index 7 is skipped with a warning while the
// entry after it is still restored, giving 1. Text that cannot be parsed restores nothing.
TEST_F(VanRestartTest, AnUnreadableLoadOrAnUnknownTemplateIsLeftOutWithAWarning) {
    struct Case {
        const char* saved;
        int restored;
        const char* warning;
    } cases[] = {
        {"{not json", 0, "unreadable"},
        {R"({"parcels":[{"prefabIndex":7},{"prefabIndex":0,"validRouteType":1}]})", 1, "no parcel template 7"},
        {R"({"parcels":[{"prefabIndex":0,"validRouteType":9}]})", 0, "no route 9"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.saved);
        engine::PlayerPrefs::SetString(VanParcelTrigger::SaveKey, c.saved);
        ASSERT_TRUE(engine::PlayerPrefs::Save());
        // Opened before the restart, since the warnings come while the load is restored, and anew
        // for each case so that one case's warning cannot satisfy another.
        engine::LogCapture log;
        ASSERT_TRUE(Restart());
        // A fixed wait, since a case expecting no parcels has no event to wait for; it is longer
        // than the two-second restore interval, so a wrongly restored parcel would have time to
        // appear.
        Step(300);
        EXPECT_EQ(van().parcelCount, c.restored);
        EXPECT_TRUE(log.Contains(engine::LogType::Warning, c.warning));
    }
}

}  // namespace
}  // namespace test
