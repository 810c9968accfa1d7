/*
 * Builds the staff page: a button and a panel per department, with a row for each hired member
 * that matches it. InitializeTab publishes the page as the shared instance and fills deptRefs from
 * the EmployeeManager; it must run before selecting, adding rows or counting them, since those do
 * nothing for a department deptRefs lacks. After that the rows look after themselves: each checks
 * its member on every Update and removes itself once the member leaves or runs out of time. Firing
 * goes from the row to the page's confirmation panel, and from there back to the remembered row.
 */
#include "hud/EmployeesUIManager.h"

#include "engine/core/Engine.h"
#include "engine/core/GameObject.h"
#include "engine/core/Transform.h"
#include "engine/ui/Graphic.h"
#include "engine/ui/Selectable.h"
#include "hud/GameCalls.h"
#include "staff/Employee.h"
#include "hud/HudTree.h"
#include "staff/EmployeeManager.h"
#include "staff/StaffCalls.h"

namespace game {

// ---- a row ----------------------------------------------------------------------

Employee* EmployeeUIBtn::Member() const {
    engine::GameObject* go = employeeRef.Get();
    return go ? go->GetComponent<Employee>() : nullptr;
}

void EmployeeUIBtn::InitializeEmployeeBtn(engine::GameObject* _employeeRef, const EmployeeData& _data, int _deptIndex) {
    employeeRef.Reset(_employeeRef);
    deptPanelIndex = _deptIndex;
    // Update does nothing until this is set, so a row not yet bound isn't taken for one whose
    // member has gone.
    isInitialized = true;
    if (engine::Text* t = employeeHeading.Get()) t->SetText(EmployeeTypeName(_data.employeeType));
    if (engine::Text* t = tagText.Get()) t->SetText(_data.employeeTag);
    if (engine::Image* i = employeeTagImg.Get()) i->SetSprite(_data.tagSprite);
    if (engine::Image* i = employeeDisplayImg.Get()) i->SetSprite(_data.displayImg);
    const Employee* member = Member();
    const bool permanent = member && member->savableData && member->savableData->isPermanent;
    hud_tree::Show(fireBtn.Get(), !permanent);
}

void EmployeeUIBtn::OnFirePressed() {
    if (EmployeesUIManager* page = EmployeesUIManager::instance) page->EnableConfirmationPanel(this);
}

void EmployeeUIBtn::OnFireEmployee() {
    Employee* member = Member();
    if (!member || !member->savableData) return;
    if (member->savableData->isPermanent) {
        staffcalls::Toast("Cannot fire this employee!");
        return;
    }
    // Taken before OnEndDuty, so the event below reads its ids from this handle and not through a
    // member whose duty has just ended.
    const EmployeeSavableDataPtr record = member->savableData;
    member->OnEndDuty();
    staffcalls::SendEvent("EmpFrd_" + std::to_string(record->employeeType) + "_" + std::to_string(record->employeeId));
    RemoveBtn();
}

void EmployeeUIBtn::RemoveBtn() {
    // Firing and a later Update can both ask for removal; the flag lets just the first through, so
    // the row is subtracted and destroyed once.
    if (removed_) return;
    removed_ = true;
    // The row going is still counted at this moment.
    if (EmployeesUIManager* page = EmployeesUIManager::instance) page->SetContainerLength(deptPanelIndex, -1);
    engine::Destroy(&gameObject());
}

void EmployeeUIBtn::Update() {
    if (!isInitialized || removed_) return;
    const Employee* member = Member();
    if (!member || member->employeestate == Employeestate::Leaving || !member->savableData) {
        RemoveBtn();
        return;
    }
    std::string text;
    // Permanent is tested first, so the duty time of such a member can't remove the row. For the
    // others, the negated test also catches a NaN time, which a plain <= 0 would let through to
    // the label.
    if (member->savableData->isPermanent) {
        text = "Hired Permanently";
    } else if (!(member->savableData->remDutyTime > 0.0f)) {
        RemoveBtn();
        return;
    } else {
        text = "Remaining Time:" + DutyClockLabel(member->savableData->remDutyTime, staffcalls::DayCycleMinutes());
    }
    if (text != shownText_) {
        shownText_ = text;
        if (engine::Text* t = remTimeText.Get()) t->SetText(shownText_);
    }
}

// ---- the page ---------------------------------------------------------------------

void EmployeesUIManager::OnDestroy() {
    // A newer page may have taken over the instance in its InitializeTab; clearing without this
    // test would cut that page off from its rows.
    if (instance == this) instance = nullptr;
}

std::string EmployeesUIManager::DeptButtonName(const std::string& deptName) {
    std::string name = "DeptBtn_";
    for (char c : deptName)
        if (c != ' ') name += c;
    return name;
}

engine::Transform* EmployeesUIManager::RowsOf(engine::GameObject* deptPanel) {
    engine::GameObject* level = hud_tree::ChildOf(deptPanel, 0);  // the list view
    // Each step takes the first child, so the panel prefab must keep the branch that leads to the
    // rows first at every level.
    for (int depth = 0; depth < 3 && level; ++depth) level = hud_tree::ChildOf(level, 0);
    return level ? &level->transform() : nullptr;
}

void EmployeesUIManager::PaintDeptButton(int index, size_t look) {
    if (index < 0 || static_cast<size_t>(index) >= deptRefs.size()) return;
    hud_tree::PaintButton(deptRefs[static_cast<size_t>(index)].deptBtn.Get(), deptBtnsSprites, deptBtnTextColors, look);
}

// Leaves the choice between list and empty view alone; callers follow up with SetContainerLength
// once their rows are in.
void EmployeesUIManager::AddRow(int deptIndex, engine::GameObject* member, const EmployeeData& data) {
    if (deptIndex < 0 || static_cast<size_t>(deptIndex) >= deptRefs.size()) return;
    engine::Transform* rows = RowsOf(deptRefs[static_cast<size_t>(deptIndex)].deptContainerPanel.Get());
    if (!rows) return;
    engine::GameObject* go = engine::Instantiate(empBtnRef, rows);
    if (!go) return;
    go->transform().SetLocalScale(engine::Vector3(1, 1, 1));
    if (EmployeeUIBtn* row = go->GetComponent<EmployeeUIBtn>()) row->InitializeEmployeeBtn(member, data, deptIndex);
}

void EmployeesUIManager::InitializeTab() {
    hud_tree::Show(firingConfirmPanel.Get(), false);
    deptRefs.clear();
    instance = this;
    EmployeeManager* registry = EmployeeManager::Instance;
    if (!registry) return;
    for (size_t k = 0; k < registry->departments.size(); ++k) {
        const Departments& dept = registry->departments[k];
        const int index = static_cast<int>(k);
        engine::GameObject* button = engine::Instantiate(deptBtnRef, deptBtnsContainer.Get());
        engine::GameObject* panel = engine::Instantiate(deptEmpBtnContainerRef, deptPanelsContainer.Get());
        if (!button || !panel) continue;
        button->transform().SetLocalScale(engine::Vector3(1, 1, 1));
        panel->transform().SetLocalScale(engine::Vector3(1, 1, 1));
        button->SetName(DeptButtonName(dept.deptName));
        if (engine::GameObject* label = hud_tree::ChildOf(button, 0))
            if (engine::Text* t = label->GetComponent<engine::Text>()) t->SetText(dept.deptName);
        if (engine::Button* b = button->GetComponent<engine::Button>()) b->onClick.Add([this, index] { OnSelectDept(index); });
        // The entry has to exist before the calls below: PaintDeptButton, AddRow and
        // SetContainerLength check the index against the size of deptRefs and would quietly do
        // nothing.
        deptRefs.push_back({button, panel, dept.deptEmployeeType});
        PaintDeptButton(index, 0);
        for (Employee* member : registry->Members()) {
            const EmployeeSavableData* record = member->savableData.get();
            if (!record || record->employeeType != static_cast<int>(dept.deptEmployeeType)) continue;
            // The id is used as an index into avlEmployees: with 3 entries, ids 0 to 2 get a row,
            // while -1 or 3 leaves the member off the page.
            if (record->employeeId < 0 || static_cast<size_t>(record->employeeId) >= dept.avlEmployees.size()) continue;
            AddRow(index, &member->gameObject(), dept.avlEmployees[static_cast<size_t>(record->employeeId)]);
        }
        hud_tree::Show(panel, false);
        SetContainerLength(index, 0);
    }
}

void EmployeesUIManager::OnSelectDept(int _index) {
    calls::ClickSound(btnSound);
    OnSelectBtn(_index);
    staffcalls::SendEvent("MngmtTab_" + std::to_string(_index));
}

void EmployeesUIManager::OnSelectBtn(int _index) {
    // curDeptId starts at -1, so a first choice of department 0 isn't taken for a repeat. A repeat
    // leaves an open confirmation open.
    if (_index == curDeptId) return;
    if (_index < 0 || static_cast<size_t>(_index) >= deptRefs.size()) return;
    if (curDeptId >= 0 && static_cast<size_t>(curDeptId) < deptRefs.size()) {
        hud_tree::Show(deptRefs[static_cast<size_t>(curDeptId)].deptContainerPanel.Get(), false);
        PaintDeptButton(curDeptId, 0);
    }
    curDeptId = _index;
    hud_tree::Show(deptRefs[static_cast<size_t>(_index)].deptContainerPanel.Get(), true);
    PaintDeptButton(_index, 1);
    hud_tree::Show(firingConfirmPanel.Get(), false);
}

void EmployeesUIManager::ResetPopUpPanels() { hud_tree::Show(firingConfirmPanel.Get(), false); }

void EmployeesUIManager::OnSpawnNewEmployee(const EmployeeData& _emp, engine::GameObject* _employee) {
    const Employee* member = _employee ? _employee->GetComponent<Employee>() : nullptr;
    // The record must be on the member before this call: its employeeType picks the department,
    // and without it no row is made.
    if (!member || !member->savableData) return;
    for (size_t i = 0; i < deptRefs.size(); ++i) {
        if (static_cast<int>(deptRefs[i].deptType) != member->savableData->employeeType) continue;
        AddRow(static_cast<int>(i), _employee, _emp);
        SetContainerLength(static_cast<int>(i), 0);
        return;
    }
}

// Shows the panel's child 0, the list, while rows remain and child 1 otherwise. _addition corrects
// the count for a row about to go: with 2 live rows and -1, n is 1 and the list stays; with 1 row,
// n is 0 and the views swap.
void EmployeesUIManager::SetContainerLength(int _deptIndex, int _addition) {
    if (_deptIndex < 0 || static_cast<size_t>(_deptIndex) >= deptRefs.size()) return;
    engine::GameObject* panel = deptRefs[static_cast<size_t>(_deptIndex)].deptContainerPanel.Get();
    engine::Transform* rows = RowsOf(panel);
    int n = _addition;
    if (rows)
        for (int i = 0; i < rows->childCount(); ++i)
            if (!rows->GetChild(i)->gameObject().isDestroying()) ++n;
    hud_tree::Show(hud_tree::ChildOf(panel, 0), n > 0);
    hud_tree::Show(hud_tree::ChildOf(panel, 1), n <= 0);
}

void EmployeesUIManager::EnableConfirmationPanel(EmployeeUIBtn* _btnRef) {
    calls::ClickSound(btnSound);
    curSelectedEmpBtn.Reset(_btnRef);
    hud_tree::Show(firingConfirmPanel.Get(), true);
}

void EmployeesUIManager::OnConfirmFire() {
    calls::ClickSound(btnSound);
    hud_tree::Show(firingConfirmPanel.Get(), false);
    // Tested because the row can remove itself while the panel is open, for instance when its duty
    // time runs out.
    if (EmployeeUIBtn* row = curSelectedEmpBtn.Get()) {
        staffcalls::Toast("Employee Fired");
        row->OnFireEmployee();
    }
    curSelectedEmpBtn.Reset();
}

void EmployeesUIManager::OnCloseFirePanel() {
    calls::ClickSound(btnSound);
    hud_tree::Show(firingConfirmPanel.Get(), false);
}

}  // namespace game
