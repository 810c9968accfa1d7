#pragma once
// The game world entered as a player would, with belts, parcels and a van of our own
// built by the game's builders on free floor in the warehouse hall.
#include <string>
#include <vector>

#include "content/ConveyorBelts.h"
#include "content/LevelGeometry.h"
#include "content/VanBay.h"
#include "engine/core/GameObject.h"
#include "engine/core/Prefab.h"
#include "engine/core/Transform.h"
#include "engine/physics/Collider.h"
#include "engine/physics/Rigidbody.h"
#include "tests/interaction/PlayerFixture.h"
#include "warehouse/ConveyorBelt.h"
#include "warehouse/Parcel.h"
#include "warehouse/ParcelMover.h"
#include "warehouse/VanParcelTrigger.h"
#include "warehouse/WarehouseManager.h"

namespace test {

class MachinesTest : public PlayerTest {
protected:
    static constexpr const char* kParcelTemplate = "MachinesTestParcel";
    // Free floor in the south of the warehouse hall, west of the van bay: the player stands
    // here facing north, with the belts and parcels of a test ahead.
    static constexpr engine::Vector3 kFloor{27.0f, 0.0f, -10.5f};

    void SetUp() override {
        PlayerTest::SetUp();
        EnterWorld();
        StandAt(kFloor);
    }

    void StandAt(const engine::Vector3& at) {
        motor().SetPositionAndRotation(at, engine::Quaternion::identity(), true);
        Step(10);
    }

    // A parcel as the warehouse's templates make it: box, body, mover, tag "Parcel".
    static engine::Prefab ParcelPrefab() {
        return {kParcelTemplate, [](engine::Scene&, const engine::PrefabArgs& a) {
                    engine::GameObject* go = engine::GameObject::Create(kParcelTemplate);
                    go->SetTag("Parcel");
                    go->SetLayer(static_cast<int>(content::Layer::Interactable));
                    go->transform().SetPositionAndRotation(a.position, a.rotation);
                    if (a.parent) go->transform().SetParent(a.parent, true);
                    go->AddComponent<engine::BoxCollider>()->SetSize(engine::Vector3(0.5f, 0.5f, 0.5f));
                    go->AddComponent<engine::Rigidbody>();
                    auto* parcel = go->AddComponent<game::Parcel>();
                    parcel->pickedPosition = engine::Vector3(0, 0, 0.2f);
                    parcel->camChildScale = 0.5f;
                    go->AddComponent<game::ParcelMover>()->parcel.Reset(parcel);
                    return go;
                }};
    }

    game::Parcel& MakeParcel(const engine::Vector3& at, bool kinematic = false) {
        engine::GameObject* go = engine::Instantiate(ParcelPrefab(), at, engine::Quaternion::identity());
        go->GetComponent<engine::Rigidbody>()->SetIsKinematic(kinematic);
        return *go->GetComponent<game::Parcel>();
    }

    // A parcel valid in every respect, with an approved sticker, on `route`.
    game::Parcel& MakeCorrectParcel(const engine::Vector3& at, game::ValidAreaType route) {
        game::Parcel& p = MakeParcel(at);
        Step();  // its first frame draws the details; ours go over them
        p.isParcelDetailsValid = p.isWeightValid = p.isHaveSticker = p.isStickerValid = true;
        p.validRouteType = route;
        return p;
    }

    game::ConveyorBelt& MakeBelt(const engine::Vector3& at, float yaw = 0.0f, float length = 3.0f) {
        game::ConveyorBelt* belt =
            content::BuildConveyorBelt("Test Belt", length, at, engine::Quaternion::Euler(0.0f, yaw, 0.0f));
        return *belt;
    }

    engine::Vector3 PointOf(const game::ConveyorBelt& belt, size_t i) const {
        return belt.targetPoints[i]->position();
    }

    engine::Rigidbody& Body(game::Parcel& p) { return *p.gameObject().GetComponent<engine::Rigidbody>(); }
    game::ParcelMover& Mover(game::Parcel& p) { return *p.gameObject().GetComponent<game::ParcelMover>(); }

    // Picks the parcel up as a tap with empty hands does, then lets the glide end.
    void PickUp(game::Parcel& p) {
        p.OnInteract();
        ASSERT_EQ(Held(), &p.gameObject());
        Step(40);
    }
};

}  // namespace test
