#pragma once
// The game's sounds mixed for a sound device. The main thread hands every audio event over
// as a small command through a fixed ring; the device's thread drains the ring and mixes
// the sounding voices into interleaved stereo. Nothing on either side allocates once the
// table's sounds are rendered.
#include <array>
#include <atomic>
#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

#include "engine/media/AudioOutput.h"

namespace play {

class MixedAudioOutput final : public engine::AudioOutput {
public:
    static constexpr int kMaxVoices = 64;
    static constexpr int kRingSize = 4096;  // a power of two
    static constexpr size_t kTraceCapacity = 16384;

    // One voice as the mixer played it, in frames of the mixed stream.
    struct VoiceTrace {
        std::uint64_t voice = 0;
        int sound = -1;
        std::int64_t startFrame = 0;
        std::int64_t endFrame = -1;  // -1 while it sounds
    };

    // Renders every sound of the table at this rate.
    explicit MixedAudioOutput(int sampleRate);

    // --- main thread -------------------------------------------------------------------
    void Submit(const engine::AudioEvent& event) override;
    void SetListener(float volume, bool paused) override;
    void SetGroupMuted(engine::AudioGroup group, bool muted) override;
    bool WantsPoses() const override { return true; }
    void SetListenerPose(const engine::Vector3& position, const engine::Vector3& right) override;
    void SetSourcePosition(std::int64_t source, const engine::Vector3& position) override;
    void StopAll() override;

    int sampleRate() const { return sampleRate_; }
    // The table's index of a clip name, or -1.
    int SoundIndex(std::string_view clip) const;
    const std::string& SoundName(int index) const;
    // Voices started through Submit, and commands lost to a full ring.
    long startsSubmitted() const { return startsSubmitted_; }
    long commandsDropped() const { return dropped_.load(std::memory_order_relaxed); }

    // --- the device's thread -------------------------------------------------------------
    // Fills frames x 2 floats (left, right).
    void Mix(float* out, int frames);

    // Read once the device has stopped calling Mix (or from the thread that mixes).
    const std::vector<VoiceTrace>& trace() const { return trace_; }
    std::int64_t mixedFrames() const { return mixedFrames_.load(std::memory_order_acquire); }
    int voicesLost() const { return voicesLost_; }

private:
    enum class Op : std::uint8_t { Start, Stop, Pause, UnPause, Change, Listener, Group, ListenerPose, SourcePose, StopAll };
    struct Command {
        Op op = Op::Start;
        bool flag = false;         // loop / paused / muted
        bool mute = false;
        bool ignoreVolume = false;
        bool ignorePause = false;
        std::uint8_t group = 0;
        int sound = -1;
        std::uint64_t voice = 0;
        std::int64_t source = 0;
        float gain = 0.0f;         // the source's volume without the one-shot's scale
        float scale = 1.0f;
        float pitch = 1.0f;
        float spatial = 0.0f;
        float x = 0, y = 0, z = 0;
        float rx = 1, ry = 0, rz = 0;
    };
    struct Voice {
        bool active = false;
        bool loop = false;
        bool mute = false;
        bool paused = false;
        bool ignoreVolume = false;
        bool ignorePause = false;
        std::uint8_t group = 0;
        int sound = -1;
        std::uint64_t id = 0;
        std::int64_t source = 0;
        double position = 0.0;
        float gain = 0.0f, scale = 1.0f, pitch = 1.0f, spatial = 0.0f;
        float x = 0, y = 0, z = 0;
        size_t traceIndex = static_cast<size_t>(-1);
    };

    void Push(const Command& c);
    void Apply(const Command& c);
    void End(Voice& v, int offset = 0);
    void PanFor(const Voice& v, float& left, float& right) const;

    int sampleRate_;
    std::vector<std::string> names_;
    std::vector<std::vector<float>> sounds_;
    std::vector<std::string> unknownLogged_;
    long startsSubmitted_ = 0;

    std::array<Command, kRingSize> ring_{};
    std::atomic<std::uint32_t> head_{0};  // written by the main thread
    std::atomic<std::uint32_t> tail_{0};  // written by the device's thread
    std::atomic<long> dropped_{0};

    // The device thread's own state.
    std::array<Voice, kMaxVoices> voices_{};
    float listenerVolume_ = 1.0f;
    bool listenerPaused_ = false;
    bool groupMuted_[engine::kAudioGroupCount] = {};
    float lx_ = 0, ly_ = 0, lz_ = 0, lrx_ = 1, lry_ = 0, lrz_ = 0;
    std::vector<VoiceTrace> trace_;
    int voicesLost_ = 0;
    std::atomic<std::int64_t> mixedFrames_{0};
};

}  // namespace play
