#pragma once
// Where sounds go. Sources report every start, stop, pause and change as an event;
// the output plays them. Headless runs use the null output; tests use the recorder;
// a window front-end plugs in a real device.
#include <cstdint>
#include <deque>
#include <string>
#include <string_view>
#include <vector>

#include "engine/math/Vector3.h"

namespace engine {

enum class AudioEventKind {
    Play,      // the source's clip started (voice is new)
    OneShot,   // a one-shot started on the source (voice is new)
    Stop,      // a voice was stopped before its end (Stop, Play again, clip change, disable)
    Finished,  // a voice reached the end of its clip
    Pause,     // the whole source paused
    UnPause,
    Changed,   // volume, pitch or mute of a sounding source changed (voice 0: every voice)
};

const char* ToString(AudioEventKind kind);

// What a source's sound is, for the player's sound and music switches.
enum class AudioGroup : std::uint8_t {
    Effects,
    Music,
};
constexpr int kAudioGroupCount = 2;

struct AudioEvent {
    AudioEventKind kind = AudioEventKind::Play;
    std::uint64_t voice = 0;   // one sounding clip
    std::int64_t source = 0;   // instance id of the AudioSource
    std::string objectName;
    std::string clipName;
    float clipLength = 0.0f;
    float volume = 0.0f;       // source volume x one-shot scale x listener volume
    float sourceVolume = 0.0f; // source volume x one-shot scale, without the listener's
    float volumeScale = 1.0f;  // the one-shot's own scale (1 for the clip's voice)
    bool ignoreListenerVolume = false;
    bool ignoreListenerPause = false;
    AudioGroup group = AudioGroup::Effects;
    bool mute = false;
    float pitch = 1.0f;
    bool loop = false;
    float spatialBlend = 0.0f;
    Vector3 position;          // the source's world position
    double time = 0.0;         // unscaled seconds since the engine started
    std::int64_t frame = 0;

    bool audible() const { return !mute && volume > 0.0f; }
};

class AudioOutput {
public:
    virtual ~AudioOutput() = default;
    virtual void Submit(const AudioEvent& event) = 0;
    // Global listener settings (AudioListener::SetVolume / SetPause).
    virtual void SetListener(float /*volume*/, bool /*paused*/) {}
    // A muted group keeps playing silently, so switching it back on is heard at once.
    virtual void SetGroupMuted(AudioGroup /*group*/, bool /*muted*/) {}
    // Outputs that place sounds in space get the listener's pose and the positions of the
    // sounding 3D sources every frame; others are spared the walk.
    virtual bool WantsPoses() const { return false; }
    virtual void SetListenerPose(const Vector3& /*position*/, const Vector3& /*right*/) {}
    virtual void SetSourcePosition(std::int64_t /*source*/, const Vector3& /*position*/) {}
    // Silences every voice at once (a session over; its sources are gone).
    virtual void StopAll() {}
};

class NullAudioOutput final : public AudioOutput {
public:
    void Submit(const AudioEvent&) override {}
};

// Keeps every event for tests; the oldest go past limit().
class RecordingAudioOutput final : public AudioOutput {
public:
    void Submit(const AudioEvent& event) override;
    void SetListener(float volume, bool paused) override {
        listenerVolume_ = volume;
        listenerPaused_ = paused;
    }
    void SetGroupMuted(AudioGroup group, bool muted) override { groupMuted_[static_cast<int>(group)] = muted; }
    bool groupMuted(AudioGroup group) const { return groupMuted_[static_cast<int>(group)]; }

    const std::deque<AudioEvent>& events() const { return events_; }
    // Events of a kind, of one clip when clipName is given.
    int Count(AudioEventKind kind, std::string_view clipName = {}) const;
    // Started as the source's clip or as a one-shot.
    bool Played(std::string_view clipName) const;
    // Clip names started (Play and OneShot), in order.
    std::vector<std::string> PlayedClips() const;
    const AudioEvent* Last() const { return events_.empty() ? nullptr : &events_.back(); }
    void Clear() { events_.clear(); }

    float listenerVolume() const { return listenerVolume_; }
    bool listenerPaused() const { return listenerPaused_; }
    size_t limit() const { return limit_; }
    void SetLimit(size_t limit);

private:
    std::deque<AudioEvent> events_;
    size_t limit_ = 10000;
    float listenerVolume_ = 1.0f;
    bool listenerPaused_ = false;
    bool groupMuted_[kAudioGroupCount] = {};
};

}  // namespace engine
