#include "warehouse/StickerMachine.h"

#include "core/ServiceSeams.h"
#include "engine/core/Debug.h"
#include "engine/core/Engine.h"
#include "engine/core/GameObject.h"
#include "engine/core/Time.h"
#include "engine/core/Transform.h"
#include "engine/math/Quaternion.h"
#include "engine/math/Vector3.h"
#include "engine/media/Renderer.h"
#include "hud/CounterUI.h"
#include "hud/UIController.h"
#include "warehouse/StationSteps.h"

namespace game {

// ---- StickerMachine ---------------------------------------------------------------

void StickerMachine::ShowPrintButtons(bool show) {
    if (CounterUI* panel = CounterUI::InstanceFor("approvedBTN")) {
        panel->approvedBTN(show);
        panel->deniedBTN(show);
    }
}

void StickerMachine::OnInteractMachine() {
    if (stations::RefusedUntil(GateLesson("BS_backBtn"))) return;
    stations::Report(GateLesson("BS_PrintMachine"));
    stations::ReportIf(InvalidLesson("BS_Interact_Counter_W"), InvalidLesson("BS_PrintMachine_W"));
    if (!isStickerMoving) ShowPrintButtons(true);
}

void StickerMachine::printApproved() {
    if (!isStickerMoving) SpawnAndMoveSticker(approvedSticker, true);
}

void StickerMachine::printDenied() {
    if (!isStickerMoving) SpawnAndMoveSticker(deniedSticker, false);
}

void StickerMachine::SpawnAndMoveSticker(const engine::Prefab& _template, bool valid) {
    ShowPrintButtons(false);
    if (Sticker* previous = currentSticker.Get()) engine::Destroy(&previous->gameObject());
    currentSticker.Reset();
    const engine::Transform* from = spawnPoint.Get();
    if (!from || !_template.build) {
        engine::Debug::LogWarning("StickerMachine: no sticker template or spawn point; nothing printed");
        ShowPrintButtons(true);
        return;
    }
    engine::GameObject* printed = engine::Instantiate(_template, from->position(), from->rotation());
    Sticker* sticker = printed ? printed->GetComponent<Sticker>() : nullptr;
    if (!sticker) {
        engine::Debug::LogWarning("StickerMachine: the template " + _template.name + " makes no sticker");
        if (printed) engine::Destroy(printed);
        ShowPrintButtons(true);
        return;
    }
    sticker->isStickerValid = valid;
    currentSticker.Reset(sticker);
    StartCoroutine(MoveSticker(currentSticker));
}

engine::Routine StickerMachine::MoveSticker(engine::Ref<Sticker> sticker) {
    isStickerMoving = true;
    const engine::Transform* target = targetPoint.Get();
    while (Sticker* s = sticker.Get()) {
        engine::Transform& t = s->transform();
        if (!target || engine::Vector3::Distance(t.position(), target->position()) <= kArrivedWithin) break;
        t.SetPosition(engine::Vector3::MoveTowards(t.position(), target->position(),
                                                   kStickerSpeed * engine::Time::deltaTime()));
        co_await engine::NextFrame();
        target = targetPoint.Get();
    }
    // A sticker tapped away while still moving ends the glide as well: the printer
    // must not stay busy for a sticker that is gone.
    if (Sticker* s = sticker.Get(); s && target)
        s->transform().SetPositionAndRotation(target->position(),
                                              engine::Quaternion::Euler(kRestAngleX, kRestAngleY, 0.0f));
    isStickerMoving = false;
    ShowPrintButtons(true);
}

// ---- Sticker ----------------------------------------------------------------------

StickerPrint Sticker::OnInteractSticker() {
    StickerPrint print;
    print.isStickerValid = isStickerValid;
    if (const auto* picture = gameObject().GetComponent<engine::SpriteRenderer>(); picture && !picture->sprite().empty())
        print.sprite = picture->sprite();
    engine::Destroy(&gameObject());
    return print;
}

// ---- Laptop -----------------------------------------------------------------------

void Laptop::interact() {
    // Not between printing and leaving in either lesson.
    const auto between = [](const TutorialStep& from, const TutorialStep& to) {
        return stations::IsComplete(from) && !stations::IsComplete(to);
    };
    if (between(InvalidLesson("BS_PrintMachine_W"), InvalidLesson("BS_Leave_W")) ||
        between(GateLesson("BS_PrintMachine"), GateLesson("BS_Leave"))) {
        stations::Toast(kFollowTutorialText);
        return;
    }
    stations::Report(GateLesson("BS_Interact_Laptop"));
    if (UIController* ui = UIController::InstanceFor("OnPressPC")) ui->OnPressPC();
    stations::SendEvent("tabOnLaptop");
}

}  // namespace game
