#pragma once
// The collection counter's panel: confirm and reject the customer at the counter, the
// deny button that prints a denied sticker, the approve button and the leave button.
// Hidden when the scene starts; the latest one created is the instance.
#include "engine/core/Behaviour.h"
#include "engine/core/Object.h"
#include "engine/media/AudioClip.h"

namespace engine {
class GameObject;
}

namespace game {

class WarehouseCustomer;

class WarehouseCounterUI : public engine::Behaviour {
public:
    static constexpr const char* kNoCustomerText = "No customer available!";
    static inline WarehouseCounterUI* instance = nullptr;

    engine::Ref<engine::GameObject> bankReceptionPanel;
    int ActiveCounterId = 0;
    engine::Ref<engine::GameObject> RejectButton;
    engine::Ref<engine::GameObject> ConfirmButton;
    engine::AudioClipPtr btnSound;
    engine::Ref<WarehouseCustomer> customerAtCounter;

    void AcceptCustomerBtnClick();
    void RejectCustomerBtnClick();
    void onPressDenied();
    void onPressApproved();
    void CustomerAccept(bool accept);
    void EnableConfirmBtn(bool show);
    void EnableReceptionUIPanel(bool show);
    void DisableReceptionUIPanel() { EnableReceptionUIPanel(false); }
    void setCounterId(int id) { ActiveCounterId = id; }
    void approvedBTN(bool /*show*/) {}
    void SetDataInGymReceptionPanel(WarehouseCustomer* /*customer*/) {}

protected:
    void Awake() override;
    void Start() override;
    void OnDestroy() override;

private:
    void SetConfirmInteractable(bool on);
};

}  // namespace game
