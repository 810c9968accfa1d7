/*
 * Shows and hides the collection counter's panel and passes the player's verdict on to the
 * customer at the counter. Both verdict buttons end in CustomerAccept, which asks
 * WarehouseCustomerManager who is being served and lets that customer carry out its own leaving.
 * The lesson checks sit in the button handlers, so a direct call to CustomerAccept skips them.
 */
#include "warehouse/WarehouseCounterUI.h"

#include "engine/core/GameObject.h"
#include "engine/ui/Selectable.h"
#include "hud/GameCalls.h"
#include "warehouse/CounterManager.h"
#include "warehouse/Parcel.h"
#include "warehouse/StationSteps.h"
#include "warehouse/WarehouseComputer.h"
#include "warehouse/WarehouseCustomer.h"
#include "warehouse/WarehouseCustomerManager.h"

namespace game {

namespace {

void ShowPanelPart(const engine::Ref<engine::GameObject>& part, bool show) {
    if (engine::GameObject* go = part.Get()) go->SetActive(show);
}

}  // namespace

void WarehouseCounterUI::Awake() { instance = this; }

void WarehouseCounterUI::Start() {
    EnableReceptionUIPanel(false);
    EnableConfirmBtn(false);
}

void WarehouseCounterUI::OnDestroy() {
    // An older panel destroyed after a newer one has taken over must not clear the newer one's
    // entry.
    if (instance == this) instance = nullptr;
}

void WarehouseCounterUI::EnableReceptionUIPanel(bool show) { ShowPanelPart(bankReceptionPanel, show); }

void WarehouseCounterUI::EnableConfirmBtn(bool show) { ShowPanelPart(ConfirmButton, show); }

void WarehouseCounterUI::SetConfirmInteractable(bool on) {
    engine::GameObject* go = ConfirmButton.Get();
    if (auto* button = go ? go->GetComponent<engine::Button>() : nullptr) button->SetInteractable(on);
}

void WarehouseCounterUI::AcceptCustomerBtnClick() {
    if (stations::RefusedUntil(CollectionLesson("Press_Sticker"))) return;
    // Blocks a second press while this one is handled; CustomerAccept makes the button
    // interactable again as it hides it, so it is ready for the next customer.
    SetConfirmInteractable(false);
    stations::ReportCollectionStep("Press_Approved");
    CustomerAccept(true);
}

void WarehouseCounterUI::RejectCustomerBtnClick() {
    // Accepting needs just the sticker step, but rejecting waits for the whole collection lesson.
    if (!stations::CollectionLessonLearnt()) {
        stations::Toast(kFollowTutorialText);
        return;
    }
    CustomerAccept(false);
}

void WarehouseCounterUI::onPressDenied() {
    const CounterManager* desk = CounterManager::instance;
    engine::GameObject* machine = desk ? desk->stickerMachine.Get() : nullptr;
    if (auto* printer = machine ? machine->GetComponent<ApprovedStickerMachine>() : nullptr) printer->printDenied();
}

void WarehouseCounterUI::onPressApproved() { calls::ClickSound(btnSound); }

// The box is marked served only for a customer who was there to be served.
void WarehouseCounterUI::CustomerAccept(bool accept) {
    calls::ClickSound(btnSound);
    // Emptied first, so that a press with nobody at the counter does not leave the previous
    // customer here.
    customerAtCounter.Reset();
    WarehouseCustomerManager* customers = WarehouseCustomerManager::instance;
    // Null also while the head of the queue is still walking up or already leaving; the player
    // then gets the toast.
    WarehouseCustomer* customer = customers ? customers->GetCustomerAtCounter() : nullptr;
    if (customer) {
        customerAtCounter.Reset(customer);
        if (accept) {
            CounterManager* desk = CounterManager::instance;
            engine::GameObject* box = desk ? desk->SpawnedParcel.Get() : nullptr;
            // A missing box does not stop the sale: the customer is still paid for and sent off.
            if (Parcel* parcel = box ? box->GetComponent<Parcel>() : nullptr) parcel->isCustomerServed = true;
            customer->OnAcceptParcelRequest();
        } else {
            customer->OnRejectParcelRequest();
        }
    } else {
        stations::Toast(kNoCustomerText);
    }
    SetConfirmInteractable(true);
    EnableConfirmBtn(false);
}

}  // namespace game
