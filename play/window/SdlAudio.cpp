/*
 * Opens one SDL audio device and feeds it from a mixer: the game's calls go straight into the
 * mixer, and SDL's callback pulls mixed stereo frames out of it. OpenSdlAudio hands the output
 * over only once the device is running. MixerOf and CloseSdlAudio find their way back to it by
 * dynamic_cast, so they leave any other kind of output alone.
 */
#include "play/window/SdlAudio.h"

#include <SDL.h>

#include "play/AudioMixer.h"

namespace play {
namespace {

constexpr int kRate = 48000;

void MixInto(void* user, Uint8* stream, int bytes) {
    auto* mixer = static_cast<MixedAudioOutput*>(user);
    // SDL counts in bytes, the mixer in stereo frames of two floats: 4096 bytes / 8 = 512 frames.
    // SDL calls this from its own audio thread while the game goes on submitting.
    mixer->Mix(reinterpret_cast<float*>(stream), bytes / static_cast<int>(2 * sizeof(float)));
}

class SdlAudioOutput final : public engine::AudioOutput {
public:
    SdlAudioOutput() : mixer_(kRate) {}
    ~SdlAudioOutput() override {
        // The callback holds a pointer to mixer_, so the device has to close before the members
        // go.
        Close();
        if (subsystem_) SDL_QuitSubSystem(SDL_INIT_AUDIO);
    }

    bool Open(std::string& describe) {
        if (SDL_InitSubSystem(SDL_INIT_AUDIO) != 0) {
            describe = std::string("no audio (") + SDL_GetError() + ")";
            return false;
        }
        subsystem_ = true;
        SDL_AudioSpec want{};
        want.freq = kRate;
        want.format = AUDIO_F32SYS;
        want.channels = 2;
        want.samples = 512;
        want.callback = MixInto;
        want.userdata = &mixer_;
        SDL_AudioSpec got{};
        // SDL converts to whatever the device takes; the mixer always speaks this format.
        device_ = SDL_OpenAudioDevice(nullptr, 0, &want, &got, 0);
        if (device_ == 0) {
            describe = std::string("no audio device (") + SDL_GetError() + ")";
            return false;
        }
        const char* driver = SDL_GetCurrentAudioDriver();
        describe = std::string("audio ") + (driver ? driver : "?") + " " + std::to_string(kRate) + " Hz stereo";
        // SDL opens a device paused; until this call the callback does not run.
        SDL_PauseAudioDevice(device_, 0);
        return true;
    }

    void Close() {
        if (device_ != 0) SDL_CloseAudioDevice(device_);
        // A zero id makes a second Close, such as the destructor's after CloseSdlAudio, do
        // nothing, and turns WantsPoses false.
        device_ = 0;
    }

    MixedAudioOutput& mixer() { return mixer_; }

    void Submit(const engine::AudioEvent& e) override { mixer_.Submit(e); }
    void SetListener(float volume, bool paused) override { mixer_.SetListener(volume, paused); }
    void SetGroupMuted(engine::AudioGroup group, bool muted) override { mixer_.SetGroupMuted(group, muted); }
    bool WantsPoses() const override { return device_ != 0; }
    void SetListenerPose(const engine::Vector3& p, const engine::Vector3& right) override {
        mixer_.SetListenerPose(p, right);
    }
    void SetSourcePosition(std::int64_t source, const engine::Vector3& p) override {
        mixer_.SetSourcePosition(source, p);
    }
    void StopAll() override { mixer_.StopAll(); }

private:
    MixedAudioOutput mixer_;
    SDL_AudioDeviceID device_ = 0;
    bool subsystem_ = false;
};

}  // namespace

std::shared_ptr<engine::AudioOutput> OpenSdlAudio(std::string& describe) {
    auto out = std::make_shared<SdlAudioOutput>();
    if (!out->Open(describe)) return nullptr;
    return out;
}

MixedAudioOutput* MixerOf(engine::AudioOutput* output) {
    auto* sdl = dynamic_cast<SdlAudioOutput*>(output);
    return sdl ? &sdl->mixer() : nullptr;
}

void CloseSdlAudio(engine::AudioOutput* output) {
    if (auto* sdl = dynamic_cast<SdlAudioOutput*>(output)) sdl->Close();
}

}  // namespace play
