#include "core/SoundController.h"

#include "engine/core/Debug.h"
#include "engine/core/Engine.h"
#include "engine/core/Scene.h"
#include "engine/media/Audio.h"
#include "engine/storage/PlayerPrefs.h"

namespace game {

void SoundController::Awake() {
    if (instance && instance != this) {
        engine::Destroy(&gameObject());
        return;
    }
    instance = this;
    engine::DontDestroyOnLoad(&gameObject());
}

void SoundController::OnDestroy() {
    if (instance == this) instance = nullptr;
}

void SoundController::OnSoundChanged(int _val) {
    engine::PlayerPrefs::SetInt(kSoundKey, _val);
    isSoundOn = _val == 1;
    // Off silences every effect, footsteps and machines too, not only the interaction sounds.
    engine::AudioSystem::Get().SetGroupMuted(engine::AudioGroup::Effects, !isSoundOn);
}

void SoundController::OnMusicChanged(int _val) {
    engine::PlayerPrefs::SetInt(kMusicKey, _val);
    isMusicOn = _val == 1;
    engine::AudioSystem::Get().SetGroupMuted(engine::AudioGroup::Music, !isMusicOn);
    engine::AudioSource* music = bgMusicPlayer.Get();
    if (!music) {
        engine::Debug::LogWarning("SoundController: no background-music source; music stays silent");
        return;
    }
    if (isMusicOn)
        music->Play();
    else
        music->Stop();
}

void SoundController::OnPlayInteractionSound(const engine::AudioClipPtr& _clip) {
    if (!isSoundOn || !_clip) return;
    if (engine::AudioSource* player = interactionSoundPlayer.Get())
        player->PlayOneShot(_clip);
    else
        engine::Debug::LogWarning("SoundController: no interaction-sound source; " + _clip->name() + " not played");
}

}  // namespace game
