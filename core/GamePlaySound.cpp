#include "core/GamePlaySound.h"

#include "core/SoundController.h"
#include "engine/core/Debug.h"

namespace game {

void GamePlaySound::Awake() { instance = this; }

void GamePlaySound::OnDestroy() {
    if (instance == this) instance = nullptr;
}

void GamePlaySound::GameSound(const engine::AudioClipPtr& _clip) {
    engine::AudioSource* source = gameSound.Get();
    if (!source) {
        engine::Debug::LogWarning("GamePlaySound: no audio source; the game sound is not played");
        return;
    }
    source->SetClip(_clip);
    if (SoundController::instance && SoundController::instance->isSoundOn) source->Play();
}

}  // namespace game
