#pragma once
// The game's sound on SDL2's audio device: the device's callback mixes what the game
// started (play/AudioMixer.h). SDL_AUDIODRIVER picks the driver, e.g. "disk" writes the
// mixed stream to SDL_DISKAUDIOFILE.
#include <memory>
#include <string>

namespace engine {
class AudioOutput;
}

namespace play {

class MixedAudioOutput;

// The device and its mixer, or null (with the reason) when no audio device opens; the
// game then plays silent.
std::shared_ptr<engine::AudioOutput> OpenSdlAudio(std::string& describe);

// The mixer behind an output OpenSdlAudio made, for tests; null for any other output.
MixedAudioOutput* MixerOf(engine::AudioOutput* output);

// Stops the device's callback, so what it mixed can be read (trace, frames).
void CloseSdlAudio(engine::AudioOutput* output);

}  // namespace play
