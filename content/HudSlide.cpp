/*
 * Places a card each LateUpdate between the home position read in Start and home plus an offset,
 * from the animator's current state and its progress. Each pass computes the position afresh from
 * home, so nothing drifts.
 */
#include "content/HudSlide.h"

#include <algorithm>

#include "engine/core/GameObject.h"
#include "engine/media/Animator.h"
#include "engine/ui/RectTransform.h"

namespace content {

void HudSlide::Start() {
    if (auto* rt = engine::RectTransform::From(&transform())) home_ = rt->anchoredPosition();
    if (const auto* anim = gameObject().GetComponent<engine::Animator>())
        startState_ = anim->GetCurrentAnimatorStateInfo().name;
    started_ = true;
    LateUpdate();
}

bool HudSlide::Has(const std::vector<std::string>& states, const std::string& name) const {
    return std::find(states.begin(), states.end(), name) != states.end();
}

void HudSlide::LateUpdate() {
    auto* rt = engine::RectTransform::From(&transform());
    const engine::Animator* anim = gameObject().GetComponent<engine::Animator>();
    if (!started_ || !rt || !anim) return;
    const engine::AnimatorStateInfo state = anim->GetCurrentAnimatorStateInfo();
    // Still empty if Start found no animator; the first state seen then counts as the starting
    // one.
    if (startState_.empty()) startState_ = state.name;
    // Never set back to true, so a later return to the first state slides normally.
    if (state.name != startState_) settled_ = false;
    // A card that starts away (the saving notice) does not slide out at the first frame.
    const float t = settled_ ? 1.0f : std::clamp(state.normalizedTime, 0.0f, 1.0f);
    float out = 0.0f;  // 0 at home, 1 off screen
    if (Has(awayStates, state.name)) out = t;
    else if (Has(arrivingStates, state.name)) out = 1.0f - t;
    rt->SetAnchoredPosition(home_ + away * out);
}

}  // namespace content
