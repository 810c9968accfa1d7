/*
 * Builds the screens for hiring and managing staff and wires them to their controllers: a section
 * with two tab pages, the offer box for a hire post, and the contents of the no-connection panel.
 * Many text fields start empty and are handed to the controllers as pointers, while rows, cards,
 * department buttons and panels are handed over as templates for later copies. Button handlers
 * hold plain pointers to the controllers, so a controller has to live as long as the buttons that
 * call it. Child order matters in places, since a button's label is looked up as its first child.
 */
#include "content/StaffPages.h"

#include <string>

#include "core/LocalizeText.h"
#include "engine/core/GameObject.h"
#include "engine/core/Prefab.h"
#include "engine/core/Transform.h"
#include "engine/ui/Graphic.h"
#include "engine/ui/Layout.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Selectable.h"
#include "engine/ui/UiFactory.h"
#include "hud/EmployeesUIManager.h"
#include "hud/HiringStaffUIManager.h"
#include "hud/ManagementTabUIManager.h"
#include "hud/UIController.h"

namespace content {
namespace {

using engine::Transform;
using engine::UiFactory;
using engine::Vector2;

// A row takes 150 with the column's spacing of 10, so four rows (590) fit into the list height of
// 680 and a fifth does not. Rows are 100 narrower than the list.
constexpr Vector2 kStaffDeptButton{300, 64};
constexpr Vector2 kStaffListSize{1300, 680};
constexpr Vector2 kStaffRow{1200, 140};

// Does nothing for a component whose object has no RectTransform.
void StaffPlace(engine::Component* c, Vector2 at) {
    if (auto* rt = engine::RectTransform::From(&c->transform())) rt->SetAnchoredPosition(at);
}

// The text ignores the pointer, so a label lying on a card or button does not catch the press
// meant for what is under it.
engine::Text* StaffText(const std::string& name, Transform* parent, const std::string& text, Vector2 size, Vector2 at) {
    engine::Text* t = UiFactory::CreateText(name, parent, text, size);
    t->SetRaycastTarget(false);
    StaffPlace(t, at);
    return t;
}

// An empty handler is not added, because calling an empty std::function throws. The handler is
// moved into the button's list and so lives with the button.
engine::Button* StaffButton(const std::string& name, Transform* parent, const std::string& label, Vector2 size,
                            Vector2 at, std::function<void()> onClick) {
    engine::Button* b = UiFactory::CreateButton(name, parent, label, size);
    StaffPlace(b, at);
    if (onClick) b->onClick.Add(std::move(onClick));
    return b;
}

// Like StaffText, it lets the pointer through. No sprite is set here; that is left to the caller
// or to the controller that holds the pointer.
engine::Image* StaffPicture(const std::string& name, Transform* parent, Vector2 size, Vector2 at) {
    engine::Image* img = UiFactory::CreateImage(name, parent, size);
    img->SetRaycastTarget(false);
    StaffPlace(img, at);
    return img;
}

// A list column laid out from its top.
engine::RectTransform* StaffColumn(const std::string& name, Transform* parent, Vector2 size, Vector2 at, float spacing) {
    // With both force-expand settings off, entries keep their own size and stack from the top;
    // otherwise a short list would be spread over the full height of the column.
    engine::RectTransform* r = UiFactory::CreateRect(name, parent, size);
    r->SetAnchoredPosition(at);
    auto* layout = r->gameObject().AddComponent<engine::VerticalLayoutGroup>();
    layout->SetSpacing(spacing);
    layout->SetChildAlignment(engine::TextAnchor::UpperCenter);
    layout->SetChildForceExpandHeight(false);
    layout->SetChildForceExpandWidth(false);
    return r;
}

// A department button: its label first, then (on the hiring page) its lock mark.
engine::Prefab DeptButtonTemplate(bool withLock) {
    // The flag is captured by value, as the factory runs long after this function has returned.
    return {"DeptButton", [withLock](engine::Scene&, const engine::PrefabArgs& a) {
                engine::Button* b = UiFactory::CreateButton("DeptButton", a.parent, "", kStaffDeptButton);
                if (withLock) {
                    // Added after the button's label, so it comes second among the children. Its
                    // centre is at 300 / 2 - 24 = 126, which leaves 8 between the 32 wide mark and
                    // the button's right edge.
                    engine::Image* lock = StaffPicture("LockMark", &b->transform(), Vector2(32, 32),
                                                       Vector2(kStaffDeptButton.x * 0.5f - 24, 0));
                    lock->SetSprite("lock");
                    lock->gameObject().SetActive(false);
                }
                return &b->gameObject();
            }};
}

// A department panel: the list view (viewport > mask > rows) first, the empty notice second.
engine::Prefab DeptPanelTemplate(const std::string& emptyText) {
    // The notice text is captured as a copy, so the caller may pass a temporary string.
    return {"DeptPanel", [emptyText](engine::Scene&, const engine::PrefabArgs& a) {
                engine::RectTransform* panel = UiFactory::CreateRect("DeptPanel", a.parent, kStaffListSize);
                // List, viewport, mask and rows are nested with equal sizes, so none of them
                // shifts the rows. The nesting order is a contract with whoever walks down to the
                // rows by child.
                engine::RectTransform* list = UiFactory::CreateRect("ListView", panel, kStaffListSize);
                engine::RectTransform* view = UiFactory::CreateRect("Viewport", list, kStaffListSize);
                engine::RectTransform* mask = UiFactory::CreateRect("Mask", view, kStaffListSize);
                StaffColumn("Rows", mask, kStaffListSize, Vector2(0, 0), 10);
                // A sibling of the list and not a child, so either can be shown without the other.
                StaffText("EmptyNotice", panel, emptyText, Vector2(900, 60), Vector2(0, 0))
                    ->SetAlignment(engine::TextAnchor::MiddleCenter);
                return &panel->gameObject();
            }};
}

engine::Prefab StaffRowTemplate() {
    // One employee in the staff list. The pieces are stored in the row component, which therefore
    // needs no search by name.
    return {"EmployeeRow", [](engine::Scene&, const engine::PrefabArgs& a) {
                engine::Image* bg = UiFactory::CreateImage("EmployeeRow", a.parent, kStaffRow);
                bg->SetColor(engine::Color(0.95f, 0.95f, 0.92f, 1));
                // Of the whole row, only the Fire button is meant to take the pointer.
                bg->SetRaycastTarget(false);
                Transform* t = &bg->transform();
                auto* row = bg->gameObject().AddComponent<game::EmployeeUIBtn>();
                row->employeeDisplayImg = StaffPicture("EmployeeDisplayImg", t, Vector2(110, 110), Vector2(-520, 0));
                row->employeeHeading = StaffText("EmployeeHeading", t, "", Vector2(400, 40), Vector2(-220, 35));
                row->employeeTagImg = StaffPicture("EmployeeTagImg", t, Vector2(40, 40), Vector2(-390, -25));
                row->tagText = StaffText("TagText", t, "", Vector2(200, 40), Vector2(-260, -25));
                row->remTimeText = StaffText("RemTimeText", t, "", Vector2(420, 40), Vector2(160, 0));
                game::EmployeeUIBtn* r = row;
                // The handler calls the row it sits in, so each copy of the template fires its own
                // employee's request. The field keeps the button's object and not the button,
                // which lets the row hide it altogether.
                row->fireBtn = &StaffButton("FireButton", t, "Fire", Vector2(160, 60), Vector2(480, 0), [r] { r->OnFirePressed(); })
                                    ->gameObject();
                return &bg->gameObject();
            }};
}

// One candidate on the hiring page. Unlike a staff row, the card itself is the button, and the
// texts and pictures on it let the press through.
engine::Prefab HiringCardTemplate() {
    return {"EmployeeCard", [](engine::Scene&, const engine::PrefabArgs& a) {
                engine::Button* b = UiFactory::CreateButton("EmployeeCard", a.parent, "", kStaffRow);
                Transform* t = &b->transform();
                auto* card = b->gameObject().AddComponent<game::EmployeeDisplayButton>();
                card->displayImg = StaffPicture("DisplayImg", t, Vector2(110, 110), Vector2(-520, 0));
                card->empTypeTxt = StaffText("EmpTypeTxt", t, "", Vector2(400, 40), Vector2(-220, 40));
                card->empDescTxt = StaffText("EmpDescTxt", t, "", Vector2(640, 40), Vector2(-20, 0));
                card->responseTimeTxt = StaffText("ResponseTimeTxt", t, "", Vector2(300, 40), Vector2(-250, -40));
                card->tagImg = StaffPicture("TagImg", t, Vector2(40, 40), Vector2(0, -40));
                card->tagTxt = StaffText("TagTxt", t, "", Vector2(200, 40), Vector2(130, -40));
                card->priceTxt = StaffText("PriceTxt", t, "", Vector2(160, 40), Vector2(480, 20));
                // The lock covers the card and says from which level it opens.
                engine::Image* lock = StaffPicture("LockImg", t, kStaffRow, Vector2(0, 0));
                // The lock is created after the other parts and so is drawn over them, dimming
                // them with 70 percent black. It ignores the pointer too, so a press on a covered
                // card still arrives at OnActionPressed.
                lock->SetColor(engine::Color(0, 0, 0, 0.7f));
                // Placed under the lock, so the level text appears and disappears with it.
                card->lockLevTxt = StaffText("LockLevTxt", &lock->transform(), "", Vector2(500, 40), Vector2(0, 0));
                card->lockImg = lock;
                game::EmployeeDisplayButton* c = card;
                b->onClick.Add([c] { c->OnActionPressed(); });
                return &b->gameObject();
            }};
}

// A plain box without a position of its own. Callers create it after the page's lists, since later
// siblings are drawn on top.
engine::GameObject* StaffPopUp(const std::string& name, Transform* parent, Vector2 size) {
    engine::Image* img = UiFactory::CreateImage(name, parent, size);
    img->SetColor(engine::Color(0.1f, 0.1f, 0.14f, 0.97f));
    return &img->gameObject();
}

// Both lists are indexed alike, 0 for normal and 1 for selected, so an entry added to one needs
// its partner in the other. Earlier contents are replaced.
void StyleDepartments(std::vector<engine::Color>& colours, std::vector<std::string>& sprites) {
    colours = {engine::Color(1.0f, 0.68f, 0.0f, 1.0f), engine::Color(0.0f, 0.0f, 0.0f, 1.0f)};
    sprites = {"dept_normal", "dept_selected"};
}

// The controller is added to the page itself, where BuildManagementSection looks it up afterwards.
void BuildStaffListPage(game::UIController& ui, engine::GameObject* page) {
    auto* staff = page->AddComponent<game::EmployeesUIManager>();
    Transform* t = &page->transform();
    staff->deptBtnsContainer = StaffColumn("DeptButtons", t, Vector2(kStaffDeptButton.x, 600), Vector2(-780, -20), 8);
    staff->deptPanelsContainer = UiFactory::CreateRect("DeptPanels", t, kStaffListSize);
    // The buttons reach from -930 to -630 and the panels from -500 to 800, so the two columns stay
    // apart by 130 within the 1900 wide page.
    StaffPlace(staff->deptPanelsContainer.Get()->GetComponent<engine::RectTransform>(), Vector2(150, -20));
    // Departments in this list carry no lock mark; the hiring page asks for one.
    staff->deptBtnRef = DeptButtonTemplate(false);
    staff->deptEmpBtnContainerRef = DeptPanelTemplate("Nobody of this department works here yet.");
    staff->empBtnRef = StaffRowTemplate();
    StyleDepartments(staff->deptBtnTextColors, staff->deptBtnsSprites);
    staff->btnSound = ui.uiButtonSound;
    // Firing takes two steps: the row's button calls OnFirePressed, and only the Fire button in
    // this box calls OnConfirmFire.
    engine::GameObject* confirm = StaffPopUp("FireConfirmPanel", t, Vector2(700, 300));
    Transform* c = &confirm->transform();
    StaffText("FireQuestion", c, "Fire this employee?", Vector2(600, 60), Vector2(0, 60))
        ->SetAlignment(engine::TextAnchor::MiddleCenter);
    game::EmployeesUIManager* s = staff;
    StaffButton("ConfirmFireButton", c, "Fire", Vector2(200, 70), Vector2(-130, -70), [s] { s->OnConfirmFire(); });
    StaffButton("CancelFireButton", c, "Keep", Vector2(200, 70), Vector2(130, -70), [s] { s->OnCloseFirePanel(); });
    staff->firingConfirmPanel = confirm;
}

// Has the same frame as the staff list, but with lockable departments, cards in place of rows, and
// two boxes: one to confirm the hire and one for the answer.
void BuildHiringPage(game::UIController& ui, engine::GameObject* page) {
    auto* hiring = page->AddComponent<game::HiringStaffUIManager>();
    Transform* t = &page->transform();
    hiring->deptBtnsContainer = StaffColumn("DeptButtons", t, Vector2(kStaffDeptButton.x, 600), Vector2(-780, -20), 8);
    hiring->deptPanelsContainer = UiFactory::CreateRect("DeptPanels", t, kStaffListSize);
    StaffPlace(hiring->deptPanelsContainer.Get()->GetComponent<engine::RectTransform>(), Vector2(150, -20));
    hiring->deptBtnRef = DeptButtonTemplate(true);
    hiring->deptEmpBtnContainerRef = DeptPanelTemplate("Nobody to hire in this department.");
    hiring->empBtnRef = HiringCardTemplate();
    StyleDepartments(hiring->deptBtnTextColors, hiring->deptBtnsSprites);
    hiring->btnSound = ui.uiButtonSound;
    game::HiringStaffUIManager* h = hiring;

    engine::GameObject* confirm = StaffPopUp("HiringConfirmPanel", t, Vector2(800, 420));
    Transform* c = &confirm->transform();
    hiring->workerTypeHeading = StaffText("WorkerTypeHeading", c, "", Vector2(700, 50), Vector2(0, 150));
    StaffText("DaysLabel", c, "Days", Vector2(200, 50), Vector2(-250, 60));
    // The buttons send a signed step and not a new value, so the current period is kept in one
    // place, the controller.
    StaffButton("HirePeriodMinus", c, "-", Vector2(70, 60), Vector2(-90, 60), [h] { h->OnChangeHiringPeriod(-1.0f); });
    // The "1" is merely the text shown at first; setting it here does not set the period in the
    // controller.
    hiring->hiringPeriodText = StaffText("HiringPeriodText", c, "1", Vector2(120, 50), Vector2(0, 60));
    StaffButton("HirePeriodPlus", c, "+", Vector2(70, 60), Vector2(90, 60), [h] { h->OnChangeHiringPeriod(1.0f); });
    StaffText("PriceLabel", c, "Price", Vector2(200, 50), Vector2(-250, -20));
    hiring->hiringPriceText = StaffText("HiringPriceText", c, "", Vector2(200, 50), Vector2(0, -20));
    StaffButton("ConfirmHireButton", c, "Hire", Vector2(220, 70), Vector2(-130, -130), [h] { h->OnConfirmPurchase(); });
    StaffButton("CloseHireButton", c, "Cancel", Vector2(220, 70), Vector2(130, -130), [h] { h->OnCloseConfirmPanel(); });
    hiring->hiringConfirmPanel = confirm;

    // A box of its own, created after the confirm box and so drawn above it if both are visible.
    engine::GameObject* response = StaffPopUp("HireResponsePanel", t, Vector2(800, 260));
    Transform* r = &response->transform();
    hiring->responseText = StaffText("ResponseText", r, "", Vector2(760, 60), Vector2(0, 50));
    hiring->responseText->SetAlignment(engine::TextAnchor::MiddleCenter);
    StaffButton("CloseResponseButton", r, "OK", Vector2(200, 70), Vector2(0, -70), [h] { h->CloseResponsePanel(); });
    hiring->responsePanel = response;
}

}  // namespace

// Creates tab buttons and pages in pairs and records each pair in the tab controller.
void BuildManagementSection(game::UIController& ui, Transform* page) {
    engine::GameObject* section = &UiFactory::CreateRect("ManagementSection", page, Vector2(1900, 900))->gameObject();
    auto* tabs = section->AddComponent<game::ManagementTabUIManager>();
    tabs->btnSound = ui.uiButtonSound;
    Transform* s = &section->transform();
    engine::RectTransform* row = UiFactory::CreateRect("ManagementTabs", s, Vector2(700, 70));
    row->SetAnchoredPosition(Vector2(-600, 390));
    // Each name serves twice: as the tab's name and as the start of its page's object name, such
    // as "StaffManagementPage".
    const char* names[] = {"Staff", "Hiring"};
    // The index i ties three things together: the page that is built, the number the button sends,
    // and the place in managementTabs. Reordering one means reordering all.
    for (int i = 0; i < 2; ++i) {
        game::ManagementTabUIManager* m = tabs;
        // The centres fall at -160 and 160, which leaves a gap of 20 between buttons 300 wide. The
        // label stays empty here; the name is passed on in tabName.
        engine::Button* b = StaffButton("MgmtTab_" + std::to_string(i), row, "", Vector2(300, 64),
                                        Vector2(-160.0f + 320.0f * static_cast<float>(i), 0),
                                        [m, i] { m->OnPressManagementTab(i); });
        engine::GameObject* pageObject = &UiFactory::CreateRect(std::string(names[i]) + "ManagementPage", s,
                                                                Vector2(1900, 800))
                                              ->gameObject();
        StaffPlace(pageObject->GetComponent<engine::RectTransform>(), Vector2(0, -60));
        // The page has to be filled before the tab is recorded, because these functions add the
        // component that the ManagementTabUI lookup below finds.
        if (i == 0)
            BuildStaffListPage(ui, pageObject);
        else
            BuildHiringPage(ui, pageObject);
        game::ManagementTabs tab;
        tab.tabName = names[i];
        tab.tabPanel = pageObject;
        tab.tabBtn = b->gameObject().GetComponent<engine::Image>();
        tab.tabUI = pageObject->GetComponent<game::ManagementTabUI>();
        // Relies on the label being the first child of a button made by CreateButton. Anything
        // inserted before it would break this lookup.
        tab.tabNameText = b->transform().GetChild(0)->gameObject().GetComponent<engine::Text>();
        // Index 0 is normal and 1 selected, in step with tabSprites.
        tab.tabNameColors = {engine::Color(1.0f, 0.68f, 0.0f, 1.0f), engine::Color(0.0f, 0.0f, 0.0f, 1.0f)};
        tab.tabSprites = {"tab_normal", "tab_selected"};
        tabs->managementTabs.push_back(tab);
    }
}

// Builds the offer shown for a hire post and stores its changing parts in the HUD controller;
// heading, time and count are blank until they are written.
void BuildHiringOffer(game::UIController& ui, Transform* root) {
    // A box, not a full-screen panel: the player keeps aiming at the post while it shows.
    engine::Image* panel = UiFactory::CreateImage("HiringRvPanel", root, Vector2(560, 300));
    panel->SetColor(engine::Color(0.1f, 0.1f, 0.14f, 0.92f));
    // Off to the right: 560 wide around x = 560, the box covers 280 to 840 and leaves the middle
    // of the view free.
    StaffPlace(panel, Vector2(560, 120));
    Transform* p = &panel->transform();
    engine::Text* heading = StaffText("HiringHeading", p, "", Vector2(520, 50), Vector2(0, 100));
    // Sits on the same object as the heading text, so the two are found together.
    heading->gameObject().AddComponent<game::LocalizeText>();
    ui.hiringHeadingText = heading;
    ui.hiringTimeText = StaffText("HiringTime", p, "", Vector2(300, 40), Vector2(0, 45));
    StaffText("VideosLabel", p, "Videos", Vector2(200, 40), Vector2(-80, -5));
    ui.rvCountText = StaffText("RvCount", p, "", Vector2(100, 40), Vector2(80, -5));
    game::UIController* hud = &ui;
    StaffButton("WatchHireRvButton", p, "Watch", Vector2(220, 70), Vector2(-120, -90), [hud] { hud->OnPressHiringRV(); });
    StaffButton("CloseHireRvButton", p, "Close", Vector2(220, 70), Vector2(120, -90), [hud] { hud->OnCloseHiringRV(); });
    ui.hiringRvPanel = &panel->gameObject();
}

// Adds to a panel that already exists, so turnInternetOnPanel must be set before this call.
// Without a panel it returns and builds nothing. Each call adds a fresh set of children, so it is
// meant to run once per panel.
void BuildNoNetButtons(game::UIController& ui) {
    engine::GameObject* panel = ui.turnInternetOnPanel.Get();
    if (!panel) return;
    game::UIController* hud = &ui;
    Transform* p = &panel->transform();
    StaffText("NoNetText", p, "No internet connection", Vector2(700, 60), Vector2(0, 100))
        ->SetAlignment(engine::TextAnchor::MiddleCenter);
    StaffButton("CloseNoNetButton", p, "Close", Vector2(240, 70), Vector2(-140, -60), [hud] { hud->CloseNoNetPanel(); });
    StaffButton("OpenNetSettingsButton", p, "Settings", Vector2(240, 70), Vector2(140, -60),
                [hud] { hud->OpenOSInternetSettings(); });
}

}  // namespace content
