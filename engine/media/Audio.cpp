#include "engine/media/Audio.h"

#include <algorithm>
#include <cmath>

#include "engine/core/Debug.h"
#include "engine/core/GameObject.h"
#include "engine/core/Time.h"
#include "engine/media/AudioSource.h"

namespace engine {
namespace {

AudioSystem* Live() {
    Engine* e = Engine::Current();
    return e ? e->GetSystem<AudioSystem>() : nullptr;
}

}  // namespace

// --- AudioSystem ----------------------------------------------------------------

AudioSystem::AudioSystem() : output_(std::make_unique<NullAudioOutput>()) {}
AudioSystem::~AudioSystem() = default;

AudioSystem& AudioSystem::Get() { return Engine::Get().GetOrAddSystem<AudioSystem>(); }

void AudioSystem::SetOutput(std::unique_ptr<AudioOutput> output) {
    output_ = output ? std::move(output) : std::make_unique<NullAudioOutput>();
    output_->SetListener(volume_, paused_);
    for (int g = 0; g < kAudioGroupCount; ++g) output_->SetGroupMuted(static_cast<AudioGroup>(g), groupMuted_[g]);
}

void AudioSystem::SetGroupMuted(AudioGroup group, bool muted) {
    bool& slot = groupMuted_[static_cast<int>(group)];
    if (slot == muted) return;
    slot = muted;
    output_->SetGroupMuted(group, muted);
}

RecordingAudioOutput& AudioSystem::UseRecorder() {
    auto rec = std::make_unique<RecordingAudioOutput>();
    RecordingAudioOutput& ref = *rec;
    SetOutput(std::move(rec));
    return ref;
}

void AudioSystem::SetPaused(bool paused) {
    if (paused_ == paused) return;
    paused_ = paused;
    output_->SetListener(volume_, paused_);
}

void AudioSystem::SetVolume(float volume) {
    volume = std::isfinite(volume) ? std::clamp(volume, 0.0f, 1.0f) : 1.0f;
    if (volume_ == volume) return;
    volume_ = volume;
    output_->SetListener(volume_, paused_);
}

AudioListener* AudioSystem::listener() {
    AudioListener* first = nullptr;
    listeners_.ForEach([&](AudioListener& l) {
        if (!first) first = &l;
    });
    return first;
}

void AudioSystem::Join(AudioSource& s) { sources_.Add(&s); }
void AudioSystem::Leave(AudioSource& s) { sources_.Remove(&s); }
void AudioSystem::Join(AudioListener& l) { listeners_.Add(&l); }
void AudioSystem::Leave(AudioListener& l) { listeners_.Remove(&l); }

void AudioSystem::OnFrameStart() {
    // This frame's real step is the time that has passed since the previous frame ran.
    const float dt = Time::unscaledDeltaTime();
    sources_.ForEach([&](AudioSource& s) { s.Advance(dt, paused_); });
    if (!output_->WantsPoses()) return;
    if (AudioListener* l = listener()) {
        const Transform& t = l->transform();
        output_->SetListenerPose(t.position(), t.right());
    }
    sources_.ForEach([&](AudioSource& s) {
        if (s.spatialBlend() > 0.0f && s.isPlaying()) output_->SetSourcePosition(s.GetInstanceID(), s.transform().position());
    });
}

// --- AudioListener ----------------------------------------------------------------

bool AudioListener::pause() {
    AudioSystem* a = Live();
    return a && a->paused();
}

void AudioListener::SetPause(bool paused) { AudioSystem::Get().SetPaused(paused); }

float AudioListener::volume() {
    AudioSystem* a = Live();
    return a ? a->volume() : 1.0f;
}

void AudioListener::SetVolume(float volume) { AudioSystem::Get().SetVolume(volume); }

void AudioListener::OnEnable() { AudioSystem::Get().Join(*this); }

void AudioListener::OnDisable() {
    if (AudioSystem* a = Live()) a->Leave(*this);
}

// --- AudioSource ------------------------------------------------------------------

AudioSource::AudioSource() = default;
AudioSource::~AudioSource() = default;

AudioEvent AudioSource::MakeEvent(AudioEventKind kind, const Voice* voice) const {
    AudioEvent e;
    e.kind = kind;
    e.source = GetInstanceID();
    e.objectName = gameObject().name();
    const AudioClipPtr& c = voice ? voice->clip : clip_;
    if (c) {
        e.clipName = c->name();
        e.clipLength = c->length();
    }
    e.voice = voice ? voice->id : 0;
    const float listenerVolume = ignoreListenerVolume_ ? 1.0f : AudioListener::volume();
    e.volumeScale = voice ? voice->volumeScale : 1.0f;
    e.sourceVolume = volume_ * e.volumeScale;
    e.volume = e.sourceVolume * listenerVolume;
    e.ignoreListenerVolume = ignoreListenerVolume_;
    e.ignoreListenerPause = ignoreListenerPause_;
    e.group = group_;
    e.mute = mute_;
    e.pitch = pitch_;
    e.loop = voice && voice->id == mainVoice_ && playing_ ? loop_ : false;
    e.spatialBlend = spatialBlend_;
    e.position = transform().position();
    e.time = Time::unscaledTimeAsDouble();
    e.frame = Time::frameCount();
    return e;
}

void AudioSource::Emit(AudioEventKind kind, const Voice* voice) const {
    if (Engine::Current()) AudioSystem::Get().Submit(MakeEvent(kind, voice));
}

void AudioSource::EmitChanged() const {
    if (isPlaying() || paused_) Emit(AudioEventKind::Changed, nullptr);
}

void AudioSource::SetClip(AudioClipPtr clip) {
    if (clip == clip_) return;
    if (playing_) {
        Voice v{mainVoice_, clip_, time_, 1.0f};
        playing_ = false;
        Emit(AudioEventKind::Stop, &v);
    }
    clip_ = std::move(clip);
    time_ = 0.0f;
}

void AudioSource::SetVolume(float volume) {
    volume = std::isfinite(volume) ? std::clamp(volume, 0.0f, 1.0f) : 1.0f;
    if (volume == volume_) return;
    volume_ = volume;
    EmitChanged();
}

void AudioSource::SetPitch(float pitch) {
    pitch = std::isfinite(pitch) ? std::clamp(pitch, -3.0f, 3.0f) : 1.0f;
    if (pitch == pitch_) return;
    pitch_ = pitch;
    EmitChanged();
}

void AudioSource::SetMute(bool mute) {
    if (mute == mute_) return;
    mute_ = mute;
    EmitChanged();
}

void AudioSource::SetSpatialBlend(float blend) {
    spatialBlend_ = std::isfinite(blend) ? std::clamp(blend, 0.0f, 1.0f) : 0.0f;
}

void AudioSource::SetTime(float seconds) {
    const float length = clip_ ? clip_->length() : 0.0f;
    time_ = std::isfinite(seconds) ? std::clamp(seconds, 0.0f, length) : 0.0f;
}

bool AudioSource::isPlaying() const { return (playing_ || !oneShots_.empty()) && !paused_; }

void AudioSource::Play() {
    if (!isActiveAndEnabled()) {
        Debug::LogWarning("Can not play a disabled audio source (\"" + gameObject().name() + "\")");
        return;
    }
    if (paused_) {
        UnPause();
        if (playing_) return;
    }
    if (!clip_) return;
    if (playing_) {
        Voice old{mainVoice_, clip_, time_, 1.0f};
        Emit(AudioEventKind::Stop, &old);
    }
    mainVoice_ = AudioSystem::Get().NextVoiceId();
    playing_ = true;
    time_ = 0.0f;
    Voice v{mainVoice_, clip_, 0.0f, 1.0f};
    Emit(AudioEventKind::Play, &v);
}

void AudioSource::StopVoices(bool includeMain) {
    if (includeMain && playing_) {
        Voice v{mainVoice_, clip_, time_, 1.0f};
        playing_ = false;
        Emit(AudioEventKind::Stop, &v);
    }
    std::vector<Voice> shots;
    shots.swap(oneShots_);
    for (const Voice& v : shots) Emit(AudioEventKind::Stop, &v);
}

void AudioSource::Stop() {
    StopVoices(true);
    paused_ = false;
    time_ = 0.0f;
}

void AudioSource::Pause() {
    if (paused_ || (!playing_ && oneShots_.empty())) return;
    paused_ = true;
    Emit(AudioEventKind::Pause, nullptr);
}

void AudioSource::UnPause() {
    if (!paused_) return;
    paused_ = false;
    Emit(AudioEventKind::UnPause, nullptr);
}

void AudioSource::PlayOneShot(const AudioClipPtr& clip, float volumeScale) {
    if (!clip) {
        Debug::LogWarning("PlayOneShot was called with a null audio clip on \"" + gameObject().name() + "\"");
        return;
    }
    if (!isActiveAndEnabled()) {
        Debug::LogWarning("Can not play a disabled audio source (\"" + gameObject().name() + "\")");
        return;
    }
    if (!std::isfinite(volumeScale) || volumeScale < 0.0f) volumeScale = 1.0f;
    oneShots_.push_back({AudioSystem::Get().NextVoiceId(), clip, 0.0f, volumeScale});
    Emit(AudioEventKind::OneShot, &oneShots_.back());
}

void AudioSource::PlayClipAtPoint(const AudioClipPtr& clip, const Vector3& position, float volume) {
    if (!clip) {
        Debug::LogWarning("PlayClipAtPoint was called with a null audio clip");
        return;
    }
    GameObject* go = GameObject::Create("One shot audio");
    go->transform().SetPosition(position);
    auto* s = go->AddComponent<AudioSource>();
    s->SetPlayOnAwake(false);
    s->SetSpatialBlend(1.0f);
    s->SetVolume(volume);
    s->SetClip(clip);
    s->Play();
    // Game time, so a paused game keeps the object a little longer than the sound.
    Destroy(go, clip->length() + 0.05);
}

void AudioSource::Advance(float realDt, bool listenerPaused) {
    if (paused_ || (listenerPaused && !ignoreListenerPause_) || !(realDt > 0.0f)) return;
    const float step = realDt * std::fabs(pitch_);
    if (playing_) {
        const float length = clip_ ? clip_->length() : 0.0f;
        time_ += step;
        if (time_ + 1e-6f >= length) {
            if (loop_) {
                time_ = length > 0.0f ? std::fmod(time_, length) : 0.0f;
            } else {
                Voice v{mainVoice_, clip_, length, 1.0f};
                playing_ = false;
                time_ = 0.0f;
                Emit(AudioEventKind::Finished, &v);
            }
        }
    }
    for (size_t i = 0; i < oneShots_.size();) {
        Voice& v = oneShots_[i];
        v.time += step;
        if (v.time + 1e-6f >= v.clip->length()) {
            const Voice done = v;
            oneShots_.erase(oneShots_.begin() + static_cast<std::ptrdiff_t>(i));
            Emit(AudioEventKind::Finished, &done);
        } else {
            ++i;
        }
    }
}

void AudioSource::OnEnable() {
    AudioSystem::Get().Join(*this);
    if (playOnAwake_ && clip_) Play();
}

void AudioSource::OnDisable() {
    if (AudioSystem* a = Live()) a->Leave(*this);
    Stop();
}

}  // namespace engine
