/*
 * Builds a HUD, a profile and a tutorial manager in the active scene, swaps in a small catalogue
 * and lets a test read and change the manager's progress. SetUp creates the objects, replaces the
 * catalogue and only then runs one Step. The lookups return references into the manager's own
 * catalogue, so a flag set through them is the flag the manager holds. Results are read back from
 * the quest card's text, the completion flags and the recorded analytics events.
 */
#pragma once
// The HUD with the tutorial's guidance objects, a profile, the analytics stand-in and a
// small catalogue built in code. Every sub-task puts its own id on the quest card, so
// the card tells which step is on screen.
#include <initializer_list>
#include <memory>
#include <string>
#include <vector>

#include "content/Hud.h"
#include "content/Tutorial.h"
#include "core/GameManager.h"
#include "core/PlayerDataManager.h"
#include "engine/core/GameObject.h"
#include "engine/core/Scene.h"
#include "engine/ui/Graphic.h"
#include "hud/UIController.h"
#include "support/EngineFixture.h"
#include "support/MenuFixture.h"
#include "support/TempDir.h"
#include "tutorial/GameTutorialManager.h"

namespace tutorialtest {

// The id doubles as the quest text, and the update flag goes with it so that Shown() can return
// the id. An empty action leaves the step without an action id.
inline game::TutorialSubTask Sub(const std::string& id, const std::string& action = "") {
    game::TutorialSubTask s;
    s.subTaskId = id;
    s.actionBtnId = action;
    s.questInstruction = id;
    s.updateQuestInstruction = true;
    return s;
}

inline game::TutorialTask Task(const std::string& id, std::vector<game::TutorialSubTask> subs) {
    game::TutorialTask t;
    t.taskId = id;
    t.subTasks = std::move(subs);
    return t;
}

inline game::AreaTutorials Area(const std::string& id, std::vector<game::TutorialTask> tasks) {
    game::AreaTutorials a;
    a.areadId = id;
    a.canShowAreaTutorial = true;
    a.tutorialTasks = std::move(tasks);
    return a;
}

// A: T1 [S1 S2 S3], T2 [S4 (action "Act_4"), S5 (action "Act_5")]; B: T3 [S6].
inline std::vector<game::AreaTutorials> SmallCatalogue() {
    return {Area("A", {Task("T1", {Sub("S1"), Sub("S2"), Sub("S3")}), Task("T2", {Sub("S4", "Act_4"), Sub("S5", "Act_5")})}),
            Area("B", {Task("T3", {Sub("S6")})})};
}

class TutorialTest : public test::EngineTest {
protected:
    void SetUp() override {
        EngineTest::SetUp();
        // Created before the managers are added and released after the base tear-down, so the
        // directory outlives the scene objects.
        data = std::make_unique<testsupport::TempDataDir>();
        analytics = engine::GameObject::Create("Analytics")->AddComponent<test::FakeAnalytics>();
        engine::GameObject::Create("GameManager")->AddComponent<game::GameManager>();
        profiles = engine::GameObject::Create("PlayerDataManager")->AddComponent<game::PlayerDataManager>();
        ui = content::BuildHud(engine::SceneManager::GetActiveScene());
        tutorial = content::BuildTutorial(ui);
        // Replaces the whole list before the first Step, so that Step already runs on A and B.
        tutorial->tutorialAreas = SmallCatalogue();
        Step(1);
    }
    void TearDown() override {
        EngineTest::TearDown();
        data.reset();
    }

public:
    // Takes the first match and throws on an unknown id, so a mistyped id fails the test. The
    // reference holds until tutorialAreas or its task lists are reassigned or resized.
    game::TutorialTask& TaskOf(const std::string& area, const std::string& task) {
        for (auto& a : tutorial->tutorialAreas)
            if (a.areadId == area)
                for (auto& t : a.tutorialTasks)
                    if (t.taskId == task) return t;
        throw std::runtime_error("no task " + area + "/" + task);
    }
    game::TutorialSubTask& SubOf(const std::string& area, const std::string& task, const std::string& sub) {
        for (auto& s : TaskOf(area, task).subTasks)
            if (s.subTaskId == sub) return s;
        throw std::runtime_error("no sub-task " + sub);
    }
    // Sets only the sub-task flags and makes no call to the manager; the task and area flags stay
    // as they were.
    void Complete(const std::string& area, const std::string& task, std::initializer_list<const char*> subs) {
        for (const char* s : subs) SubOf(area, task, s).subTaskComplete = true;
    }
    // The step on screen, by the quest card.
    std::string Shown() const {
        const engine::Text* t = ui->questInstructionTxt.Get();
        return t ? t->text() : "";
    }
    // Ids come in catalogue order, not in order of completion: S4 finished before S1 still gives
    // S1, S4.
    std::vector<std::string> Done() const {
        std::vector<std::string> out;
        for (const auto& a : tutorial->tutorialAreas)
            for (const auto& t : a.tutorialTasks)
                for (const auto& s : t.subTasks)
                    if (s.subTaskComplete) out.push_back(s.subTaskId);
        return out;
    }
    std::vector<std::string> TutorialEvents() const {
        std::vector<std::string> out;
        // The suffix has 6 characters, so "S1_Cmplt" (8) is compared from position 2. The size
        // test keeps the unsigned subtraction from wrapping and rejects a bare suffix.
        for (const auto& e : analytics->requested)
            if (e.size() > 6 && e.compare(e.size() - 6, 6, "_Cmplt") == 0) out.push_back(e);
        return out;
    }
    // Null counts as inactive, and so does an object whose parent is switched off.
    static bool Active(const engine::GameObject* go) { return go && go->activeInHierarchy(); }
    static bool Active(const engine::Component* c) { return c && c->gameObject().activeInHierarchy(); }

    std::unique_ptr<testsupport::TempDataDir> data;
    // Borrowed pointers, filled by SetUp and not deleted here; use them only between SetUp and
    // TearDown.
    test::FakeAnalytics* analytics = nullptr;
    game::PlayerDataManager* profiles = nullptr;
    game::UIController* ui = nullptr;
    game::GameTutorialManager* tutorial = nullptr;
};

}  // namespace tutorialtest
