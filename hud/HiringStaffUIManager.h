#pragma once
// The hiring page: by department, the employees that can be hired, with their level
// locks; a card opens the confirmation, which hires for a number of game days against
// cash. A hire that places nobody takes no cash.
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

// One card: an employee that can be hired.
class EmployeeDisplayButton : public engine::Behaviour {
public:
    engine::Ref<engine::Text> empTypeTxt, empDescTxt, responseTimeTxt, tagTxt, lockLevTxt, priceTxt;
    engine::Ref<engine::Image> tagImg, displayImg, lockImg;

    void SetItemUI(const EmployeeData& _emp, int _empIndex, int _reqLevel);
    void UpdateItemUI();
    void OnActionPressed();

private:
    int empIndex = 0;
    int reqLevel = 0;
};

class HiringStaffUIManager : public ManagementTabUI {
public:
    struct DeptReferences {
        engine::Ref<engine::GameObject> deptBtn, deptContainerPanel;
        EmployeeType deptType = EmployeeType::ServiceOfficer;
        int reqLevel = 0;
    };

    engine::Ref<engine::Transform> deptBtnsContainer, deptPanelsContainer;
    engine::Ref<engine::GameObject> responsePanel;
    engine::Ref<engine::Text> responseText;
    engine::Ref<engine::GameObject> hiringConfirmPanel;
    engine::Ref<engine::Text> workerTypeHeading, hiringPeriodText, hiringPriceText;
    engine::Prefab deptBtnRef, deptEmpBtnContainerRef, empBtnRef;
    std::vector<engine::Color> deptBtnTextColors;
    std::vector<std::string> deptBtnsSprites;
    engine::AudioClipPtr btnSound;
    std::vector<DeptReferences> deptRefs;
    int curDeptId = -1;
    int purchasingEmployeeId = 0;
    float hiringPeriod = 1.0f;  // game days
    float hiringPrice = 0.0f;   // per game day
    static inline HiringStaffUIManager* instance = nullptr;

    void OnDestroy() override;

    void InitializeTab() override;
    void OnSelectDept(int _index);
    void OnSelectBtn(int _index) override;
    void ResetPopUpPanels() override;
    void SetMangementTabBtns() override;
    void OnSetPanelBtns() override;
    void OnpurchaseEmployee(int _index);
    void OnChangeHiringPeriod(float _val);
    void OnConfirmPurchase();
    void OnCloseConfirmPanel();
    void CloseResponsePanel();

private:
    void PaintDeptButton(int index, size_t look);
    void RefreshCards(int index);
    void ShowHiringTerms();
    void Respond(const std::string& text);
};

}  // namespace game
