// The room-rent loop: a car drives its path to the stop, its guest walks to the office and
// waits; the request panel shows only then. A guest given a room stays, pays the rent
// once through the profile and walks back, and the car leaves; the next car is booked.
// The serving counter lets the player step behind it with empty hands only.
#include <gtest/gtest.h>

#include <string>

#include "engine/core/Debug.h"
#include "engine/core/Scene.h"
#include "engine/physics/Collider.h"
#include "tests/motel/MotelFixture.h"

namespace test {
namespace {

class RentTest : public MotelTest {
protected:
    static constexpr float kInterval = 3.0f;

    game::Customer* WaitForGuest(game::VehicleController& cars) {
        engine::GameObject* go = nullptr;
        RunUntil(static_cast<int>((kInterval + 10.0f) * 64), [&] {
            go = cars.customerController->currentSpawnCharacter.Get();
            return go != nullptr;
        });
        return go ? go->GetComponent<game::Customer>() : nullptr;
    }
    bool PanelShown() { return hud().customerRequestPanel->activeSelf(); }
    engine::Collider* PlayerBody() {
        if (!body_) {
            auto* go = engine::GameObject::Create("Player Stand-in");
            go->SetTag("Player");
            go->transform().SetPosition({kX, 20.0f, 0.0f});  // away from the real player's body
            body_ = go->AddComponent<engine::BoxCollider>();
        }
        return body_;
    }
    engine::Collider* body_ = nullptr;
};

TEST_F(RentTest, TheCarComesAfterItsIntervalAndItsGuestWaitsInTheOffice) {
    game::VehicleController& cars = BuildRentOffice(kInterval);
    cars.SpawnCar();
    Step(static_cast<int>(kInterval * 64) - 2);
    EXPECT_EQ(cars.CarOnTrip(), nullptr);
    Step(3);
    ASSERT_NE(cars.CarOnTrip(), nullptr);
    game::Customer* guest = WaitForGuest(cars);
    ASSERT_NE(guest, nullptr);
    EXPECT_TRUE(cars.isCarReached[0]);
    EXPECT_LT(FlatDist(guest->transform().position(), cars.carPaths[0].pathPositions.back()->position()), 0.5f);
    EXPECT_EQ(Toast(), "Customer Reaching in office");
    ASSERT_TRUE(RunUntil(1500, [&] { return guest->state == game::CustomerState::WaitingInOffice; }));
    Step(64);
    EXPECT_EQ(guest->animator->CountHistory(engine::AnimatorEventKind::TriggerSet, "Discuss"), 1);

    // Tapped with a tool in hand, then with empty hands.
    engine::GameObject* tool = engine::GameObject::Create("Hammer");
    gc().currentPickedTool.Reset(tool);
    guest->OnInteract();
    EXPECT_EQ(Toast(), "Through Item");
    EXPECT_FALSE(PanelShown());
    gc().currentPickedTool.Reset();
    guest->OnInteract();
    EXPECT_TRUE(PanelShown());
    guest->OnPressTakeRoom();
    EXPECT_FALSE(PanelShown());
}

TEST_F(RentTest, TheRentIsPaidOnceAndTheCarLeavesWithItsGuest) {
    game::VehicleController& cars = BuildRentOffice(kInterval);
    cars.SpawnCar();
    cars.SpawnCar();  // a second start while the first loop waits: one car
    game::Customer* guest = WaitForGuest(cars);
    ASSERT_NE(guest, nullptr);
    engine::Ref<game::Customer> ref(guest);
    CashLedger ledger(*game::PlayerDataManager::instance);
    guest->GoCustomerInAssignedRoom();  // still walking: no room, no rent
    EXPECT_EQ(guest->state, game::CustomerState::Walking);
    ASSERT_TRUE(RunUntil(1500, [&] { return guest->state == game::CustomerState::WaitingInOffice; }));
    guest->OnInteract();
    EXPECT_TRUE(PanelShown());
    guest->GoCustomerInAssignedRoom();
    guest->GoCustomerInAssignedRoom();
    EXPECT_EQ(guest->state, game::CustomerState::InRoom);
    EXPECT_FALSE(PanelShown()) << "nobody waits any more";
    Step(static_cast<int>(guest->StayTime * 64) - 2);
    EXPECT_TRUE(ledger.bookings.empty());
    Step(3);
    EXPECT_EQ(ledger.bookings, std::vector<std::int32_t>{100});
    EXPECT_EQ(ledger.now(), ledger.before() + 100);
    EXPECT_TRUE(ledger.Balanced());
    EXPECT_EQ(Toast(), "100$ Room Rent Collected");
    EXPECT_EQ(guest->state, game::CustomerState::ReadyToGoBack);
    engine::Ref<engine::GameObject> car(cars.CarOnTrip());
    ASSERT_NE(car.Get(), nullptr);
    ASSERT_TRUE(RunUntil(1500, [&] { return ref.Get() == nullptr; }));
    EXPECT_TRUE(cars.shouldLeaveParking[0]);
    ASSERT_TRUE(RunUntil(1500, [&] { return car.Get() == nullptr; }));
    EXPECT_EQ(ledger.bookings.size(), 1u) << "paid once";
    // Five seconds after the rent the next loop waits for its car: one loop, one car.
    ASSERT_TRUE(RunUntil(6 * 64, [&] { return cars.LoopWaiting(); }));
    cars.SpawnCar();
    ASSERT_TRUE(RunUntil(static_cast<int>((kInterval + 1.0f) * 64), [&] { return cars.CarOnTrip() != nullptr; }));
    EXPECT_FALSE(cars.LoopWaiting());
    int carsOnTheLot = 0;
    for (engine::GameObject* go : engine::SceneManager::GetActiveScene().GetRootGameObjects())
        if (go->name() == "RentCar(Clone)") ++carsOnTheLot;
    EXPECT_EQ(carsOnTheLot, 1);
}

TEST_F(RentTest, TheRequestPanelShowsOnlyWhileAGuestWaits) {
    game::VehicleController& cars = BuildRentOffice(kInterval);
    auto* volume = engine::GameObject::Create("Counter Trigger")->AddComponent<game::CounterTrigger>();
    volume->OnTriggerEnter(*PlayerBody());
    EXPECT_FALSE(PanelShown()) << "nobody is there";
    volume->OnTriggerExit(*PlayerBody());
    cars.SpawnCar();
    game::Customer* guest = WaitForGuest(cars);
    ASSERT_NE(guest, nullptr);
    volume->OnTriggerEnter(*PlayerBody());
    EXPECT_FALSE(PanelShown()) << "the guest is still on its way";
    ASSERT_TRUE(RunUntil(1500, [&] { return guest->state == game::CustomerState::WaitingInOffice; }));
    engine::GameObject* crate = engine::GameObject::Create("Crate");
    crate->transform().SetPosition({kX, 20.0f, 5.0f});
    auto* other = crate->AddComponent<engine::BoxCollider>();
    volume->OnTriggerEnter(*other);
    EXPECT_FALSE(PanelShown()) << "only the player opens it";
    volume->OnTriggerEnter(*PlayerBody());
    EXPECT_TRUE(PanelShown());
    volume->OnTriggerExit(*PlayerBody());
    EXPECT_FALSE(PanelShown());
    volume->OnTriggerEnter(*PlayerBody());
    guest->GoCustomerInAssignedRoom();
    EXPECT_FALSE(PanelShown());
}

TEST_F(RentTest, BadSetUpIsRefusedWithALogLine) {
    game::VehicleController& cars = BuildRentOffice(kInterval);
    engine::LogCapture log;
    cars.carPaths[0].pathPositions.clear();
    cars.SpawnCar();
    EXPECT_TRUE(log.Contains(engine::LogType::Error, "no car path for car 0"));
    EXPECT_FALSE(cars.LoopWaiting());
    auto* holder = engine::GameObject::Create("Empty Guests")->AddComponent<game::CustomerController>();
    EXPECT_EQ(holder->SpawningCharacter(office_), nullptr);
    EXPECT_TRUE(log.Contains(engine::LogType::Error, "no guest templates"));
}

TEST_F(RentTest, TheServingCounterNeedsEmptyHands) {
    engine::GameObject* go = engine::GameObject::Create("Serving Counter");
    go->AddComponent<engine::Outline>()->SetEnabled(false);
    auto* counter = go->AddComponent<game::CounterInteractable>();
    Step();
    counter->OnHoverItems();
    EXPECT_EQ(Caption(), game::CounterInteractable::kHoverText);
    EXPECT_TRUE(go->GetComponent<engine::Outline>()->enabled());
    counter->TurnOffOutline();
    EXPECT_FALSE(go->GetComponent<engine::Outline>()->enabled());

    gc().currentPicketItem.Reset(engine::GameObject::Create("Parcel"));
    const engine::Vector3 feet = Feet();
    counter->OnInteract();
    EXPECT_EQ(Toast(), "Drop Item");
    ASSERT_NE(game::PlayerController::instance, nullptr);
    EXPECT_FALSE(game::PlayerController::instance->shouldMove);
    Step(64);
    EXPECT_LT(Dist(Feet(), feet), 0.01f) << "the player stays where it was";
    EXPECT_FALSE(hud().counterCheckOutContainer->activeSelf());
    gc().currentPicketItem.Reset();
    counter->OnInteract();
    EXPECT_TRUE(game::PlayerController::instance->shouldMove) << "off to the counter";
    EXPECT_TRUE(hud().counterCheckOutContainer->activeSelf());
}

}  // namespace
}  // namespace test
