#pragma once
// The counter-view panel: the Approve and Deny buttons of the sticker printer and the
// leave button. Hidden when the scene starts; the latest one created is the instance.
#include <string_view>

#include "engine/core/Behaviour.h"
#include "engine/core/Object.h"

namespace engine {
class GameObject;
}

namespace game {

class CounterUI : public engine::Behaviour {
public:
    static inline CounterUI* instance = nullptr;
    // The scene's panel, or nothing with a logged skip of `call`.
    static CounterUI* InstanceFor(std::string_view call);

    engine::Ref<engine::GameObject> bankReceptionPanel;
    int ActiveCounterId = 0;
    engine::Ref<engine::GameObject> approvedButton, deniedButton;

    void EnableReceptionUIPanel(bool show);
    void DisableReceptionUIPanel() { EnableReceptionUIPanel(false); }
    void approvedBTN(bool show);
    void deniedBTN(bool show);
    void setCounterId(int id) { ActiveCounterId = id; }

protected:
    void Awake() override;
    void Start() override;
    void OnDestroy() override;
};

}  // namespace game
