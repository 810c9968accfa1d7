// A game-world frame with the player walking back and forth on the stick and sweeping
// the look pad across an aimable prop, so the motor, the look camera and the aim ray
// all work every frame.
#include <benchmark/benchmark.h>

#include "PlayerWorld.h"
#include "content/TestProps.h"
#include "engine/core/Transform.h"
#include "engine/input/Input.h"
#include "interaction/PlayerInteraction.h"

namespace {

using engine::Vector2;
using engine::Vector3;

constexpr Vector2 kStick{300, 300};
constexpr Vector2 kLook{1300, 700};

void BM_GameWorldFrameWalkingAndAiming(benchmark::State& state) {
    playerbench::PlayerWorld world;
    if (!world.started() || !game::PlayerInteraction::instance) {
        state.SkipWithError("the game world did not start");
        return;
    }
    const Vector3 eye = game::PlayerInteraction::instance->transform().position();
    content::BuildHoverProp("BenchProp", eye + Vector3(0, 0, 2.5f), Vector3(1, 1, 1));
    engine::Input::InjectPointerDown(1, kStick);
    engine::Input::InjectPointerDown(2, kLook);
    world.Step();
    long frame = 0;
    for (auto _ : state) {
        // Half a second forward, half a second back; the view swings a little each way.
        const bool forward = (frame / 30) % 2 == 0;
        engine::Input::InjectPointerMove(1, kStick + Vector2(0, forward ? 80.0f : -80.0f));
        engine::Input::InjectPointerMove(2, kLook + Vector2((frame % 20) < 10 ? 2.0f * (frame % 10) : 20.0f - 2.0f * (frame % 10), 0));
        world.Step();
        ++frame;
    }
    engine::Input::InjectPointerUp(1, kStick);
    engine::Input::InjectPointerUp(2, kLook);
}
BENCHMARK(BM_GameWorldFrameWalkingAndAiming)->Unit(benchmark::kMicrosecond);

}  // namespace
