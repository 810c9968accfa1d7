// Thirty-two voices sounding cost the main thread no allocation a frame, and mixing them
// on the device's side allocates nothing either (CountingAllocator.cpp counts every new).
#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "content/SoundBank.h"
#include "engine/core/GameObject.h"
#include "engine/media/Audio.h"
#include "engine/media/AudioSource.h"
#include "play/AudioMixer.h"
#include "support/EngineFixture.h"

long AllocationCount();  // CountingAllocator.cpp

namespace {

class SoundFrameTest : public test::EngineTest {};

TEST_F(SoundFrameTest, AFrameWith32VoicesSoundingAllocatesNothing) {
    auto owned = std::make_unique<play::MixedAudioOutput>(48000);
    play::MixedAudioOutput& mixer = *owned;
    engine::AudioSystem::Get().SetOutput(std::move(owned));
    engine::GameObject::Create("Listener")->AddComponent<engine::AudioListener>();
    const char* clips[] = {"MenuMusic", "Footstep1", "HammerHit", "Cash"};
    for (int i = 0; i < 32; ++i) {
        engine::GameObject* go = engine::GameObject::Create("Speaker");
        go->transform().SetPosition({static_cast<float>(i % 8), 0.0f, static_cast<float>(i / 8)});
        auto* src = go->AddComponent<engine::AudioSource>();
        src->SetPlayOnAwake(false);
        src->SetSpatialBlend(i % 2 ? 1.0f : 0.0f);
        src->SetClip(content::SoundClip(clips[i % 4]));
        src->SetLoop(true);
        src->Play();
    }
    std::vector<float> block(2 * 800);
    Step(2);
    mixer.Mix(block.data(), 800);
    const long before = AllocationCount();
    for (int frame = 0; frame < 120; ++frame) {
        Step(1);
        mixer.Mix(block.data(), 800);  // a sixtieth of a second at 48 kHz
    }
    EXPECT_EQ(AllocationCount() - before, 0);
    EXPECT_EQ(mixer.voicesLost(), 0);
    EXPECT_EQ(mixer.commandsDropped(), 0);
}

}  // namespace
