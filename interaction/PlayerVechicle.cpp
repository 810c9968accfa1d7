/*
 * A vehicle that is either owned or unlocked by a number of successful RVs. Aiming at it or using
 * it opens the offer panel while RVs are still needed, and the panel reports back through
 * callbacks that raise the count. Reaching the required count puts the player on the vehicle
 * through the rider component. Owned vehicles skip the offer, and nobody can enter one while
 * already riding.
 */
#include "interaction/PlayerVechicle.h"

#include "core/GameController.h"
#include "engine/core/GameObject.h"
#include "engine/core/Transform.h"
#include "engine/media/Outline.h"
#include "engine/physics/Collider.h"
#include "engine/ui/Graphic.h"
#include "hud/GameCalls.h"
#include "hud/UIController.h"
#include "interaction/Controls.h"
#include "interaction/ItemPickandPlace.h"
#include "interaction/PlayervehicleInteraction.h"
#include "services/MonetizationManager.h"

namespace game {
namespace {

PlayervehicleInteraction* VehicleRider() {
    Controlsmanager* controls = Controlsmanager::instance;
    return controls ? controls->playervehicleInteraction.Get() : nullptr;
}

// A missing controls manager or rider counts as not riding.
bool PlayerRidesAVehicle() {
    const PlayervehicleInteraction* rider = VehicleRider();
    return rider && rider->IsRiding();
}

void OwnedVehicleCaption(const std::string& name) {
    if (UIController* ui = UIController::instance) {
        ui->DisplayHoverObjectName(name, true, HoverInstructionType::General);
        ui->OnChangeInteraction(0, true);
    }
}

void HideRentalHoverBoards() {
    if (MonetizationManager* m = MonetizationManager::instance)
        m->DisableAllHoverBoardsVehicle();
    else
        LogSkipped("MonetizationManager", "DisableAllHoverBoardsVehicle");
}

}  // namespace

void PlayerVechicle::Awake() {
    initialPosition = transform().localPosition();
    updateUI();
    RegisterMethod(kRentalOutlineMethod, [this] {
        // Checked again when the delay ends, since the vehicle may have been purchased after the
        // call was scheduled.
        if (!purchasedVehicle) EnableOutline();
    });
    if (!purchasedVehicle) Invoke(kRentalOutlineMethod, kRentalOutlineDelay);
}

void PlayerVechicle::updateUI() {
    if (engine::Text* label = totalAdsText.Get()) label->SetText(std::to_string(RVsStillNeeded()));
}

void PlayerVechicle::EnableOutline() {
    if (auto* outline = gameObject().GetComponent<engine::Outline>()) outline->SetEnabled(true);
}

void PlayerVechicle::OpenOffer() {
    UIController* ui = UIController::instance;
    if (!ui) return LogSkipped("UIController", "EnableMonetizationRVPanel", vehicleName);
    // The panel can outlive the vehicle, so its callbacks hold a Ref instead of the raw pointer
    // and do nothing once the vehicle is gone.
    engine::Ref<PlayerVechicle> self(this);
    ui->EnableMonetizationRVPanel(
        vehicleName, icon, vechicleType, acquireTime, requiredRVToUnlocked,
        [self] {
            if (PlayerVechicle* v = self.Get()) v->OnSuccessRV();
        },
        [self] {
            if (PlayerVechicle* v = self.Get()) v->OnFailureRV();
        },
        RVsStillNeeded());
}

void PlayerVechicle::OnHoverItems() {
    // Ownership comes before the riding check, so an owned vehicle shows its name even while the
    // player rides; others show nothing then.
    if (purchasedVehicle) return OwnedVehicleCaption(vehicleName);
    if (PlayerRidesAVehicle()) return;
    if (RVsStillNeeded() > 0) return OpenOffer();
    OwnedVehicleCaption(vehicleName);
}

// Losing the aim closes the offer panel; the outline is left as it is.
void PlayerVechicle::TurnOffOutline() {
    if (UIController* ui = UIController::instance) ui->ShowVehicleRVPanel(false);
}

void PlayerVechicle::OnInteract() {
    if (PlayerRidesAVehicle()) return;
    PlayervehicleInteraction* rider = VehicleRider();
    if (purchasedVehicle) {
        if (!rider) return LogSkipped("PlayervehicleInteraction", "EnterVechicle", vehicleName);
        rider->EnterVechicle(vehicleSpeed, vechicleType, acquireTime, 0, &gameObject(), true, -1);
        return;
    }
    if (RVsStillNeeded() > 0) return OpenOffer();
    if (!rider) return LogSkipped("PlayervehicleInteraction", "EnterVechicleAgain", vehicleName);
    // Reached when no more RVs are needed but the vehicle is not owned, so entering here costs no
    // further RV.
    rider->EnterVechicleAgain(vehicleSpeed, vechicleType, 0, &gameObject(), vehicleId);
    if (vechicleType == VehicleType::HoverBoard) HideRentalHoverBoards();
}

void PlayerVechicle::OnSuccessRV() {
    ++totalRVWatched;
    // With 2 required, the first success only raises the count to 1 and refreshes the label; the
    // second makes 2 >= 2 and enters the vehicle.
    if (totalRVWatched >= requiredRVToUnlocked) {
        if (vechicleType == VehicleType::HoverBoard) {
            HideRentalHoverBoards();
            if (MonetizationManager* m = MonetizationManager::instance) ++m->totalHoverBoardsAdsWatched;
            gameObject().SetActive(false);
            calls::Event("hoverboardtaken");
        } else {
            calls::Event("trolleytaken");
        }
        if (PlayervehicleInteraction* rider = VehicleRider())
            rider->EnterVechicle(vehicleSpeed, vechicleType, acquireTime, 0, &gameObject(), purchasedVehicle, vehicleId);
        else
            LogSkipped("PlayervehicleInteraction", "EnterVechicle", vehicleName);
    }
    updateUI();
}

void PlayerVechicle::EnableContainerItemColliders(bool _enable) {
    engine::Transform* container = itemsContainer.Get();
    if (!container) return;
    for (int i = 0; i < container->childCount(); ++i) {
        engine::GameObject& child = container->GetChild(i)->gameObject();
        // Positions are saved only when colliders come back on, and before they do; switching off
        // saves nothing. Children that are not pickable items still have their colliders switched,
        // but colliders deeper in the hierarchy are not touched.
        if (_enable)
            if (auto* item = child.GetComponent<ItemPickandPlace>()) item->UpdateItemSavingPosition();
        for (engine::Collider* c : child.GetComponents<engine::Collider>()) c->SetEnabled(_enable);
    }
}

}  // namespace game
