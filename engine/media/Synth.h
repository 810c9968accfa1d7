#pragma once
// Sounds made in code: a sound is a few layers (a tone or noise with a pitch glide, an
// attack/decay envelope and simple filters), rendered once into mono samples.
#include <cstdint>
#include <vector>

namespace engine {

enum class Wave : std::uint8_t { Sine, Triangle, Square, Saw, Noise };

struct SynthLayer {
    Wave wave = Wave::Sine;
    float startHz = 440.0f;   // pitch at the layer's start (noise ignores it)
    float endHz = 440.0f;     // glides exponentially towards it over the layer
    float start = 0.0f;       // seconds into the sound
    float length = 0.1f;      // seconds
    float attack = 0.005f;    // linear rise, seconds
    float decay = 0.05f;      // exponential fall's time constant after the attack; 0 = hold
    float gain = 0.5f;
    float lowpassHz = 0.0f;   // one-pole filters; 0 = off
    float highpassHz = 0.0f;
    float vibratoHz = 0.0f;   // pitch wobble, +-vibratoDepth of the pitch
    float vibratoDepth = 0.0f;
};

struct SynthSound {
    std::vector<SynthLayer> layers;
    float gain = 1.0f;
};

// Mono samples in -1..1, as long as the last layer lasts, with a short fade at both ends
// of every layer so nothing clicks. The noise is seeded, so a sound is always the same.
std::vector<float> RenderSynth(const SynthSound& sound, int sampleRate, std::uint32_t seed = 1);

}  // namespace engine
