#pragma once
// The staff page: the hired members by department, each row with its duty time left and
// (for timed members) a fire button with a confirmation.
#include <string>
#include <vector>

#include "engine/core/Behaviour.h"
#include "engine/core/Object.h"
#include "engine/core/Prefab.h"
#include "engine/math/Color.h"
#include "engine/media/AudioClip.h"
#include "hud/ManagementTabUI.h"
#include "staff/Departments.h"

namespace engine {
class GameObject;
class Image;
class Text;
class Transform;
}  // namespace engine

namespace game {

class Employee;

// One row: a member of the staff.
class EmployeeUIBtn : public engine::Behaviour {
public:
    engine::Ref<engine::Text> employeeHeading, tagText;
    engine::Ref<engine::Image> employeeTagImg, employeeDisplayImg;
    engine::Ref<engine::Text> remTimeText;
    engine::Ref<engine::GameObject> fireBtn;

    void InitializeEmployeeBtn(engine::GameObject* _employeeRef, const EmployeeData& _data, int _deptIndex);
    void OnFirePressed();
    void OnFireEmployee();
    void RemoveBtn();
    void Update() override;

    Employee* Member() const;

private:
    engine::Ref<engine::GameObject> employeeRef;
    int deptPanelIndex = 0;
    bool isInitialized = false;
    bool removed_ = false;
    std::string shownText_;
};

class EmployeesUIManager : public ManagementTabUI {
public:
    struct DeptReferences {
        engine::Ref<engine::GameObject> deptBtn, deptContainerPanel;
        EmployeeType deptType = EmployeeType::ServiceOfficer;
    };

    engine::Ref<engine::Transform> deptBtnsContainer, deptPanelsContainer;
    engine::Ref<engine::GameObject> firingConfirmPanel;
    engine::Prefab deptBtnRef, deptEmpBtnContainerRef, empBtnRef;
    std::vector<engine::Color> deptBtnTextColors;
    std::vector<std::string> deptBtnsSprites;
    engine::AudioClipPtr btnSound;
    static inline EmployeesUIManager* instance = nullptr;
    std::vector<DeptReferences> deptRefs;
    int curDeptId = -1;
    engine::Ref<EmployeeUIBtn> curSelectedEmpBtn;

    void OnDestroy() override;

    void InitializeTab() override;
    void OnSelectDept(int _index);
    void OnSelectBtn(int _index) override;
    void ResetPopUpPanels() override;
    void OnSpawnNewEmployee(const EmployeeData& _emp, engine::GameObject* _employee);
    void SetContainerLength(int _deptIndex, int _addition);
    void EnableConfirmationPanel(EmployeeUIBtn* _btnRef);
    void OnConfirmFire();
    void OnCloseFirePanel();

    // "DeptBtn_" and the department's name without its spaces, on both pages.
    static std::string DeptButtonName(const std::string& deptName);
    // The parent of a department's rows (four levels below its panel), or none.
    static engine::Transform* RowsOf(engine::GameObject* deptPanel);

private:
    void PaintDeptButton(int index, size_t look);
    void AddRow(int deptIndex, engine::GameObject* member, const EmployeeData& data);
};

}  // namespace game
