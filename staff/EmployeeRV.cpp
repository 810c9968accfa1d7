/*
 * Turns confirmed reward videos into a hire. Hovering or interacting opens the HUD panel with a
 * success and a failure callback; success leads to EmployeeRVSuceess, which counts the video and,
 * once the count reaches requiredRVToUnlock, asks EmployeeManager to spawn the member. A spawn
 * that works hides the post, announces the hire and sets the count back to zero, while one that
 * fails keeps the post open one video short.
 */
#include "staff/EmployeeRV.h"

#include "core/ServiceSeams.h"
#include "engine/core/GameObject.h"
#include "engine/media/Animator.h"
#include "engine/media/Outline.h"
#include "engine/ui/Graphic.h"
#include "hud/UIController.h"
#include "staff/EmployeeManager.h"
#include "staff/StaffCalls.h"
#include "staff/StaffPostManagers.h"

namespace game {
namespace {

struct PostHireWords {
    const char* toast;
    const char* event;
};

// The toast and event of a hire at a post, by the post's type; none for a restocker.
const PostHireWords* HireWords(EmployeeType type) {
    // These are static because callers receive a pointer to them, which has to stay valid after
    // the function returns.
    static const PostHireWords service{"Service Officer hired", "ServiceOfficerRVhired"};
    static const PostHireWords cashier{"Cashier hired", "CashierRVhired"};
    static const PostHireWords operations{"Operation Officer hired", "OperationOfficerRVhired"};
    static const PostHireWords teller{"Teller hired", "TellerRVhired"};
    static const PostHireWords guard{"Security Guard hired", "GuardRVhired"};
    static const PostHireWords cleaner{"Cleaner hired", "CleanerRVhired"};
    switch (type) {
        case EmployeeType::ServiceOfficer: return &service;
        case EmployeeType::CashierOfficer: return &cashier;
        case EmployeeType::OperationsOfficer: return &operations;
        case EmployeeType::Teller: return &teller;
        case EmployeeType::SecurityGuard: return &guard;
        case EmployeeType::Cleaner: return &cleaner;
        case EmployeeType::StoreRestocker: break;
    }
    return nullptr;
}

}  // namespace

void EmployeeRV::Start() {
    anim_ = gameObject().GetComponent<engine::Animator>();
    ShowRemaining(requiredRVToUnlock);
}

void EmployeeRV::ShowRemaining(int count) {
    if (engine::Text* t = remaningAdsText.Get()) t->SetText(std::to_string(count));
}

// The panel gets the full requiredRVToUnlock on every call, not the number of videos still
// missing; progress is kept in totalRVWatched.
void EmployeeRV::OpenOffer() {
    UIController* ui = UIController::InstanceFor("EnableHiringPanel");
    if (!ui) return;
    // The offer keeps a weak handle: a post gone by the end of the video hires nothing.
    const engine::Ref<EmployeeRV> self(this);
    ui->EnableHiringPanel(
        deptEmployeeType, employeeName, dutyTime, requiredRVToUnlock,
        [self] {
            if (EmployeeRV* post = self.Get()) post->EmployeeRVSuceess();
        },
        [self] {
            if (EmployeeRV* post = self.Get()) post->EmploeeRVFailure();
        });
}

void EmployeeRV::OnHoverItems() {
    OpenOffer();
    if (engine::Outline* o = gameObject().GetComponent<engine::Outline>()) o->SetEnabled(true);
}

void EmployeeRV::OnInteract() { OpenOffer(); }

void EmployeeRV::TurnOffOutline() {
    if (engine::Outline* o = gameObject().GetComponent<engine::Outline>()) o->SetEnabled(false);
    if (UIController* ui = UIController::instance) ui->OnCloseHiringRV();
}

void EmployeeRV::EmployeeRVSuceess() {
    ++totalRVWatched;
    // With requiredRVToUnlock at 3, the first video shows 2 left, the second shows 1, and the
    // third falls through to the hire.
    if (totalRVWatched < requiredRVToUnlock) {
        ShowRemaining(requiredRVToUnlock - totalRVWatched);
        return;
    }
    EmployeeManager* staff = EmployeeManager::Instance;
    if (!staff) LogSkipped("EmployeeManager", "SpawnNewEmployee", "nobody was hired");
    // The null test comes first, so a missing manager takes the same path as a refused spawn. The
    // post is hidden and the hire announced only after this line, so a failure leaves nothing to
    // undo.
    if (!staff || !staff->SpawnNewEmployee(deptIndex, employeeData.employeeId, workPlaceIndex, dutyTime)) {
        // Nothing was hired: the last video still counts toward the next try.
        totalRVWatched = requiredRVToUnlock - 1;
        ShowRemaining(1);
        return;
    }
    // The hire stands even when the type has no post manager in the scene; only the hiding is
    // skipped.
    if (StaffPostManager* posts = StaffPostManager::For(deptEmployeeType)) posts->ShowPost(workPlaceIndex, false);
    if (const PostHireWords* words = HireWords(deptEmployeeType)) {
        staffcalls::Toast(words->toast);
        staffcalls::SendEvent(words->event);
    }
    totalRVWatched = 0;
    // The suffix is the numeric value of employeeData.employeeType, a separate field from the
    // deptEmployeeType that chose the words above, so renumbering the enum would change the event
    // names.
    staffcalls::SendEvent("EmpHrRV_" + std::to_string(static_cast<int>(employeeData.employeeType)));
    ShowRemaining(requiredRVToUnlock);
}

// Does nothing until Start has found an Animator on this object.
void EmployeeRV::SetEmployeeToIdle() {
    if (engine::Animator* a = anim_.Get()) a->SetInteger("AnimationState", 0);
}

}  // namespace game
