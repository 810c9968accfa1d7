// The shipped world's named meshes each have a model in the window's table, made of
// shapes inside the mesh's own box, so its collider's box still tells where it stands.
// No display needed.
#include <gtest/gtest.h>

#include <cmath>
#include <set>
#include <string>

#include "content/MeshNames.h"
#include "engine/core/Engine.h"
#include "engine/core/GameObject.h"
#include "engine/core/Scene.h"
#include "engine/media/Renderer.h"
#include "hud/MainMenu.h"
#include "play/GameScenario.h"
#include "play/HeadlessRunner.h"
#include "play/ScenarioDriver.h"
#include "play/StartingProfile.h"
#include "play/window/WorldModels.h"
#include "support/TempDir.h"

namespace {

TEST(WorldModelTest, EveryNamedMeshHasAModelOfSeveralParts) {
    for (const char* name : content::mesh_names::kAll) {
        SCOPED_TRACE(name);
        const auto* parts = play::FindWorldModel(name);
        ASSERT_NE(parts, nullptr);
        EXPECT_GE(parts->size(), 2u) << "a model is more than its box";
        // Each part's centre lies within reach of the unit box (posts may rise above it).
        for (const play::ModelPart& part : *parts) {
            const engine::Vector3 c = part.local.GetPosition();
            EXPECT_LE(std::fabs(c.x), 0.6f);
            EXPECT_LE(std::fabs(c.z), 0.6f);
        }
    }
    EXPECT_EQ(play::FindWorldModel("NoSuchMesh"), nullptr);
}

TEST(WorldModelTest, TheShippedWorldsNamedMeshesAllHaveModels) {
    testsupport::TempDataDir data;
    play::StartingProfile returning;
    returning.xp = 1;
    returning.tutorialComplete = true;
    ASSERT_EQ(play::WriteStartingProfile(returning), "");
    std::set<std::string> seen;
    {
        play::HeadlessSession session(1);
        play::GameRig rig;
        std::string printout;
        play::ScenarioDriver driver(session.engine(), rig, [&](const std::string& l) { printout += l + "\n"; },
                                    1.0 / 60.0);
        ASSERT_TRUE(play::WaitForMenu(driver));
        ASSERT_EQ(play::EnterGameWorld(driver), "") << printout;
        for (engine::MeshRenderer* r : engine::FindObjectsOfType<engine::MeshRenderer>(true)) {
            if (r->shape() != engine::PrimitiveShape::Custom) continue;
            EXPECT_NE(play::FindWorldModel(r->meshName()), nullptr)
                << "\"" << r->gameObject().name() << "\" names the mesh \"" << r->meshName() << "\" the window lacks";
            seen.insert(r->meshName());
        }
    }
    engine::SceneManager::ClearRegisteredScenes();
    namespace n = content::mesh_names;
    for (const char* name : {n::kGateFrame, n::kGatePost, n::kVanCab, n::kVanBed, n::kVanWheel, n::kScale, n::kCounter})
        EXPECT_TRUE(seen.count(name)) << name << " is not in the shipped world";
}

}  // namespace
