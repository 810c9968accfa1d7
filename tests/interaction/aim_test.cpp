#include <gtest/gtest.h>

#include <cmath>
#include <string>
#include <vector>

#include "content/TestProps.h"
#include "engine/core/Debug.h"
#include "engine/core/Engine.h"
#include "engine/math/Quaternion.h"
#include "engine/ui/EventSystem.h"
#include "interaction/HandTools.h"
#include "interaction/ItemPickandPlace.h"
#include "interaction/ToolsManager.h"
#include "tests/interaction/PlayerFixture.h"

namespace test {
namespace {

using engine::Vector2;
using engine::Vector3;
using Calls = std::vector<std::string>;

class AimTest : public PlayerTest {
protected:
    void SetUp() override {
        PlayerTest::SetUp();
        EnterWorld();
    }
};

// Where the aim goes after resting on A: the calls of that frame, in order.
struct AimCase {
    const char* name;
    const char* next;  // "B", "wall", "nothing", or "A" to stay
    Calls calls;
    bool captionShown;
};

class AimTransitionTest : public AimTest, public ::testing::WithParamInterface<AimCase> {};

TEST_P(AimTransitionTest, PreviousTargetIsSwitchedOffBeforeTheNextIsHovered) {
    const AimCase& c = GetParam();
    Calls calls;
    engine::GameObject* a = TargetAhead("A", calls);
    Step();
    ASSERT_EQ(calls, Calls{"A hover"});
    EXPECT_TRUE(hand().isAlreadyIntreact());

    // The next object takes A's place in front of the eyes within one frame.
    const std::string next = c.next;
    if (next != "A") a->SetActive(false);
    if (next == "B") TargetAhead("B", calls);
    if (next == "wall") {
        content::BuildSolid({.name = "Wall", .position = a->transform().position(), .layer = content::Layer::Wall});
    }
    calls.clear();
    Step();
    EXPECT_EQ(calls, c.calls);
    EXPECT_EQ(hand().isAlreadyIntreact(), next == "A" || next == "B");
    if (!c.captionShown) {
        EXPECT_FALSE(CaptionShown());
    }
}

INSTANTIATE_TEST_SUITE_P(Aim, AimTransitionTest,
                         ::testing::Values(AimCase{"StaysOnA", "A", {"A hover"}, true},
                                           AimCase{"AToB", "B", {"A off", "B hover"}, true},
                                           AimCase{"AToWall", "wall", {"A off"}, false},
                                           AimCase{"AToNothing", "nothing", {"A off"}, false}),
                         [](const auto& info) { return std::string(info.param.name); });

TEST_F(AimTest, AnObjectDestroyedWhileAimedAtIsNotCalledAgain) {
    Calls calls;
    engine::GameObject* a = TargetAhead("A", calls);
    Step();
    engine::Destroy(a);
    calls.clear();
    Step(3);
    EXPECT_TRUE(calls.empty());
    EXPECT_FALSE(hand().isAlreadyIntreact());
    EXPECT_FALSE(CaptionShown());
}

TEST_F(AimTest, APropShowsItsCaptionAndTheInteractButtonActsOnIt) {
    content::HoverProp* prop =
        content::BuildHoverProp("Probe", hand().transform().position() + Vector3(0, 0, 2), Vector3(0.5f, 0.5f, 0.5f));
    Step(2);
    EXPECT_EQ(Caption(), "Probe");
    EXPECT_TRUE(CaptionShown());
    EXPECT_TRUE(prop->outline->isShown());
    ASSERT_TRUE(hud().pickButton->activeInHierarchy());

    engine::LogCapture log;
    const Vector2 button = engine::RectTransform::From(&hud().pickButton->transform())->screenRect().center();
    Down(0, button);
    Step();
    Up(0, button);
    Step();
    EXPECT_EQ(prop->interactCount, 1);
    EXPECT_TRUE(log.Contains("prees"));

    prop->gameObject().SetActive(false);
    Step();
    EXPECT_FALSE(prop->outline->isShown());
    EXPECT_FALSE(hud().pickButton->activeInHierarchy());
}

// The placement rays fan out about the view's own right axis, so turning the player
// turns the hits with it.
class PlacementRaysTest : public AimTest, public ::testing::WithParamInterface<float> {};

TEST_P(PlacementRaysTest, HitsAreTheSameWhateverTheHeading) {
    const float heading = GetParam();
    engine::Transform& view = hand().transform();
    view.SetRotation(engine::Quaternion::Euler(0, heading, 0));
    const auto hits = hand().GetItemPlacementColliders();
    ASSERT_EQ(hits.size(), 1u) << "only the downward ray reaches the floor";
    const Vector3 eye = view.position();
    const float ahead = eye.y / std::tan(30.0f * 3.14159265f / 180.0f);
    const Vector3 expected = eye + view.forward() * ahead - Vector3(0, eye.y, 0);
    EXPECT_NEAR(hits[0].hitPoint.x, expected.x, 1e-3f);
    EXPECT_NEAR(hits[0].hitPoint.y, 0.0f, 1e-3f);
    EXPECT_NEAR(hits[0].hitPoint.z, expected.z, 1e-3f);
    EXPECT_EQ(hits[0].hitCollider->gameObject().name(), "Floor");
}

INSTANTIATE_TEST_SUITE_P(Headings, PlacementRaysTest, ::testing::Values(0.0f, 45.0f, 90.0f, 180.0f, 270.0f),
                         [](const auto& info) { return "Heading" + std::to_string(static_cast<int>(info.param)); });

TEST_F(AimTest, PlacementRaysLookSevenUnitsAndMissingGivesAnEmptyList) {
    engine::Transform& view = hand().transform();
    view.SetRotation(engine::Quaternion::Euler(-90, 0, 0));  // straight up: nothing above
    EXPECT_TRUE(hand().GetItemPlacementColliders().empty());
    view.SetRotation(engine::Quaternion::Euler(90, 0, 0));  // straight down: all three reach the floor
    EXPECT_EQ(hand().GetItemPlacementColliders().size(), 3u);
    EXPECT_TRUE(hand().Raycast(Vector3(0, -1, 0)).has_value());
    const Vector3 eye = view.position();
    view.SetPosition(Vector3(eye.x, 7.2f, eye.z));
    EXPECT_FALSE(hand().Raycast(Vector3(0, -1, 0)).has_value()) << "7.2 units above the floor";
    view.SetPosition(Vector3(eye.x, 6.9f, eye.z));
    EXPECT_TRUE(hand().Raycast(Vector3(0, -1, 0)).has_value());
}

TEST_F(AimTest, DustPuffPlaysWhereTheObjectWas) {
    engine::GameObject* spot = engine::GameObject::Create("Spot");
    spot->transform().SetPosition(Vector3(2, 0, 3));
    hand().MoveDustParticle(spot);
    EXPECT_TRUE(hand().dustParticle->isPlaying());
    EXPECT_EQ(hand().dustParticle->transform().position(), Vector3(2, 0, 3));
}

// Before the game-status event the ray does not run.
class AimBeforeStartTest : public PlayerTest {};

TEST_F(AimBeforeStartTest, NothingIsAimedBeforeTheGameStarts) {
    EnterMenuAndDismissNoInternet();
    engine::SceneManager::LoadScene(content::kGameWorldSceneIndex);
    ASSERT_TRUE(RunUntil(600, [] { return game::PlayerInteraction::instance != nullptr; }));
    Calls calls;
    TargetAhead("A", calls);
    ASSERT_TRUE(RunUntil(1200, [&] {
        EXPECT_TRUE(calls.empty() || gc().gameStarted) << "aimed before the game started";
        return gc().gameStarted;
    }));
    Step();
    EXPECT_FALSE(calls.empty());
}

// The interact command: what the hands hold and whether something is aimed at decide.
struct InteractCase {
    const char* name;
    bool item;
    const char* tool;  // nullptr: none; else the tool object's tag
    bool aimed;
    bool targetActs;
    bool thrown;
};

class InteractTableTest : public AimTest, public ::testing::WithParamInterface<InteractCase> {};

TEST_P(InteractTableTest, InteractCommand) {
    const InteractCase& c = GetParam();
    Calls calls;
    engine::GameObject* target = engine::GameObject::Create("Target");
    target->AddComponent<RecordingTarget>()->calls = &calls;
    game::ItemPickandPlace* parcel = nullptr;
    if (c.item) {
        engine::GameObject* go = engine::GameObject::Create("Parcel");
        parcel = go->AddComponent<game::ItemPickandPlace>();
        gc().currentPicketItem = go;
    }
    if (c.tool) {
        engine::GameObject* tool = engine::GameObject::Create("Brush");
        tool->SetTag(c.tool);
        gc().currentPickedTool = tool;
    }
    hand().currentInteractingObj = c.aimed ? target->GetComponent<RecordingTarget>() : nullptr;

    engine::LogCapture log;
    hud().OnInteractBtnPressed();
    EXPECT_EQ(calls, c.targetActs ? Calls{"Target interact"} : Calls{});
    EXPECT_EQ(parcel && parcel->itemCondition == game::ItemPickandPlace::ItemState::throwing, c.thrown);
    // The tool manager always gets the press; this tool has no action of its own.
    const bool tagged = c.tool && std::string(c.tool) == game::kToolTag;
    if (!c.tool) {
        EXPECT_FALSE(log.Contains(game::ToolsManager::kNoToolText)) << "empty hands are no fault";
    } else {
        EXPECT_TRUE(log.Contains(tagged ? std::string(game::ToolsManager::kNoActionText) + "Brush"
                                        : std::string(game::ToolsManager::kNoToolText)));
    }
}

INSTANTIATE_TEST_SUITE_P(
    Hands, InteractTableTest,
    ::testing::Values(InteractCase{"EmptyHandsNothingAimed", false, nullptr, false, false, false},
                      InteractCase{"EmptyHandsAimed", false, nullptr, true, true, false},
                      InteractCase{"ToolOnlyAimed", false, "Tool", true, true, false},
                      InteractCase{"ItemAimed", true, nullptr, true, true, false},
                      InteractCase{"ItemNothingAimed", true, nullptr, false, false, true},
                      InteractCase{"ItemAndToolAimed", true, "Tool", true, true, false},
                      InteractCase{"ItemAndToolNothingAimed", true, "Tool", false, false, false},
                      InteractCase{"ItemAndUntaggedToolAimed", true, "Untagged", true, false, true},
                      InteractCase{"ItemAndUntaggedToolNothingAimed", true, "Untagged", false, false, true}),
    [](const auto& info) { return std::string(info.param.name); });

}  // namespace
}  // namespace test
