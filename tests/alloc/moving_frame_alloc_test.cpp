// Steady frames of the game world with things moving allocate nothing either: parcels
// riding belts, parcels walked out by the gates, the van on its drive, agents walking,
// and what a window draws from (the camera's render list and the HUD's draw list). Every
// malloc, calloc, realloc and operator new of this program is counted.
#include <gtest/gtest.h>

#include <algorithm>
#include <vector>

#include "content/ConveyorBelts.h"
#include "engine/core/Engine.h"
#include "engine/core/GameObject.h"
#include "engine/core/Prefab.h"
#include "engine/core/Transform.h"
#include "engine/media/Camera.h"
#include "engine/media/Material.h"
#include "engine/media/RenderList.h"
#include "engine/media/RenderSystem.h"
#include "engine/media/Renderer.h"
#include "engine/navigation/NavMeshAgent.h"
#include "engine/physics/Collider.h"
#include "engine/physics/Rigidbody.h"
#include "engine/ui/UiProbe.h"
#include "gamectl/GameWorldFixture.h"
#include "warehouse/ConveyorBelt.h"
#include "warehouse/Parcel.h"
#include "warehouse/ParcelGates.h"
#include "warehouse/ParcelManager.h"
#include "warehouse/ParcelMover.h"
#include "warehouse/VanParcelTrigger.h"
#include "warehouse/WarehouseManager.h"

long AllocationCount();  // CountingAllocator.cpp

namespace {

using engine::Vector3;

class MovingFrameTest : public test::GameWorldTest {
protected:
    // Allocations over `frames` frames; `first` gets those of the first.
    template <class Extra>
    long AllocationsOver(int frames, long* first, Extra&& extra) {
        long total = 0;
        for (int i = 0; i < frames; ++i) {
            const long before = AllocationCount();
            Step();
            extra();
            const long n = AllocationCount() - before;
            if (i == 0 && first) *first = n;
            total += n;
        }
        return total;
    }
    long AllocationsOver(int frames, long* first) {
        return AllocationsOver(frames, first, [] {});
    }

