#pragma once
// The laptop's staff tab: the management section with its staff and hiring pages.
namespace engine {
class Transform;
}
namespace game {
class UIController;
}

namespace content {

// Tabs "MgmtTab_0" (staff) and "MgmtTab_1" (hiring); department buttons "DeptBtn_<name
// without spaces>", hiring cards "EmpCard_<department>_<employee>", the hiring
// confirmation "HiringConfirmPanel" (HirePeriodMinus, HirePeriodPlus, ConfirmHireButton,
// CloseHireButton), its answer "HireResponsePanel" (CloseResponseButton), staff rows
// "EmployeeRow" with "FireButton", and "FireConfirmPanel" (ConfirmFireButton,
// CancelFireButton).
void BuildManagementSection(game::UIController& ui, engine::Transform* page);

// The HUD's rewarded hiring offer "HiringRvPanel" (WatchHireRvButton, CloseHireRvButton)
// and the no-internet panel's buttons (CloseNoNetButton, OpenNetSettingsButton).
void BuildHiringOffer(game::UIController& ui, engine::Transform* root);
void BuildNoNetButtons(game::UIController& ui);

}  // namespace content
