/*
 * Builds the hiring page from the EmployeeManager's departments and carries a hire from card to
 * payment. InitializeTab comes first, because selection and lock painting work on the deptRefs it
 * fills. A pressed card hands over just its index, which names an employee only together with
 * curDeptId, so the open department decides what the card means. OnpurchaseEmployee stores the
 * choice, the price and a period of one day, OnChangeHiringPeriod adjusts the period, and
 * OnConfirmPurchase reads those fields, runs its checks and only then places the member and takes
 * the cash.
 */
#include "hud/HiringStaffUIManager.h"

#include <algorithm>
#include <cmath>
#include <cstdint>

#include "core/GameController.h"
#include "core/PlayerDataManager.h"
#include "engine/core/Debug.h"
#include "engine/core/Engine.h"
#include "engine/core/Format.h"
#include "engine/core/GameObject.h"
#include "engine/core/Transform.h"
#include "engine/ui/Graphic.h"
#include "engine/ui/Selectable.h"
#include "hud/EmployeesUIManager.h"
#include "hud/GameCalls.h"
#include "hud/HudTree.h"
#include "hud/UIController.h"
#include "staff/EmployeeManager.h"
#include "staff/StaffCalls.h"

namespace game {
namespace {

// OnConfirmPurchase hires these types only while warehouseOpenStatus is set; other types skip that
// test.
bool NeedsOpenWarehouse(EmployeeType type) {
    return type == EmployeeType::ServiceOfficer || type == EmployeeType::CashierOfficer ||
           type == EmployeeType::OperationsOfficer || type == EmployeeType::Teller;
}

}  // namespace

// ---- a card ---------------------------------------------------------------------

void EmployeeDisplayButton::SetItemUI(const EmployeeData& _emp, int _empIndex, int _reqLevel) {
    empIndex = _empIndex;
    reqLevel = _reqLevel;
    if (engine::Text* t = empTypeTxt.Get()) t->SetText(EmployeeTypeName(_emp.employeeType));
    if (engine::Text* t = empDescTxt.Get()) t->SetText(_emp.empDescription);
    if (engine::Text* t = responseTimeTxt.Get()) t->SetText("Response Time: " + engine::ToString(_emp.servingTime) + "s");
    if (engine::Text* t = tagTxt.Get()) t->SetText(_emp.employeeTag);
    if (engine::Text* t = lockLevTxt.Get()) t->SetText("Unlocks At Level " + std::to_string(_reqLevel));
    const float price = _emp.hiringCosts.empty() ? 0.0f : _emp.hiringCosts[0].price;
    // Casting a float beyond the range of long long is undefined, so the price is first clamped to
    // 1e15 either way; infinity and NaN show as 0. The cast cuts the fraction: 249.9 shows as 249.
    if (engine::Text* t = priceTxt.Get())
        t->SetText(std::isfinite(price) ? std::to_string(static_cast<long long>(std::clamp(price, -1e15f, 1e15f))) : "0");
    if (engine::Image* i = tagImg.Get()) i->SetSprite(_emp.tagSprite);
    if (engine::Image* i = displayImg.Get()) i->SetSprite(_emp.displayImg);
    UpdateItemUI();
}

void EmployeeDisplayButton::UpdateItemUI() {
    // The lock goes at the required level itself: with reqLevel 5 it shows at level 4 but not at
    // 5. The level is read anew on each call, so RefreshCards can update a card without its
    // employee data.
    if (engine::Image* lock = lockImg.Get()) lock->gameObject().SetActive(staffcalls::PlayerLevel() < reqLevel);
}

void EmployeeDisplayButton::OnActionPressed() {
    if (HiringStaffUIManager* page = HiringStaffUIManager::instance) page->OnpurchaseEmployee(empIndex);
}

// ---- the page ---------------------------------------------------------------------

void HiringStaffUIManager::OnDestroy() {
    if (instance == this) instance = nullptr;
}

void HiringStaffUIManager::PaintDeptButton(int index, size_t look) {
    if (index < 0 || static_cast<size_t>(index) >= deptRefs.size()) return;
    hud_tree::PaintButton(deptRefs[static_cast<size_t>(index)].deptBtn.Get(), deptBtnsSprites, deptBtnTextColors, look);
}

void HiringStaffUIManager::InitializeTab() {
    hud_tree::Show(hiringConfirmPanel, false);
    hud_tree::Show(responsePanel, false);
    instance = this;
    deptRefs.clear();
    EmployeeManager* registry = EmployeeManager::Instance;
    if (!registry) return;
    const int level = staffcalls::PlayerLevel();
    for (size_t k = 0; k < registry->departments.size(); ++k) {
        const Departments& dept = registry->departments[k];
        const int index = static_cast<int>(k);
        engine::GameObject* button = engine::Instantiate(deptBtnRef, deptBtnsContainer.Get());
        engine::GameObject* panel = engine::Instantiate(deptEmpBtnContainerRef, deptPanelsContainer.Get());
        if (!button || !panel) continue;
        button->transform().SetLocalScale(engine::Vector3(1, 1, 1));
        panel->transform().SetLocalScale(engine::Vector3(1, 1, 1));
        button->SetName(EmployeesUIManager::DeptButtonName(dept.deptName));
        if (engine::GameObject* label = hud_tree::ChildOf(button, 0))
            if (engine::Text* t = label->GetComponent<engine::Text>()) t->SetText(dept.deptName);
        if (engine::Button* b = button->GetComponent<engine::Button>()) b->onClick.Add([this, index] { OnSelectDept(index); });
        // Must come before PaintDeptButton, which ignores an index that deptRefs doesn't hold yet.
        deptRefs.push_back({button, panel, dept.deptEmployeeType, dept.reqLevel});
        PaintDeptButton(index, 0);
        // Child 1 of the button is its lock; children 0 and 1 of the panel are the list and the
        // view for a department with nobody to hire. Both prefabs must keep this order.
        hud_tree::Show(hud_tree::ChildOf(button, 1), level < dept.reqLevel);
        hud_tree::Show(hud_tree::ChildOf(panel, 0), !dept.avlEmployees.empty());
        hud_tree::Show(hud_tree::ChildOf(panel, 1), dept.avlEmployees.empty());
        if (engine::Transform* cards = EmployeesUIManager::RowsOf(panel)) {
            for (size_t i = 0; i < dept.avlEmployees.size(); ++i) {
                engine::GameObject* go = engine::Instantiate(empBtnRef, cards);
                if (!go) continue;
                go->SetName("EmpCard_" + std::to_string(k) + "_" + std::to_string(i));
                go->transform().SetLocalScale(engine::Vector3(1, 1, 1));
                if (auto* card = go->GetComponent<EmployeeDisplayButton>())
                    card->SetItemUI(dept.avlEmployees[i], static_cast<int>(i), dept.reqLevel);
            }
        }
        hud_tree::Show(panel, false);
    }
}

void HiringStaffUIManager::OnSelectDept(int _index) {
    calls::ClickSound(btnSound);
    OnSelectBtn(_index);
    staffcalls::SendEvent("MngmtTab_" + std::to_string(_index));
}

void HiringStaffUIManager::RefreshCards(int index) {
    if (index < 0 || static_cast<size_t>(index) >= deptRefs.size()) return;
    engine::Transform* cards = EmployeesUIManager::RowsOf(deptRefs[static_cast<size_t>(index)].deptContainerPanel.Get());
    if (!cards) return;
    for (int i = 0; i < cards->childCount(); ++i)
        if (auto* card = cards->GetChild(i)->gameObject().GetComponent<EmployeeDisplayButton>()) card->UpdateItemUI();
}

void HiringStaffUIManager::OnSelectBtn(int _index) {
    if (_index < 0 || static_cast<size_t>(_index) >= deptRefs.size()) return;
    // Choosing the open department again only rereads the level for the card locks; the panels and
    // an open confirmation stay as they are.
    if (_index == curDeptId) {
        RefreshCards(_index);
        return;
    }
    if (curDeptId >= 0 && static_cast<size_t>(curDeptId) < deptRefs.size()) {
        hud_tree::Show(deptRefs[static_cast<size_t>(curDeptId)].deptContainerPanel, false);
        PaintDeptButton(curDeptId, 0);
    }
    curDeptId = _index;
    hud_tree::Show(deptRefs[static_cast<size_t>(_index)].deptContainerPanel, true);
    PaintDeptButton(_index, 1);
    hud_tree::Show(hiringConfirmPanel, false);
    hud_tree::Show(responsePanel, false);
    RefreshCards(_index);
}

void HiringStaffUIManager::ResetPopUpPanels() {
    hud_tree::Show(hiringConfirmPanel, false);
    hud_tree::Show(responsePanel, false);
}

void HiringStaffUIManager::SetMangementTabBtns() {
    const int level = staffcalls::PlayerLevel();
    for (const DeptReferences& d : deptRefs) hud_tree::Show(hud_tree::ChildOf(d.deptBtn.Get(), 1), level < d.reqLevel);
}

void HiringStaffUIManager::OnSetPanelBtns() {
    // curDeptId is -1 until a department has been chosen, and until then no panel is open to
    // refresh.
    if (curDeptId >= 0) RefreshCards(curDeptId);
}

void HiringStaffUIManager::ShowHiringTerms() {
    if (engine::Text* t = hiringPeriodText.Get()) t->SetText(engine::ToString(hiringPeriod));
    // The stored price is per day, so the text shows the total: 150 a day for 3 days reads 450.
    if (engine::Text* t = hiringPriceText.Get()) t->SetText(engine::ToString(hiringPrice * hiringPeriod));
}

void HiringStaffUIManager::OnpurchaseEmployee(int _index) {
    calls::ClickSound(btnSound);
    const EmployeeManager* registry = EmployeeManager::Instance;
    const Departments* dept = registry ? registry->Department(curDeptId) : nullptr;
    if (!dept || _index < 0 || static_cast<size_t>(_index) >= dept->avlEmployees.size()) return;
    const EmployeeData& emp = dept->avlEmployees[static_cast<size_t>(_index)];
    // Refused before the panel opens, so this method stores only finite prices of zero or more. A
    // price of 0 passes and makes a hire that costs nothing.
    if (emp.hiringCosts.empty() || !std::isfinite(emp.hiringCosts[0].price) || emp.hiringCosts[0].price < 0.0f) {
        engine::Debug::LogError("Hiring: " + dept->deptName + " employee " + std::to_string(_index) +
                                " has no price; it cannot be hired");
        return;
    }
    // Each opening starts again at one day, so a period set for an earlier employee doesn't carry
    // over.
    hiringPeriod = 1.0f;
    purchasingEmployeeId = _index;
    hud_tree::Show(hiringConfirmPanel, true);
    if (engine::Text* t = workerTypeHeading.Get()) t->SetText(EmployeeTypeName(dept->deptEmployeeType));
    hiringPrice = emp.hiringCosts[0].price;
    ShowHiringTerms();
}

void HiringStaffUIManager::OnChangeHiringPeriod(float _val) {
    calls::ClickSound(btnSound);
    hiringPeriod += _val;
    // Negated so that NaN, which fails the comparison, also falls back to 1. From 1, a change of
    // -1 gives 0 and is put back to 1.
    if (!(hiringPeriod >= 1.0f)) hiringPeriod = 1.0f;
    ShowHiringTerms();
}

void HiringStaffUIManager::Respond(const std::string& text) {
    hud_tree::Show(responsePanel, true);
    if (engine::Text* t = responseText.Get()) t->SetText(text);
}

// Checks run in this order: choice, open bank, cash, workplace, level, placement. The first that
// fails ends the call with no cash taken. The confirmation panel is closed on success and when
// cash is short; the other refusals leave it open.
void HiringStaffUIManager::OnConfirmPurchase() {
    calls::ClickSound(btnSound);
    EmployeeManager* registry = EmployeeManager::Instance;
    const Departments* dept = registry ? registry->Department(curDeptId) : nullptr;
    if (!dept || purchasingEmployeeId < 0 || static_cast<size_t>(purchasingEmployeeId) >= dept->avlEmployees.size()) {
        engine::Debug::LogWarning("Hiring: no employee chosen; nothing hired");
        return;
    }
    const std::string which = std::to_string(curDeptId) + "_" + std::to_string(purchasingEmployeeId);
    if (NeedsOpenWarehouse(dept->deptEmployeeType)) {
        const GameController* gc = GameController::instance;
        if (!gc || !gc->gameData.warehouseOpenStatus) {
            staffcalls::Toast("Open Bank To Hire " + EmployeeTypeName(dept->deptEmployeeType));
            staffcalls::SendEvent("HirTryBfbnkOpn");
            return;
        }
    }
    const double cost = static_cast<double>(hiringPrice) * static_cast<double>(hiringPeriod);
    PlayerDataManager* profile = PlayerDataManager::instance;
    const double cash = profile ? static_cast<double>(profile->playerData.playerCash) : 0.0;
    // The finite test is needed because NaN > cash is false and would let the hire through.
    // Without a profile cash is 0, so only a cost of 0 passes.
    if (!std::isfinite(cost) || cost > cash) {
        staffcalls::SendEvent("NoCshEmp_" + which);
        if (UIController* ui = UIController::InstanceFor("EnableNoCashPanel")) ui->EnableNoCashPanel();
        hud_tree::Show(hiringConfirmPanel, false);
        return;
    }
    // registry needs no test of its own here: without it dept is null, and that case returned at
    // the top.
    const int workplace = registry->GetWorkplaceIndex(curDeptId);
    hud_tree::Show(responsePanel, true);
    if (workplace == -1) {
        Respond("You do not have any counter for additional Employees!");
        staffcalls::SendEvent("NoCntrEmp_" + which);
        return;
    }
    const EmployeeData& emp = dept->avlEmployees[static_cast<size_t>(purchasingEmployeeId)];
    // This is the employee's own unlockLevel, not the department's reqLevel behind the card's
    // lock, so a card without a lock can still be refused here.
    if (staffcalls::PlayerLevel() < emp.unlockLevel) {
        staffcalls::SendEvent("EmpUnlkBfLev_" + which);
        Respond("Need Level " + std::to_string(emp.unlockLevel) + " to Unlock");
        return;
    }
    // The member is placed first: a hire that places nobody takes no cash.
    if (!registry->SpawnNewEmployee(curDeptId, purchasingEmployeeId, workplace, hiringPeriod)) {
        // The panel was opened above to hold an answer; this path writes none, so it is closed
        // again.
        hud_tree::Show(responsePanel, false);
        return;
    }
    Respond("Employee Hired Successfully!");
    // The fraction is dropped after the cash test: 99.5 a day for 3 days is 298.5, so 298 in cash
    // is refused, while 299 is enough and 298 is taken.
    const auto charge = static_cast<std::int32_t>(std::trunc(cost));
    if (profile) profile->UpdateCash(-charge);
    if (UIController* ui = UIController::InstanceFor("UpdateCurrency")) ui->UpdateCurrency(-charge);
    hud_tree::Show(hiringConfirmPanel, false);
    staffcalls::SendEvent("Cshr_" + which + "_Hrd");
}

void HiringStaffUIManager::OnCloseConfirmPanel() {
    calls::ClickSound(btnSound);
    hud_tree::Show(hiringConfirmPanel, false);
}

void HiringStaffUIManager::CloseResponsePanel() {
    calls::ClickSound(btnSound);
    hud_tree::Show(responsePanel, false);
}

}  // namespace game