    engine::GameObject* NewParcel(const Vector3& at) {
        game::ParcelManager& pm = *game::ParcelManager::instance;
        engine::GameObject* go = engine::Instantiate(pm.parcelBoxes.front(), at, engine::Quaternion::identity());
        pm.spawnedParcels.emplace_back(go);
        return go;
    }
};

TEST_F(MovingFrameTest, ParcelsRidingBeltsAllocateNothing) {
    ASSERT_TRUE(EnterGameWorld());
    Step(600);
    std::vector<engine::GameObject*> parcels;
    for (int i = 0; i < 4; ++i) {
        game::ConveyorBelt* belt = content::BuildConveyorBelt("Alloc Belt", content::kBeltLengths[2],
                                                              Vector3(22.0f + 3.0f * i, 0.0f, -7.0f));
        belt->moveSpeed = 0.2f;  // slow enough to ride through every measured frame
        parcels.push_back(NewParcel(belt->placingPoint->position() + Vector3(0, 0.3f, 0)));
    }
    Step(90);  // dropped into the loading zones and under way
    std::vector<game::ParcelMover*> riders;
    for (engine::GameObject* go : parcels) {
        riders.push_back(go->GetComponent<game::ParcelMover>());
        ASSERT_TRUE(riders.back() && riders.back()->moveRoutine) << "a parcel rides its belt";
    }
    long first = 0;
    EXPECT_EQ(AllocationsOver(120, &first), 0) << "in the first: " << first;
    for (game::ParcelMover* m : riders) EXPECT_TRUE(m->moveRoutine) << "still riding at the end";
}

TEST_F(MovingFrameTest, ParcelsWalkedOutByTheGatesAllocateNothing) {
    ASSERT_TRUE(EnterGameWorld());
    Step(600);
    const char* const gates[] = {"Road Gate", "Rail Gate", "Air Gate", "Sea Gate", "InvalidParcelGate"};
    std::vector<game::Parcel*> handed;
    for (int i = 0; i < 10; ++i) handed.push_back(NewParcel(Vector3(20, 0.3f, -10.0f + 0.5f * i))->GetComponent<game::Parcel>());
    Step(2);
    for (size_t i = 0; i < handed.size(); ++i) {
        auto* gate = engine::UiProbe::FindByName(gates[i % 5])->GetComponent<game::ParcelGate>();
        gate->moveSpeed = 0.01f;  // on their paths for the whole run
        gate->OnTriggerEnter(*handed[i]->gameObject().GetComponent<engine::Collider>());
    }
    Step(30);
    long first = 0;
    EXPECT_EQ(AllocationsOver(120, &first), 0) << "in the first: " << first;
    size_t walking = 0;
    for (const char* name : gates)
        walking += engine::UiProbe::FindByName(name)->GetComponent<game::ParcelGate>()->activeParcels.size();
    EXPECT_EQ(walking, handed.size()) << "every parcel still on its way out";
}

TEST_F(MovingFrameTest, TheVanOnItsDriveAllocatesNothing) {
    ASSERT_TRUE(EnterGameWorld());
    Step(600);
    game::WarehouseManager* wm = game::WarehouseManager::instance;
    ASSERT_TRUE(wm && wm->vanTrigger);
    auto* van = wm->vanTrigger->GetComponent<game::VanParcelTrigger>();
    ASSERT_NE(van, nullptr);
    const Vector3 start = van->transform().position();
    for (int i = 0; i < van->MaxLimitOfVan; ++i) {
        engine::GameObject* go = NewParcel(van->parcelSpawnPoint->position() + Vector3(0, 0.6f * i, 0));
        van->OnTriggerEnter(*go->GetComponent<engine::Collider>());
    }
    // Under way: the van has left its place and is not back yet.
    for (int i = 0; i < 1200 && (van->transform().position() - start).magnitude() < 0.5f; ++i) Step();
    ASSERT_GT((van->transform().position() - start).magnitude(), 0.5f) << "the van drives off";
    Step(5);
    long first = 0;
    EXPECT_EQ(AllocationsOver(30, &first), 0) << "in the first: " << first;
}

TEST_F(MovingFrameTest, AgentsWalkingAllocateNothing) {
    ASSERT_TRUE(EnterGameWorld());
    Step(600);
    std::vector<engine::NavMeshAgent*> agents;
    for (int i = 0; i < 5; ++i) {
        auto* go = engine::GameObject::Create("Alloc Walker");
        go->transform().SetPosition(Vector3(-6.0f, 0.0f, -6.0f + 1.0f * i));
        auto* agent = go->AddComponent<engine::NavMeshAgent>();
        agent->SetSpeed(0.5f);
        agents.push_back(agent);
    }
    Step(2);
    for (engine::NavMeshAgent* a : agents) ASSERT_TRUE(a->SetDestination(a->transform().position() + Vector3(8, 0, 0)));
    Step(10);
    for (engine::NavMeshAgent* a : agents) ASSERT_GT(a->remainingDistance(), 1.0f) << "on its way";
    long first = 0;
    EXPECT_EQ(AllocationsOver(120, &first), 0) << "in the first: " << first;
    for (engine::NavMeshAgent* a : agents) EXPECT_GT(a->remainingDistance(), 0.1f) << "still walking at the end";
}

// What the window front-end draws the world from every frame: the camera's render list,
// built into a list it keeps.
TEST_F(MovingFrameTest, TheWindowsRenderListAllocatesNothing) {
    ASSERT_TRUE(EnterGameWorld());
    Step(600);
    engine::Camera* camera = engine::RenderSystem::Get().mainCamera();
    ASSERT_NE(camera, nullptr);
    // A crate with a texture whose name is too long to sit inside the list's text.
    engine::GameObject* crate = engine::GameObject::Create("Textured crate");
    crate->transform().SetPosition(camera->transform().position() + camera->transform().forward() * 2.0f);
    auto* look = crate->AddComponent<engine::MeshRenderer>(engine::PrimitiveShape::Cube);
    look->SetSharedMaterial(engine::Material::Create("Crate"));
    look->sharedMaterial()->SetMainTexture("crate_planks_weathered_diffuse");
    std::vector<engine::RenderItem> world;
    const auto draw = [&] { engine::BuildRenderList(*camera, world); };
    for (int i = 0; i < 3; ++i) {
        Step();
        draw();
    }
    ASSERT_FALSE(world.empty()) << "the camera sees the room";
    ASSERT_TRUE(std::any_of(world.begin(), world.end(), [](const engine::RenderItem& i) {
        return i.texture == "crate_planks_weathered_diffuse";
    })) << "the crate is in view";
    long first = 0;
    EXPECT_EQ(AllocationsOver(120, &first, draw), 0) << "in the first: " << first;
}

}  // namespace
