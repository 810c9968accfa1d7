#pragma once
// The real game world with its trolley, hoverboards and offers, entered as a returning
// player; the player is put where a case needs them and the vehicles are acted on
// through their own entry points (tap, offer button, dismount button).
#include <algorithm>
#include <string>
#include <vector>

#include "core/GameController.h"
#include "core/PlayerData.h"
#include "engine/core/GameObject.h"
#include "engine/core/Transform.h"
#include "engine/physics/CharacterMotor.h"
#include "engine/ui/Graphic.h"
#include "hud/UIController.h"
#include "interaction/Camerafollow.h"
#include "interaction/Charactercontroller.h"
#include "interaction/Controls.h"
#include "interaction/PlayerVechicle.h"
#include "interaction/Playervehiclemanager.h"
#include "interaction/PlayervehicleInteraction.h"
#include "interaction/TrolleyCollision.h"
#include "services/InternetConnectivity.h"
#include "services/MonetizationManager.h"
#include "tests/gamectl/GameWorldFixture.h"

namespace test {

class VehicleTest : public GameWorldTest {
protected:
    // Level 2 brings the owned trolley; level 1 leaves the player without one.
    void EnterWorld(int level = 2) {
        EnterMenuAndDismissNoInternet();
        profile().playerXP = 1;
        profile().playerLevel = level;
        ASSERT_TRUE(EnterGameWorld());
        Step(90);  // controls on, the rental boards shown 1 s after the offers started
    }

    static game::PlayervehicleInteraction& rider() { return *game::Controlsmanager::instance->playervehicleInteraction.Get(); }
    static game::Playervehiclemanager& owned() { return *game::Playervehiclemanager::Instance; }
    static game::MonetizationManager& offers() { return *game::MonetizationManager::instance; }
    static float speed() { return game::Controlsmanager::instance->charactercontroller.Get()->MaxStableMoveSpeed; }
    static game::UIController& hud() { return *game::UIController::instance; }

    static game::PlayerVechicle* OwnedOf(game::VehicleType type) {
        for (const auto& ref : owned().spawnedVehciles)
            if (engine::GameObject* go = ref.Get())
                if (auto* v = go->GetComponent<game::PlayerVechicle>(); v && v->vechicleType == type) return v;
        return nullptr;
    }
    static game::PlayerVechicle& Rental(int index) {
        return *offers().hoverboardlist.at(static_cast<std::size_t>(index)).Get()->GetComponent<game::PlayerVechicle>();
    }
    static int RentalsShown() {
        return static_cast<int>(std::count_if(offers().hoverboardlist.begin(), offers().hoverboardlist.end(),
                                              [](const auto& b) { return b.Get() && b.Get()->activeSelf(); }));
    }

    // Stands the player at `at` looking along `heading` (the body turns with the view).
    void PutPlayer(const engine::Vector3& at, const engine::Vector3& heading, int settleFrames = 30) {
        auto* controls = game::Controlsmanager::instance;
        const engine::Quaternion facing = engine::Quaternion::LookRotation(heading);
        controls->kinematicCharacterMotor.Get()->SetPositionAndRotation(at, facing, true);
        if (auto* look = controls->GetComponentInChildren<game::Controllerinputmanager>()->CharacterCamera.Get())
            look->PlanarDirection = heading;
        Step(settleFrames);
    }

    // A rental watched for through the offer's button, online, with the video watched.
    void RentWithVideo(game::PlayerVechicle& board) {
        board.OnHoverItems();
        game::InternetConnectivity::instance->InterNetAvailable = true;
        ads->outcome = FakeAds::Outcome::Success;
        hud().OnPressWatchRVMonetization();
    }

    void HoldSomething() {
        held_ = engine::GameObject::Create("Held Parcel");
        gc().currentPicketItem = held_;
    }

    std::string Toast() const {
        const engine::Text* t = game::UIController::instance->instructionsText.Get();
        return t && t->gameObject().activeInHierarchy() ? t->text() : std::string();
    }
    std::string TimerText() const { return hud().playerVechicleTimerText.Get()->text(); }
    bool TimerShown() const { return hud().playerVehicleTimerContainer.Get()->activeSelf(); }
    int Sent(const std::string& name) const {
        return static_cast<int>(std::count(analytics->requested.begin(), analytics->requested.end(), name));
    }

    engine::GameObject* held_ = nullptr;
};

}  // namespace test
