#pragma once
// A sound emitter on an object: its clip, looping, volume and one-shots. Playback
// follows real (unscaled) time, so sounds go on while the game is paused by time
// scale 0; AudioListener::SetPause holds them.
#include <cstdint>
#include <vector>

#include "engine/core/Behaviour.h"
#include "engine/math/Vector3.h"
#include "engine/media/AudioClip.h"
#include "engine/media/AudioOutput.h"

namespace engine {

class AudioSource : public Behaviour {
public:
    AudioSource();
    ~AudioSource() override;

    // Changing the clip stops what the source is playing.
    const AudioClipPtr& clip() const { return clip_; }
    void SetClip(AudioClipPtr clip);
    bool loop() const { return loop_; }
    void SetLoop(bool loop) { loop_ = loop; }
    float volume() const { return volume_; }
    void SetVolume(float volume);  // clamped to 0..1
    float pitch() const { return pitch_; }
    void SetPitch(float pitch);    // clamped to -3..3; playback speed is its size
    bool mute() const { return mute_; }
    void SetMute(bool mute);
    bool playOnAwake() const { return playOnAwake_; }
    void SetPlayOnAwake(bool value) { playOnAwake_ = value; }
    float spatialBlend() const { return spatialBlend_; }
    void SetSpatialBlend(float blend);  // 0 flat .. 1 fully 3D, clamped
    bool ignoreListenerPause() const { return ignoreListenerPause_; }
    void SetIgnoreListenerPause(bool value) { ignoreListenerPause_ = value; }
    bool ignoreListenerVolume() const { return ignoreListenerVolume_; }
    void SetIgnoreListenerVolume(bool value) { ignoreListenerVolume_ = value; }
    // Music or effects: which of the player's switches silences it.
    AudioGroup group() const { return group_; }
    void SetGroup(AudioGroup group) { group_ = group; }

    // Playback position of the clip in seconds.
    float time() const { return time_; }
    void SetTime(float seconds);

    // True while the clip or a one-shot sounds; false while paused.
    bool isPlaying() const;
    bool isPaused() const { return paused_; }

    // Starts the clip from the beginning (resumes when paused). A disabled source,
    // or one on an inactive object, logs a warning and stays silent.
    void Play();
    void Stop();   // the clip and every one-shot
    void Pause();
    void UnPause();
    // Plays a clip over whatever the source plays; clip, time and loop are untouched.
    void PlayOneShot(const AudioClipPtr& clip, float volumeScale = 1.0f);

    // A temporary object at `position` that plays the clip once and goes away.
    static void PlayClipAtPoint(const AudioClipPtr& clip, const Vector3& position, float volume = 1.0f);

    // Advances playback by realDt seconds; the audio system calls it every frame.
    void Advance(float realDt, bool listenerPaused);

    void OnEnable() override;
    void OnDisable() override;

private:
    struct Voice {
        std::uint64_t id = 0;
        AudioClipPtr clip;
        float time = 0.0f;
        float volumeScale = 1.0f;
    };

    AudioEvent MakeEvent(AudioEventKind kind, const Voice* voice) const;
    void Emit(AudioEventKind kind, const Voice* voice) const;
    void StopVoices(bool includeMain);
    void EmitChanged() const;

    AudioClipPtr clip_;
    bool loop_ = false;
    float volume_ = 1.0f;
    float pitch_ = 1.0f;
    bool mute_ = false;
    bool playOnAwake_ = true;
    float spatialBlend_ = 0.0f;
    bool ignoreListenerPause_ = false;
    bool ignoreListenerVolume_ = false;
    AudioGroup group_ = AudioGroup::Effects;

    bool playing_ = false;  // the clip's voice sounds
    bool paused_ = false;
    float time_ = 0.0f;
    std::uint64_t mainVoice_ = 0;
    std::vector<Voice> oneShots_;
};

}  // namespace engine
