#include "engine/media/Synth.h"

#include <algorithm>
#include <cmath>

namespace engine {
namespace {

constexpr double kTau = 6.283185307179586;

double WaveAt(Wave wave, double phase, std::uint32_t& noise) {
    const double p = phase - std::floor(phase);
    switch (wave) {
        case Wave::Sine: return std::sin(kTau * p);
        case Wave::Triangle: return 4.0 * std::fabs(p - 0.5) - 1.0;
        case Wave::Square: return p < 0.5 ? 1.0 : -1.0;
        case Wave::Saw: return 2.0 * p - 1.0;
        case Wave::Noise:
            noise = noise * 1664525u + 1013904223u;
            return static_cast<double>(noise >> 8) / static_cast<double>(1u << 23) - 1.0;
    }
    return 0.0;
}

// One-pole coefficient for a cut-off.
double PoleFor(float hz, int rate) {
    if (!(hz > 0.0f)) return 0.0;
    return std::exp(-kTau * static_cast<double>(hz) / rate);
}

}  // namespace

std::vector<float> RenderSynth(const SynthSound& sound, int sampleRate, std::uint32_t seed) {
    if (sampleRate <= 0) return {};
    float end = 0.0f;
    for (const SynthLayer& l : sound.layers)
        if (std::isfinite(l.start) && std::isfinite(l.length)) end = std::max(end, l.start + std::max(0.0f, l.length));
    const size_t total = static_cast<size_t>(std::ceil(std::min(end, 120.0f) * static_cast<float>(sampleRate)));
    std::vector<double> mix(total, 0.0);
    std::uint32_t noise = seed ? seed : 1;
    for (const SynthLayer& l : sound.layers) {
        if (!(l.length > 0.0f) || !(l.start >= 0.0f)) continue;
        const size_t from = static_cast<size_t>(l.start * static_cast<float>(sampleRate));
        const size_t count = std::min(total - std::min(total, from), static_cast<size_t>(l.length * static_cast<float>(sampleRate)));
        const double lowA = PoleFor(l.lowpassHz, sampleRate);
        const double highA = PoleFor(l.highpassHz, sampleRate);
        const double ratio = l.startHz > 0.0f && l.endHz > 0.0f ? static_cast<double>(l.endHz) / l.startHz : 1.0;
        const double fade = std::min(0.004, l.length / 4.0);
        double phase = 0.0, low = 0.0, highIn = 0.0, highOut = 0.0;
        for (size_t i = 0; i < count; ++i) {
            const double t = static_cast<double>(i) / sampleRate;
            const double along = count > 1 ? static_cast<double>(i) / static_cast<double>(count - 1) : 0.0;
            double hz = l.startHz * std::pow(ratio, along);
            if (l.vibratoHz > 0.0f) hz *= 1.0 + l.vibratoDepth * std::sin(kTau * l.vibratoHz * t);
            phase += hz / sampleRate;
            double v = WaveAt(l.wave, phase, noise);
            if (lowA > 0.0) v = low = (1.0 - lowA) * v + lowA * low;
            if (highA > 0.0) {
                highOut = highA * (highOut + v - highIn);
                highIn = v;
                v = highOut;
            }
            double env = 1.0;
            if (l.attack > 0.0f && t < l.attack) env = t / l.attack;
            else if (l.decay > 0.0f) env = std::exp(-(t - l.attack) / l.decay);
            const double left = static_cast<double>(count - i) / sampleRate;
            if (t < fade) env *= t / fade;
            if (left < fade) env *= left / fade;
            mix[from + i] += v * env * l.gain;
        }
    }
    std::vector<float> out(total);
    for (size_t i = 0; i < total; ++i)
        out[i] = static_cast<float>(std::clamp(mix[i] * sound.gain, -1.0, 1.0));
    return out;
}

}  // namespace engine
