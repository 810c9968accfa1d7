#pragma once
// The inspection counter's camera: the shared counter-view glide, and taps that go to the
// sticker printer, a printed sticker or the laptop.
#include "engine/core/Object.h"
#include "warehouse/CounterView.h"

namespace engine {
class GameObject;
}

namespace game {

class CounterComputer;

class CounterCamera : public CounterViewCamera {
public:
    engine::Ref<CounterComputer> ReceptionComputer;

protected:
    const CounterViewComputer* ViewComputer() const override;
    void OnTapped(const engine::Ref<engine::GameObject>& tapped) override;
};

}  // namespace game
