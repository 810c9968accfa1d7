/*
 * Turns audio events into commands on the main thread and into stereo samples on the device's
 * thread. Submit and the setters fill a Command and Push it; Mix drains the ring through Apply,
 * which starts, changes and ends voices, and then adds the sounding voices to the buffer. The two
 * sides share the ring and a few atomic counters, while the voices and listener state belong to
 * the thread that calls Mix. The rendered sounds are read there by index and must not change after
 * construction.
 */
#include "play/AudioMixer.h"

#include <algorithm>
#include <cmath>

#include "content/SoundBank.h"
#include "engine/core/Debug.h"

namespace play {
namespace {

// Spatial sources are full within this distance and fall off inversely beyond it.
constexpr float kNearDistance = 1.5f;
constexpr float kPanPi4 = 0.78539816f;

}  // namespace

// names_ and sounds_ are filled in step, so one index serves both. The trace is reserved here
// because Apply adds to it only up to its capacity, which keeps the device's thread from
// allocating.
MixedAudioOutput::MixedAudioOutput(int sampleRate) : sampleRate_(sampleRate > 0 ? sampleRate : 48000) {
    for (const content::SoundEntry& e : content::SoundTable()) {
        names_.emplace_back(e.clip);
        sounds_.push_back(engine::RenderSynth(e.sound, sampleRate_));
    }
    trace_.reserve(kTraceCapacity);
}

int MixedAudioOutput::SoundIndex(std::string_view clip) const {
    for (size_t i = 0; i < names_.size(); ++i)
        if (names_[i] == clip) return static_cast<int>(i);
    return -1;
}

const std::string& MixedAudioOutput::SoundName(int index) const {
    static const std::string none;
    return index >= 0 && static_cast<size_t>(index) < names_.size() ? names_[static_cast<size_t>(index)] : none;
}

void MixedAudioOutput::Push(const Command& c) {
    const std::uint32_t head = head_.load(std::memory_order_relaxed);
    // The counters run freely and wrap, and unsigned subtraction still gives the fill: head 2 and
    // tail 4294967290 mean 8 waiting commands. The acquire ensures the mixer has finished with a
    // slot before it is written again. This holds for one pushing thread only.
    if (head - tail_.load(std::memory_order_acquire) >= kRingSize) {
        dropped_.fetch_add(1, std::memory_order_relaxed);
        return;
    }
    ring_[head & (kRingSize - 1)] = c;
    // The release makes the slot's contents visible before the new head; storing head first would
    // let Mix read a half-written command.
    head_.store(head + 1, std::memory_order_release);
}

void MixedAudioOutput::Submit(const engine::AudioEvent& e) {
    Command c;
    c.voice = e.voice;
    c.source = e.source;
    switch (e.kind) {
        case engine::AudioEventKind::Play:
        case engine::AudioEventKind::OneShot: {
            c.sound = SoundIndex(e.clipName);
            if (c.sound < 0) {
                if (std::find(unknownLogged_.begin(), unknownLogged_.end(), e.clipName) == unknownLogged_.end()) {
                    unknownLogged_.push_back(e.clipName);
                    engine::Debug::LogWarning("No sound for the audio clip \"" + e.clipName + "\"; it plays silent");
                }
                return;
            }
            c.op = Op::Start;
            c.flag = e.loop;
            c.mute = e.mute;
            c.ignoreVolume = e.ignoreListenerVolume;
            c.ignorePause = e.ignoreListenerPause;
            c.group = static_cast<std::uint8_t>(e.group);
            c.scale = e.volumeScale;
            // sourceVolume already includes the scale, so it is divided out here and multiplied
            // back in Mix: 0.4 at a scale of 0.5 gives a gain of 0.8. Kept apart, a later Change
            // can replace the gain and leave the scale alone.
            c.gain = e.volumeScale > 0.0f ? e.sourceVolume / e.volumeScale : 0.0f;
            c.pitch = e.pitch;
            c.spatial = e.spatialBlend;
            c.x = e.position.x;
            c.y = e.position.y;
            c.z = e.position.z;
            ++startsSubmitted_;
            break;
        }
        case engine::AudioEventKind::Stop:
        case engine::AudioEventKind::Finished: c.op = Op::Stop; break;
        case engine::AudioEventKind::Pause: c.op = Op::Pause; break;
        case engine::AudioEventKind::UnPause: c.op = Op::UnPause; break;
        case engine::AudioEventKind::Changed:
            c.op = Op::Change;
            c.gain = e.sourceVolume;
            c.mute = e.mute;
            c.pitch = e.pitch;
            break;
    }
    Push(c);
}

void MixedAudioOutput::SetListener(float volume, bool paused) {
    Command c;
    c.op = Op::Listener;
    c.gain = volume;
    c.flag = paused;
    Push(c);
}

void MixedAudioOutput::SetGroupMuted(engine::AudioGroup group, bool muted) {
    Command c;
    c.op = Op::Group;
    c.group = static_cast<std::uint8_t>(group);
    c.flag = muted;
    Push(c);
}

void MixedAudioOutput::SetListenerPose(const engine::Vector3& p, const engine::Vector3& right) {
    Command c;
    c.op = Op::ListenerPose;
    c.x = p.x;
    c.y = p.y;
    c.z = p.z;
    c.rx = right.x;
    c.ry = right.y;
    c.rz = right.z;
    Push(c);
}

void MixedAudioOutput::SetSourcePosition(std::int64_t source, const engine::Vector3& p) {
    Command c;
    c.op = Op::SourcePose;
    c.source = source;
    c.x = p.x;
    c.y = p.y;
    c.z = p.z;
    Push(c);
}

void MixedAudioOutput::StopAll() {
    Command c;
    c.op = Op::StopAll;
    Push(c);
}

// --- the device's thread -----------------------------------------------------------------

void MixedAudioOutput::End(Voice& v, int offset) {
    // A voice without a trace entry keeps the largest size_t as its index and fails this test.
    // mixedFrames_ still holds the block's first frame, so a sound that runs out 100 frames into a
    // block starting at 48000 ends at 48100.
    if (v.traceIndex < trace_.size())
        trace_[v.traceIndex].endFrame = mixedFrames_.load(std::memory_order_relaxed) + offset;
    v.active = false;
}

void MixedAudioOutput::Apply(const Command& c) {
    switch (c.op) {
        case Op::Start: {
            Voice* free = nullptr;
            for (Voice& v : voices_)
                if (!v.active) {
                    free = &v;
                    break;
                }
            // No sounding voice is cut off for a new one: with all 64 busy, the start is counted
            // as lost.
            if (!free) {
                ++voicesLost_;
                return;
            }
            Voice& v = *free;
            // Wipes the position, pause and trace index of the sound that used this slot before.
            v = Voice{};
            v.active = true;
            v.loop = c.flag;
            v.mute = c.mute;
            v.ignoreVolume = c.ignoreVolume;
            v.ignorePause = c.ignorePause;
            // Mix indexes groupMuted_ with this value unchecked, so an unknown group falls back to
            // 0.
            v.group = c.group < engine::kAudioGroupCount ? c.group : 0;
            v.sound = c.sound;
            v.id = c.voice;
            v.source = c.source;
            v.gain = c.gain;
            v.scale = c.scale;
            v.pitch = c.pitch;
            v.spatial = c.spatial;
            v.x = c.x;
            v.y = c.y;
            v.z = c.z;
            if (trace_.size() < trace_.capacity()) {
                v.traceIndex = trace_.size();
                trace_.push_back({c.voice, c.sound, mixedFrames_.load(std::memory_order_relaxed), -1});
            }
            break;
        }
        case Op::Stop:
            for (Voice& v : voices_)
                if (v.active && v.id == c.voice) End(v);
            break;
        case Op::Pause:
        case Op::UnPause:
            for (Voice& v : voices_)
                if (v.active && v.source == c.source) v.paused = c.op == Op::Pause;
            break;
        case Op::Change:
            // A voice id of 0 addresses every voice of the source; any other id narrows the change
            // to that voice.
            for (Voice& v : voices_)
                if (v.active && v.source == c.source && (c.voice == 0 || v.id == c.voice)) {
                    v.gain = c.gain;
                    v.mute = c.mute;
                    v.pitch = c.pitch;
                }
            break;
        case Op::Listener:
            listenerVolume_ = c.gain;
            listenerPaused_ = c.flag;
            break;
        case Op::Group:
            if (c.group < engine::kAudioGroupCount) groupMuted_[c.group] = c.flag;
            break;
        case Op::ListenerPose:
            lx_ = c.x;
            ly_ = c.y;
            lz_ = c.z;
            lrx_ = c.rx;
            lry_ = c.ry;
            lrz_ = c.rz;
            break;
        case Op::SourcePose:
            for (Voice& v : voices_)
                if (v.active && v.source == c.source) {
                    v.x = c.x;
                    v.y = c.y;
                    v.z = c.z;
                }
            break;
        case Op::StopAll:
            for (Voice& v : voices_)
                if (v.active) End(v);
            break;
    }
}

// Left and right gains of a voice: flat for 2D, panned by the side the source is on and
// quieter with distance for 3D, blended by the source's spatial blend.
void MixedAudioOutput::PanFor(const Voice& v, float& left, float& right) const {
    const float blend = std::clamp(v.spatial, 0.0f, 1.0f);
    left = right = 1.0f;
    if (blend <= 0.0f) return;
    const float dx = v.x - lx_, dy = v.y - ly_, dz = v.z - lz_;
    const float d = std::sqrt(dx * dx + dy * dy + dz * dz);
    // Twice the near distance halves the level: at 3.0 the factor is 0.5.
    const float fall = d > kNearDistance ? kNearDistance / d : 1.0f;
    const float side = d > 1e-4f ? std::clamp((dx * lrx_ + dy * lry_ + dz * lrz_) / d, -1.0f, 1.0f) : 0.0f;
    const float angle = (side + 1.0f) * kPanPi4;  // 0 = hard left, pi/2 = hard right
    // Cosine and sine keep the summed power level across the sides, and the root of two brings the
    // centre to 1: side 0 gives an angle of pi/4 and both gains 1, while hard right gives 0 and
    // about 1.41.
    const float l3 = std::cos(angle) * 1.41421356f * fall;
    const float r3 = std::sin(angle) * 1.41421356f * fall;
    left = (1.0f - blend) + blend * l3;
    right = (1.0f - blend) + blend * r3;
}

void MixedAudioOutput::Mix(float* out, int frames) {
    if (!out || frames <= 0) return;
    // Head is read once, so commands pushed during the drain wait for the next block. The acquire
    // pairs with the release in Push.
    const std::uint32_t head = head_.load(std::memory_order_acquire);
    std::uint32_t tail = tail_.load(std::memory_order_relaxed);
    while (tail != head) {
        Apply(ring_[tail & (kRingSize - 1)]);
        ++tail;
    }
    tail_.store(tail, std::memory_order_release);

    std::fill(out, out + static_cast<size_t>(frames) * 2, 0.0f);
    for (Voice& v : voices_) {
        if (!v.active) continue;
        const std::vector<float>& pcm = sounds_[static_cast<size_t>(v.sound)];
        if (pcm.empty()) {
            End(v);
            continue;
        }
        // A paused voice keeps its slot and position, whereas a muted one runs on at zero gain and
        // can end.
        if (v.paused || (listenerPaused_ && !v.ignorePause)) continue;
        const bool silent = v.mute || groupMuted_[v.group];
        float left = 0.0f, right = 0.0f;
        PanFor(v, left, right);
        const float gain = silent ? 0.0f : v.gain * v.scale * (v.ignoreVolume ? 1.0f : listenerVolume_);
        // The sign of the pitch is dropped, so a negative one plays forwards at the same speed.
        const double step = std::fabs(v.pitch);
        const double length = static_cast<double>(pcm.size());
        int i = 0;
        for (; i < frames; ++i) {
            if (v.position >= length) {
                if (!v.loop || step <= 0.0) break;
                v.position = std::fmod(v.position, length);
            }
            const size_t at = static_cast<size_t>(v.position);
            const float frac = static_cast<float>(v.position - static_cast<double>(at));
            // The last sample blends into the first in a loop and into silence otherwise.
            const float next = at + 1 < pcm.size() ? pcm[at + 1] : (v.loop ? pcm[0] : 0.0f);
            const float s = (pcm[at] + (next - pcm[at]) * frac) * gain;
            out[2 * i] += s * left;
            out[2 * i + 1] += s * right;
            v.position += step;
        }
        // A sound that has played out frees its voice; the game's own stop comes later.
        if (i < frames) End(v, i);
    }
    for (int i = 0; i < frames * 2; ++i) out[i] = std::clamp(out[i], -1.0f, 1.0f);
    // Advanced last, because Apply and End stamp the trace with the block's first frame.
    mixedFrames_.fetch_add(frames, std::memory_order_release);
}

}  // namespace play
