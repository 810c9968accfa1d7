// World labels and the small helpers on authored objects: facing the camera, floating
// prices, turning rays and wheels, locked areas, and the money animations.
#include <cmath>
#include <string>

#include "HudFixture.h"
#include "engine/core/Debug.h"
#include "engine/math/Quaternion.h"
#include "engine/media/Camera.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/UiFactory.h"
#include "hud/WorldLabels.h"

namespace test {
namespace {

using engine::Vector3;

// Heading about the vertical in degrees, measured from +z toward +x: a forward of (1, 0, 0) gives
// 90. The range is -180 to 180, so an object facing -z may read as either end and its caller has
// to compare the absolute value.
float Yaw(const engine::Transform& t) {
    const Vector3 f = t.forward();
    return std::atan2(f.x, f.z) * 57.29578f;
}

engine::Camera* CameraAt(const std::string& name, const Vector3& at, const std::string& tag = "Untagged") {
    engine::GameObject* go = engine::GameObject::Create(name);
    go->SetTag(tag);
    go->transform().SetPosition(at);
    return go->AddComponent<engine::Camera>();
}

class WorldLabelsTest : public HudTest {
protected:
    std::string Toast() const { return ui->instructionsText.Get()->text(); }
    std::string Caption() const { return ui->hoverItemNameText.Get()->text(); }
};

TEST_F(WorldLabelsTest, ABillBoardWithoutACameraWarnsOnceAndHasNoTarget) {
    engine::LogCapture log;
    engine::GameObject* sign = engine::GameObject::Create("Sign");
    auto* board = sign->AddComponent<game::BillBoard>();
    Step(5);
    // Five frames are stepped and the matches counted, so a warning repeated every frame would
    // give 5 here, not 1.
    int warnings = 0;
    for (const auto& e : log.entries()) warnings += e.message == game::BillBoard::kNoCameraWarning;
    EXPECT_EQ(warnings, 1);
    EXPECT_EQ(board->targetCam.Get(), nullptr);
}

// The sign stays at the origin while the cameras are placed around it, so each expected yaw is the
// direction of a camera's position with its height dropped.
TEST_F(WorldLabelsTest, ABillBoardTurnsAboutTheVerticalToThePlayerThenToAnActiveCounterCamera) {
    engine::Camera* player = CameraAt("PlayerCam", Vector3(10, 5, 0), "MainCamera");
    engine::GameObject* sign = engine::GameObject::Create("Sign");
    sign->AddComponent<game::BillBoard>();
    Step(2);
    // The camera at (10, 5, 0) flattens to a direction along +x, and atan2(10, 0) is 90 degrees.
    EXPECT_NEAR(Yaw(sign->transform()), 90.0f, 0.5f);
    const Vector3 euler = sign->transform().rotation().eulerAngles();
    // Adding 360 and taking the remainder folds a full turn reported as 360 back to 0.
    EXPECT_NEAR(std::fmod(euler.x + 360.0f, 360.0f), 0.0f, 0.01f) << "no tilt toward the higher camera";
    EXPECT_NEAR(std::fmod(euler.z + 360.0f, 360.0f), 0.0f, 0.01f);

    engine::Camera* counter = CameraAt("CounterCam", Vector3(0, 1, -10), "CounterCamera");
    Step(1);
    // The camera at z = -10 lies straight behind, where rounding decides between 180 and -180.
    EXPECT_NEAR(std::fabs(Yaw(sign->transform())), 180.0f, 0.5f);
    // The camera component alone is switched off. Its object stays active and keeps its tag, so
    // the sign has to look at the enabled state and not just find the tag.
    counter->SetEnabled(false);
    Step(1);
    EXPECT_NEAR(Yaw(sign->transform()), 90.0f, 0.5f) << "back to the player once the counter view is off";
    (void)player;
}

TEST_F(WorldLabelsTest, AFloatingPriceRisesForASecondAndIsGone) {
    engine::GameObject* price = engine::GameObject::Create("FloatingPrice");
    price->transform().SetPosition(Vector3(1, 2, 3));
    price->AddComponent<game::Moveup>();
    Step(32);  // half a second
    // A rise of 0.4 in 32/64 s is 0.8 units a second, or 0.0125 a frame; the tolerance of 0.03
    // allows about two frames of drift.
    EXPECT_NEAR(price->transform().position().y, 2.4f, 0.03f);
    engine::Ref<engine::GameObject> ref(price);
    // 32 + 34 = 66 frames, two past the full second. The Ref is taken beforehand because the raw
    // pointer must not be used once the object is destroyed.
    Step(34);
    EXPECT_EQ(ref.Get(), nullptr);
}

TEST_F(WorldLabelsTest, RaysAndWheelsTurnAtTheirSpeeds) {
    engine::RectTransform* rays = engine::UiFactory::CreateRect("Rays", &ui->transform(), engine::Vector2(10, 10));
    rays->gameObject().AddComponent<game::Rotaterays>();
    engine::GameObject* car = engine::GameObject::Create("Car");
    engine::GameObject* tire = engine::GameObject::Create("Tire", &car->transform());
    // The tire is handed over through the list, and the wheel's own transform is the one measured
    // below, not the car's.
    car->AddComponent<game::WheelRotater>()->tires.emplace_back(&tire->transform());
    Step(16);  // a quarter of a second: 12.5 and 125 degrees
    EXPECT_NEAR(rays->localEulerAngles().z, 12.5f, 0.3f);
    // Angle gives the size of the turn without its axis or direction and folds above 180, so the
    // frame count must keep the turn below that: 24 frames at 500 degrees a second would be 187.5
    // and read as 172.5.
    EXPECT_NEAR(engine::Quaternion::Angle(engine::Quaternion::identity(), tire->transform().localRotation()), 125.0f, 0.5f);
}

struct LockedCase {
    int level;
    // Empty means that interacting at this level must leave the toast blank.
    const char* toast;
};

TEST_F(WorldLabelsTest, TheUpcomingAreaIsLockedAndComingSoonFromItsLevel) {
    engine::GameObject* lot = engine::GameObject::Create("Lot");
    auto* area = lot->AddComponent<game::UpcomingCollider>();
    // Levels 21 and 22 sit on either side of the threshold. Both run on the same area object, so
    // the level has to be read at the time of the call and not kept from creation.
    for (const LockedCase& c : {LockedCase{21, ""}, LockedCase{22, "Coming Soon!"}}) {
        // Blanked before each case, since text left by an earlier message would break the
        // comparison with an empty toast.
        ui->instructionsText.Get()->SetText("");
        profile().playerLevel = c.level;
        area->OnHoverItems();
        EXPECT_EQ(Caption(), "Area Locked!");
        area->OnInteract();
        EXPECT_EQ(Toast(), c.toast) << "level " << c.level;
    }
}

TEST_F(WorldLabelsTest, TheFuelLotShowsItsCaptionAndTheInteractButton) {
    engine::GameObject* lot = engine::GameObject::Create("Fuel");
    auto* fuel = lot->AddComponent<game::FuelUnlockCollider>();
    fuel->OnHoverItems();
    EXPECT_EQ(Caption(), "Unlock Fuel Machine!");
    EXPECT_TRUE(Active(ui->pickButton));
}

TEST_F(WorldLabelsTest, MoneyMovesOnlyInItsMovingStatesAndIsGoneAtTheBox) {
    engine::GameObject* note = engine::GameObject::Create("Note");
    note->transform().SetPosition(Vector3(0, 1, 0));
    auto* money = note->AddComponent<game::Animatecurrancy>();
    money->speed = 20.0f;
    Step(10);
    EXPECT_EQ(note->transform().position(), Vector3(0, 1, 0)) << "authored still";
    // With no destination given yet, the target equals the note's own starting position.
    EXPECT_EQ(money->moneyBoxPos, Vector3(0, 1, 0));
    money->setCurrenDestination(game::CurrancyMove::MovetoBox, Vector3(2, 1, 0));
    engine::Ref<engine::GameObject> ref(note);
    engine::Ref<game::Animatecurrancy> moving(money);
    int frames = 0;
    // Stops at the Destroy state, when the component has gone, or after 64 frames, so a note that
    // never arrives fails the checks below instead of hanging the run.
    while (moving.Get() && moving.Get()->moveState != game::CurrancyMove::Destroy && frames < 64) {
        Step();
        ++frames;
    }
    ASSERT_NE(moving.Get(), nullptr);
    EXPECT_EQ(moving.Get()->moveState, game::CurrancyMove::Destroy) << "at the box";
    // 0.2 s is 12.8 frames: after 12 (0.1875 s) the note must still exist, after 14 (0.219 s) it
    // must not.
    Step(12);
    EXPECT_NE(ref.Get(), nullptr) << "kept for 0.2 s";
    Step(2);
    EXPECT_EQ(ref.Get(), nullptr);

    engine::GameObject* item = engine::GameObject::Create("BilledItem");
    item->transform().SetPosition(Vector3(1, 0, 0));
    auto* billed = item->AddComponent<game::Billingitemsanimation>();
    billed->speed = 30.0f;
    engine::Ref<engine::GameObject> itemRef(item);
    Step(10);
    // Fatal on failure, because the next statement writes through the raw component pointer.
    ASSERT_NE(itemRef.Get(), nullptr) << "on the desk it stays";
    billed->animationState = game::BillingItemsAnimationState::AfterBill;
    Step(20);
    EXPECT_EQ(itemRef.Get(), nullptr);
}

TEST_F(WorldLabelsTest, ACurrencyNoteLogsWhenCalled) {
    engine::LogCapture log;
    engine::GameObject::Create("Note")->AddComponent<game::Currancynote>()->OnInteract();
    bool logged = false;
    // Compares the whole message, so a longer line that merely includes this text does not count.
    for (const auto& e : log.entries()) logged |= e.message == "Hovering on currency";
    EXPECT_TRUE(logged);
}

}  // namespace
}  // namespace test
