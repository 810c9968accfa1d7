#pragma once
// The game scene's own audio source for one-off game sounds. One per game scene; the
// latest created is the instance.
#include "engine/core/Behaviour.h"
#include "engine/core/Object.h"
#include "engine/media/AudioClip.h"
#include "engine/media/AudioSource.h"

namespace game {

class GamePlaySound : public engine::Behaviour {
public:
    static inline GamePlaySound* instance = nullptr;

    engine::Ref<engine::AudioSource> gameSound;

    void Awake() override;
    void OnDestroy() override;

    // Puts the clip on the source and plays it while sound is on.
    void GameSound(const engine::AudioClipPtr& _clip);
    // Called by the sound and music toggles and at the game-scene start-up; the game
    // scene has no music of its own, so there is nothing to change.
    void OnChangeMusicGamePlay() {}
};

}  // namespace game
