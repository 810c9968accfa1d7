#pragma once
// A page of the laptop's management section; the tab manager calls these hooks.
#include "engine/core/Behaviour.h"

namespace game {

class ManagementTabUI : public engine::Behaviour {
public:
    virtual void InitializeTab() {}
    virtual void SetMangementTabBtns() {}
    virtual void OnSelectBtn(int /*_index*/) {}
    virtual void OnSetPanelBtns() {}
    virtual void ResetPopUpPanels() {}
};

}  // namespace game
