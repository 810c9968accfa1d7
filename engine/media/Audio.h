#pragma once
// The listener and the audio service: where events go, the global pause and volume.
//
//   auto& rec = AudioSystem::Get().UseRecorder();   // tests
//   AudioSystem::Get().SetOutput(std::make_unique<MyDeviceOutput>());  // a front-end
#include <cstdint>
#include <memory>

#include "engine/core/Behaviour.h"
#include "engine/core/Engine.h"
#include "engine/media/AudioOutput.h"
#include "engine/media/ComponentList.h"

namespace engine {

class AudioSource;

// The ears of the scene, usually on the player's camera.
class AudioListener : public Behaviour {
public:
    // Pausing holds every source except those that ignore the listener's pause.
    static bool pause();
    static void SetPause(bool paused);
    // Scales every source except those that ignore the listener's volume; 0..1.
    static float volume();
    static void SetVolume(float volume);

    void OnEnable() override;
    void OnDisable() override;
};

class AudioSystem final : public EngineSystem {
public:
    AudioSystem();
    ~AudioSystem() override;

    // The live engine's audio service, made on first use.
    static AudioSystem& Get();

    AudioOutput& output() { return *output_; }
    // Null restores the silent output.
    void SetOutput(std::unique_ptr<AudioOutput> output);
    // Installs a fresh recorder and returns it.
    RecordingAudioOutput& UseRecorder();

    bool paused() const { return paused_; }
    void SetPaused(bool paused);
    float volume() const { return volume_; }
    void SetVolume(float volume);
    bool groupMuted(AudioGroup group) const { return groupMuted_[static_cast<int>(group)]; }
    void SetGroupMuted(AudioGroup group, bool muted);

    // The first enabled listener, or null.
    AudioListener* listener();

    // Engine-internal.
    void Join(AudioSource& s);
    void Leave(AudioSource& s);
    void Join(AudioListener& l);
    void Leave(AudioListener& l);
    std::uint64_t NextVoiceId() { return ++voiceIds_; }
    void Submit(const AudioEvent& e) { output_->Submit(e); }

    void OnFrameStart() override;

private:
    std::unique_ptr<AudioOutput> output_;
    ComponentList<AudioSource> sources_;
    ComponentList<AudioListener> listeners_;
    bool paused_ = false;
    float volume_ = 1.0f;
    bool groupMuted_[kAudioGroupCount] = {};
    std::uint64_t voiceIds_ = 0;
};

}  // namespace engine
