// The shipped tutorial catalogue against the ids the game's code passes to the tutorial:
// every id present, where the code looks for it, in the order the callers' guards need.
#include <gtest/gtest.h>

#include <algorithm>
#include <optional>
#include <string>
#include <utility>
#include <vector>

#include "content/Hud.h"
#include "content/Tutorial.h"
#include "engine/core/Debug.h"
#include "engine/core/Scene.h"
#include "engine/json/Json.h"
#include "engine/storage/Resources.h"
#include "hud/UIController.h"
#include "support/EngineFixture.h"
#include "tutorial/GameTutorialManager.h"
#include "tutorial/TutorialCatalogue.h"

namespace {

using game::AreaTutorials;

// The item of the lesson on buying, unboxing and placing (the ATM).
const std::string kKey = "Products_2_0";

// TaskOrders reuses this type with another meaning: there task and sub hold the earlier and the
// later task id.
struct Id {
    std::string area, task, sub;  // empty task: the whole area
};

// Presence only; the order tables below say nothing about an id that is absent, so each id they
// name must be listed here too. A row with an empty task asks for the area alone, whatever tasks
// it holds.
std::vector<Id> RequiredIds() {
    std::vector<Id> ids = {
        {"Bank", "", ""},
        {"Bank", "Bank_Purchase", "BS_Purchase"},
        {"Bank", "B1_TrashPick", "B1_Trash_S1"},
        {"Bank", "B1_TrashPick", "B1_Trash_S2"},
        {"Bank", "B1_DustRemove", "B1_Dust_S2"},
        {"Bank", "B1_CleanComplete", "B1_HandSelect"},
        // Reported without an area while the cleaning lesson is current.
        {"Bank", "Control_T0", "Controls_T0_Move"},
        {"Bank", "Control_T0", "Controls_T0_Swipe"},
        {"Bank", "Bank_Panel", "Welcome_Bank"},
        {"Bank_Item", "", ""},
        {"Bank_Item", "B1BoxPick_" + kKey, "B1Box_" + kKey},
        {"Bank_Item", "B1BoxPick_" + kKey, "B1Open_" + kKey},
        {"Bank_Item", "B1Place_" + kKey, "B1_" + kKey},
        {"Bank_Item", "B1Place_" + kKey, "B1PlaceS_" + kKey},
        {"Open_Bank", "B1_OpenBank", "BankToggle"},
        {"BS_Open", "", ""},
        {"BS_InValid", "", ""},
        {"PS_Valid", "PS_Door", "PS_Throw"},
        {"PS_InValid", "", ""},
        {"Parcel_Collection", "Area_Purchase", "AR_Purchase"},
        {"POS_Area", "", ""},
        {"Canteen_Info", "", ""},
        {"Canteen_Info", "WH_Canteen", "WH_Open"},
        {"Serve_AtmCustomer", "Atm_Customer", "Goto_AtmMachine_"},
        {"Serve_AtmCustomer", "Atm_Customer", "Atm_Filling_Panel"},
        {"Serve_AtmCustomer", "Atm_Customer", "Atm_Customer_Gone"},
        {"Serve_LockerCustomer", "", ""},
        // Consulted by the manager itself.
        {"Room_Cleaning", "", ""},
        {"SuperStore", "", ""},
    };
    // The authored trash and stain objects carry ids 1 to 3.
    for (const char* n : {"1", "2", "3"}) {
        // For n = 2 this asks for "B1_Trash_S_2" and "B1_Dust_S_2". These differ from
        // "B1_Trash_S2" and "B1_Dust_S2" above by one underscore, and both forms are needed.
        ids.push_back({"Bank", "B1_TrashPick", std::string("B1_Trash_S_") + n});
        ids.push_back({"Bank", "B1_DustRemove", std::string("B1_Dust_S_") + n});
    }
    // "BS_Open" is an area and also a sub-task in it. That sub-task, "BS_CountryBtn" and
    // "BS_WeightBtn" are required here but stand in no chain of SubTaskOrders, so their position
    // is free.
    for (const char* s : {"BS_Open", "BS_pickFtable", "BS_placeWeight", "BS_Pick", "BS_pickFweight", "BS_Place",
                          "BS_Interact_Counter", "BS_CountryBtn", "BS_WeightBtn", "BS_Interact_Laptop", "BS_backBtn",
                          "BS_PrintMachine", "BS_Approved", "BS_Sticker", "BS_Leave", "BS_ThowVan"})
        ids.push_back({"BS_Open", "Open_Gate", s});
    // Not each id carries the "_W" ending: "BS_Denied", "BS_GateBtn" and "BS_Throw" go without it,
    // so the list can't be derived from the one above.
    for (const char* s : {"BS_pickFtable_W", "BS_placeWeight_W", "BS_pickFweight_W", "BS_Place_W", "BS_Interact_Counter_W",
                          "BS_PrintMachine_W", "BS_Denied", "BS_Sticker_W", "BS_Leave_W", "BS_Pick_W", "BS_GateBtn",
                          "BS_Throw"})
        ids.push_back({"BS_InValid", "Open_InvalidGate", s});
    // "POS_Area" is a task here, while an area of the same id is required above. Lookups go
    // through the area first, so the two don't collide.
    for (const char* s : {"Pick_Parcel", "Van_Rack", "To_Counter", "Press_Printer", "Press_Leave", "Press_Item",
                          "Press_Sticker", "Press_Approved", "W8_Customer", "Rack_Panel"})
        ids.push_back({"Parcel_Collection", "POS_Area", s});
    return ids;
}

// An action may sit on a step in any area, and the comparison is exact, including case. kKey
// serves both as an action id here and as the ending of task and sub-task ids above.
std::vector<std::string> RequiredActions() {
    return {"Box_Interact", "Box_Open", "Cart_Btn", "Atm_Btn", "Atm_Panel_Ok", "Tool_Btn", "Brush_Tool", "Paint_Brush",
            "Empty_Tool", "PC_Press", "Tab_Press_1", "Products_2", kKey};
}

// Sub-task orders inside one task (area, task, earlier, later).
std::vector<std::pair<Id, std::string>> SubTaskOrders() {
    // Each entry pairs a full Id for the earlier step with the bare id of the later one, since
    // both lie in the same task.
    std::vector<std::pair<Id, std::string>> out;
    // Splits a list into neighbouring pairs: {a, b, c} gives (a, b) and (b, c), which together
    // also fix a before c. Writing i + 1 < size() instead of i < size() - 1 keeps an empty list
    // from wrapping round.
    auto chain = [&](const std::string& area, const std::string& task, std::vector<std::string> ids) {
        for (size_t i = 0; i + 1 < ids.size(); ++i) out.push_back({{area, task, ids[i]}, ids[i + 1]});
    };
    // This chain and the next share only their last id, so "BS_Place" must come before the counter
    // but is free relative to "BS_Pick".
    chain("BS_Open", "Open_Gate", {"BS_Pick", "BS_placeWeight", "BS_pickFweight", "BS_Interact_Counter"});
    chain("BS_Open", "Open_Gate", {"BS_Place", "BS_Interact_Counter"});
    // Nothing ties this chain to the two above, so the catalogue may place the laptop steps before
    // or after the counter step.
    chain("BS_Open", "Open_Gate", {"BS_Interact_Laptop", "BS_backBtn", "BS_PrintMachine", "BS_Approved", "BS_Sticker",
                                   "BS_Leave", "BS_pickFtable", "BS_ThowVan"});
    // Unlike the "BS_Open" chains, this one fixes the order of the whole required list: 12 ids, 11
    // pairs.
    chain("BS_InValid", "Open_InvalidGate",
          {"BS_Pick_W", "BS_placeWeight_W", "BS_pickFweight_W", "BS_Place_W", "BS_Interact_Counter_W",
           "BS_PrintMachine_W", "BS_Denied", "BS_Sticker_W", "BS_Leave_W", "BS_pickFtable_W", "BS_GateBtn", "BS_Throw"});
    // Three separate pairs: the order between parcel, printer and sticker steps is left open.
    chain("Parcel_Collection", "POS_Area", {"Pick_Parcel", "Van_Rack"});
    chain("Parcel_Collection", "POS_Area", {"Press_Item", "Press_Printer"});
    chain("Parcel_Collection", "POS_Area", {"Press_Sticker", "Press_Approved"});
    // The ATM answers the aim only after "Atm_Customer_Gone"; its hover reports the walk.
    chain("Serve_AtmCustomer", "Atm_Customer", {"Atm_Customer_Gone", "Goto_AtmMachine_", "Atm_Filling_Panel"});
    chain("Bank_Item", "B1BoxPick_" + kKey, {"B1Box_" + kKey, "B1Open_" + kKey});
    chain("Bank_Item", "B1Place_" + kKey, {"B1_" + kKey, "B1PlaceS_" + kKey});
    return out;
}

// Task orders inside one area (area, earlier, later).
std::vector<Id> TaskOrders() {
    // The third member is a task id here, not a sub-task. Trash and dust must both lie between the
    // purchase and "B1_CleanComplete", but in either order.
    return {{"Bank", "Bank_Purchase", "B1_TrashPick"},
            {"Bank", "Bank_Purchase", "B1_DustRemove"},
            {"Bank", "B1_TrashPick", "B1_CleanComplete"},
            {"Bank", "B1_DustRemove", "B1_CleanComplete"},
            // Opening the box reports the first placing step, then finishes the box task.
            {"Bank_Item", "B1BoxPick_" + kKey, "B1Place_" + kKey},
            {"Parcel_Collection", "Area_Purchase", "POS_Area"}};
}

// Area orders (earlier, later).
std::vector<std::pair<std::string, std::string>> AreaOrders() {
    // A partial order in two groups, one starting at "Bank" and one at "PS_InValid". No pair links
    // them, so the groups may be moved against each other without a fault.
    return {{"Bank", "Bank_Item"},            // boxes and the tool panel wait for the cleaning lesson
            {"Bank_Item", "Open_Bank"},       // the warehouse toggle waits for "Bank_Item"
            {"Bank_Item", "Serve_AtmCustomer"},
            {"Open_Bank", "BS_Open"},
            {"BS_Open", "BS_InValid"},
            {"PS_InValid", "PS_Valid"},       // the route doors wait for "PS_InValid"
            {"PS_InValid", "Canteen_Info"},   // the canteen computer waits for "PS_InValid"
            {"Canteen_Info", "Parcel_Collection"},  // the collection area's unlock point waits for it
            {"Parcel_Collection", "POS_Area"}};     // the counter reports until "POS_Area" is done
}

// Returns the position of the first match, or -1 when the id is absent; the order checks must rule
// out -1 before comparing.
int AreaIndex(const std::vector<AreaTutorials>& c, const std::string& id) {
    for (size_t i = 0; i < c.size(); ++i)
        if (c[i].areadId == id) return static_cast<int>(i);
    return -1;
}
// The pointer refers into the caller's vector and is valid only while that vector is unchanged.
const AreaTutorials* FirstArea(const std::vector<AreaTutorials>& c, const std::string& id) {
    const int i = AreaIndex(c, id);
    return i < 0 ? nullptr : &c[static_cast<size_t>(i)];
}
int TaskIndex(const AreaTutorials& a, const std::string& id) {
    for (size_t i = 0; i < a.tutorialTasks.size(); ++i)
        if (a.tutorialTasks[i].taskId == id) return static_cast<int>(i);
    return -1;
}
int SubIndex(const game::TutorialTask& t, const std::string& id) {
    for (size_t i = 0; i < t.subTasks.size(); ++i)
        if (t.subTasks[i].subTaskId == id) return static_cast<int>(i);
    return -1;
}

// What is wrong with a catalogue, one line per fault. Lookups take the first match, as
// the manager's do.
std::vector<std::string> CheckCatalogue(const std::vector<AreaTutorials>& c) {
    // Faults are collected instead of stopping at the first, so one run shows the whole damage. An
    // empty result means that the catalogue passes.
    std::vector<std::string> faults;
    // Resolves area and task and ignores id.sub. Null covers both an absent area and an absent
    // task.
    auto task = [&](const Id& id) -> const game::TutorialTask* {
        const AreaTutorials* a = FirstArea(c, id.area);
        if (!a) return nullptr;
        const int t = TaskIndex(*a, id.task);
        return t < 0 ? nullptr : &a->tutorialTasks[static_cast<size_t>(t)];
    };
    for (const Id& id : RequiredIds()) {
        if (!FirstArea(c, id.area)) {
            faults.push_back("missing area " + id.area);
            // The fault is added for each required row, so an absent "Serve_AtmCustomer", which
            // has three rows, gives the same line three times.
            continue;
        }
        // An area-only row is settled once the area is found; looking up an empty task id would
        // report a false fault.
        if (id.task.empty()) continue;
        const game::TutorialTask* t = task(id);
        if (!t)
            faults.push_back("missing task " + id.area + "/" + id.task);
        else if (SubIndex(*t, id.sub) < 0)
            faults.push_back("missing sub-task " + id.area + "/" + id.task + "/" + id.sub);
    }
    for (const std::string& action : RequiredActions()) {
        bool found = false;
        for (const auto& a : c)
            for (const auto& t : a.tutorialTasks)
                for (const auto& s : t.subTasks) found = found || s.actionBtnId == action;
        // Reported once per action, after the whole catalogue has been searched.
        if (!found) faults.push_back("no step completes on action " + action);
    }
    for (const auto& [first, later] : SubTaskOrders()) {
        const game::TutorialTask* t = task(first);
        // An absent task was already reported by the first loop, so its order pairs are skipped.
        if (!t) continue;
        const int a = SubIndex(*t, first.sub), b = SubIndex(*t, later);
        // Both positions must be known: with b = -1 any a would count as later and add a false
        // order fault on top of the one for the absent id. With a = 1 and b = 0 the pair is truly
        // reversed and gets reported.
        if (a >= 0 && b >= 0 && a > b) faults.push_back(first.task + ": " + first.sub + " after " + later);
    }
    for (const Id& o : TaskOrders()) {
        const AreaTutorials* a = FirstArea(c, o.area);
        if (!a) continue;
        // o.sub is the later task id, so both lookups are among the area's tasks.
        const int x = TaskIndex(*a, o.task), y = TaskIndex(*a, o.sub);
        if (x >= 0 && y >= 0 && x > y) faults.push_back(o.area + ": task " + o.task + " after " + o.sub);
    }
    for (const auto& [first, later] : AreaOrders()) {
        const int x = AreaIndex(c, first), y = AreaIndex(c, later);
        // Areas are compared by list position alone; other areas may stand between the two.
        if (x >= 0 && y >= 0 && x > y) faults.push_back("area " + first + " after " + later);
    }
    // These two areas must be present and already flagged complete in the data. Absence is
    // reported by the first loop, so only an area that was found is judged here.
    for (const char* legacy : {"Room_Cleaning", "SuperStore"})
        if (const AreaTutorials* a = FirstArea(c, legacy); a && !a->areaTutorialComplete)
            faults.push_back(std::string(legacy) + " is not authored complete");
    return faults;
}

// A text that can't be loaded becomes an empty string, which the first test asserts against before
// it parses.
std::string ShippedText() {
    auto text = engine::Resources::LoadText(game::kTutorialCataloguePath);
    return text ? *text : std::string();
}

// A failed parse becomes an empty catalogue, for which CheckCatalogue would report each required
// area as absent.
std::vector<AreaTutorials> Parse(const std::string& text) {
    auto c = game::ParseTutorialCatalogue(text);
    return c ? std::move(*c) : std::vector<AreaTutorials>{};
}

// The shipped file changed as a JSON document.
std::string Edited(const std::function<void(engine::Json&)>& edit) {
    // The edit works on a document in memory and is written back to text, so the changed catalogue
    // passes through the same parser as the shipped one and the resource itself stays as it is.
    auto doc = engine::ParseJson(ShippedText());
    edit(*doc);
    return engine::DumpJson(*doc);
}

// Returns a reference into doc, so edits made through it reach the text that Edited dumps. An
// unknown id throws, so an edit can't silently do nothing.
engine::Json& AreaJson(engine::Json& doc, const std::string& id) {
    for (auto& a : doc["areas"])
        if (a["areadId"] == id) return a;
    throw std::runtime_error("no area " + id);
}

TEST(TutorialCatalogue, TheShippedCatalogueHoldsEveryIdInItsOrder) {
    const std::string text = ShippedText();
    // Checked apart from the catalogue below, so a failure tells an unreadable resource from a
    // text that doesn't parse.
    ASSERT_FALSE(text.empty());
    const auto catalogue = Parse(text);
    ASSERT_FALSE(catalogue.empty());
    // Comparing with an empty list, rather than testing for emptiness, makes a failure print the
    // faults.
    EXPECT_EQ(CheckCatalogue(catalogue), std::vector<std::string>{});
    // Every area is shown without waiting for anything.
    for (const auto& a : catalogue) EXPECT_FALSE(a.isActionDependentTutorial) << a.areadId;
}

// The name becomes part of the test's name, so it must be unique and hold only letters and digits.
// The fault must equal the complete line that CheckCatalogue writes.
struct BrokenCase {
    const char* name;
    std::function<void(engine::Json&)> edit;
    std::string fault;
};

class BrokenCatalogueTest : public testing::TestWithParam<BrokenCase> {};

// Each case damages the shipped catalogue in one way and proves that the check notices it; without
// these, a check that finds nothing would let the first test pass.
TEST_P(BrokenCatalogueTest, TheCheckNamesTheFault) {
    const auto faults = CheckCatalogue(Parse(Edited(GetParam().edit)));
    // Looks for the expected line among the faults, so an edit may cause others as well.
    EXPECT_NE(std::find(faults.begin(), faults.end(), GetParam().fault), faults.end())
        << testing::PrintToString(faults);
}

INSTANTIATE_TEST_SUITE_P(
    Faults, BrokenCatalogueTest,
    testing::Values(
        BrokenCase{"SubTaskRemoved",
                   [](engine::Json& doc) {
                       // Index 0 has to be "Open_Gate", the task named in the expected fault. The
                       // next cases also pick entries by position, so reordering the shipped file
                       // means adjusting these indices.
                       auto& subs = AreaJson(doc, "BS_Open")["tutorialTasks"][0]["subTasks"];
                       for (auto it = subs.begin(); it != subs.end(); ++it)
                           if ((*it)["subTaskId"] == "BS_Sticker") {
                               // Erasing invalidates the iterator, so the loop must end here.
                               subs.erase(it);
                               break;
                           }
                   },
                   "missing sub-task BS_Open/Open_Gate/BS_Sticker"},
        BrokenCase{"TasksSwapped",
                   [](engine::Json& doc) {
                       // The box task has to stand at 1 and the placing task at 2; after the swap
                       // their positions are 2 and 1, which breaks the pair in TaskOrders.
                       auto& tasks = AreaJson(doc, "Bank_Item")["tutorialTasks"];
                       std::swap(tasks[1], tasks[2]);
                   },
                   "Bank_Item: task B1BoxPick_Products_2_0 after B1Place_Products_2_0"},
        BrokenCase{"SubTasksSwapped",
                   [](engine::Json& doc) {
                       // Swapping the first two steps breaks the first link of the "BS_InValid"
                       // chain: "BS_Pick_W" moves to 1 and "BS_placeWeight_W" to 0.
                       auto& subs = AreaJson(doc, "BS_InValid")["tutorialTasks"][0]["subTasks"];
                       std::swap(subs[0], subs[1]);
                   },
                   "Open_InvalidGate: BS_Pick_W after BS_placeWeight_W"},
        BrokenCase{"AreaRemoved",
                   [](engine::Json& doc) {
                       auto& areas = doc["areas"];
                       for (auto it = areas.begin(); it != areas.end(); ++it)
                           if ((*it)["areadId"] == "Serve_LockerCustomer") {
                               // This area is required by an area-only row and stands in no order
                               // table, so its removal shows up just as an absent area.
                               areas.erase(it);
                               break;
                           }
                   },
                   "missing area Serve_LockerCustomer"},
        BrokenCase{"ActionRenamed",
                   [](engine::Json& doc) {
                       // Only the case of the letters changes, which is enough because actions are
                       // compared exactly. The fault appears only while no step elsewhere in the
                       // catalogue completes on "Empty_Tool".
                       for (auto& s : AreaJson(doc, "Bank")["tutorialTasks"][6]["subTasks"])
                           if (s.contains("actionBtnId") && s["actionBtnId"] == "Empty_Tool") s["actionBtnId"] = "empty_tool";
                   },
                   "no step completes on action Empty_Tool"},
        BrokenCase{"AreasSwapped",
                   [](engine::Json& doc) {
                       // Positions 1 and 2 have to be "Bank_Item" and "Open_Bank", a pair that
                       // AreaOrders lists directly.
                       auto& areas = doc["areas"];
                       std::swap(areas[1], areas[2]);
                   },
                   "area Bank_Item after Open_Bank"}),
    [](const testing::TestParamInfo<BrokenCase>& info) { return std::string(info.param.name); });

// Two levels of damage are told apart: text that isn't JSON, or whose root is an array, gives no
// catalogue, while a wrong member inside a valid one costs only a warning and the rest is still
// read.
TEST(TutorialCatalogue, DamagedTextGivesNoCatalogueAndUnknownMembersAreReported) {
    // Created before the first parse so that it sees the warnings checked below.
    engine::LogCapture log;
    EXPECT_FALSE(game::ParseTutorialCatalogue("{ not json"));
    EXPECT_FALSE(game::ParseTutorialCatalogue("[1, 2]"));
    // Ids of the wrong kind are reported, not thrown.
    auto odd = game::ParseTutorialCatalogue(R"({"areas": [{"areadId": 7, "tutorialTasks": [{"taskId": [], "subTasks": [{"subTaskId": null}]}]}]})");
    // The area survives with an empty id, and the warning shows "?" where the id would stand.
    ASSERT_TRUE(odd);
    EXPECT_EQ((*odd)[0].areadId, "");
    EXPECT_TRUE(log.Contains(engine::LogType::Warning, "Tutorial catalogue: ?: areadId is not a text"));
    auto c = game::ParseTutorialCatalogue(
        R"({"areas": [{"areadId": "A", "tutorialTasks": [{"taskId": "T", "subTasks": [{"subTaskId": "S", "displayHandAnimm": true, "enableScreenTap": 1}]}]}]})");
    ASSERT_TRUE(c);
    ASSERT_EQ(c->size(), 1u);
    const game::TutorialSubTask& s = (*c)[0].tutorialTasks[0].subTasks[0];
    EXPECT_EQ(s.questHeading, "Tutorial");  // defaults of a new sub-task
    EXPECT_EQ(s.overlayTapInstruction, "Tap To Continue");
    EXPECT_TRUE(s.displayQuestOnTop);
    // The number 1 isn't taken as true; the member stays false and the last warning below names
    // it.
    EXPECT_FALSE(s.enableScreenTap);
    // The warning locates the step by its area, task and sub-task ids, here A/T/S.
    EXPECT_TRUE(log.Contains(engine::LogType::Warning, "Tutorial catalogue: A/T/S: unknown member displayHandAnimm"));
    EXPECT_TRUE(log.Contains(engine::LogType::Warning, "Tutorial catalogue: A/T/S: enableScreenTap is not true or false"));
}

// Adds nothing to EngineTest; it only gives the suite a name of its own.
class ShippedHudNamesTest : public test::EngineTest {};

TEST_F(ShippedHudNamesTest, EveryHudWidgetTheCatalogueNamesExists) {
    game::UIController* ui = content::BuildHud(engine::SceneManager::GetActiveScene());
    // Starts after the HUD is built and before the tutorial is, so the entries come from building
    // the tutorial and the Step that follows.
    engine::LogCapture log;
    game::GameTutorialManager* t = content::BuildTutorial(ui);
    Step(1);
    for (const auto& e : log.entries()) {
        // Searching from position 0 only makes this a prefix test; messages from other sources are
        // passed over.
        if (e.message.rfind("Tutorial catalogue", 0) != 0) continue;
        // A catalogue warning, such as one for an unknown member, fails here; plain log entries
        // must still pass the text check below.
        EXPECT_EQ(e.type, engine::LogType::Log) << e.message;
        // Only world targets may be missing (the warehouse is not in this world yet).
        EXPECT_NE(e.message.find("taskTarget names no scene object"), std::string::npos) << e.message;
    }
    // A dimmed step without a button to cut out would leave nothing to press.
    for (const auto& a : t->tutorialAreas)
        for (const auto& task : a.tutorialTasks)
            for (const auto& s : task.subTasks)
                if (s.displayUIOverlayScreen && !s.enableScreenTap && s.dynamicBtnId.empty()) {
                    // Only steps that show the overlay, can't be passed by a screen tap and name
                    // no dynamic button are held to this; the others have another way forward or
                    // no overlay.
                    EXPECT_NE(s.btnToBeCutOut.Get(), nullptr) << s.subTaskId;
                }
    // Names that do resolve point at HUD widgets.
    EXPECT_NE(t->tutorialAreas[0].tutorialTasks[4].subTasks[0].btnToBeCutOut.Get(), nullptr);
}

}  // namespace
