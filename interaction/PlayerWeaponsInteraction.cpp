/*
 * Shows the broom for one blow and puts it away again. MakeBroomHit starts its animation and sound
 * and schedules DisableHit by name, so Awake must have registered that name first; an empty Broom
 * makes both do nothing.
 */
#include "interaction/PlayerWeaponsInteraction.h"

#include "engine/core/GameObject.h"
#include "engine/media/Animator.h"
#include "engine/media/AudioSource.h"

namespace game {

void PlayerWeaponsInteraction::Awake() { RegisterMethod("DisableHit", [this] { DisableHit(); }); }

void PlayerWeaponsInteraction::MakeBroomHit() {
    engine::GameObject* broom = Broom.Get();
    if (!broom) return;
    broom->SetActive(true);
    if (engine::Animator* a = broom->GetComponent<engine::Animator>()) {
        a->SetEnabled(true);
        a->SetBool("hit", true);
    }
    if (engine::AudioSource* sound = broom->GetComponent<engine::AudioSource>()) sound->Play();
    // A second blow restarts the half second.
    CancelInvoke("DisableHit");
    Invoke("DisableHit", kHitSeconds);
}

void PlayerWeaponsInteraction::DisableHit() {
    engine::GameObject* broom = Broom.Get();
    if (!broom) return;
    if (engine::Animator* a = broom->GetComponent<engine::Animator>()) {
        // The flag is cleared while the animator is still enabled, so the next blow sets it from
        // false again.
        a->SetBool("hit", false);
        a->SetEnabled(false);
    }
    broom->SetActive(false);
}

}  // namespace game
