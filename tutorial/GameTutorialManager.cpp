#include "tutorial/GameTutorialManager.h"

#include "core/GameController.h"
#include "core/GameManager.h"
#include "core/PlayerDataManager.h"
#include "core/SerializationManager.h"
#include "core/ServiceSeams.h"
#include "engine/core/Debug.h"
#include "engine/core/Engine.h"
#include "engine/core/Transform.h"
#include "engine/ui/Graphic.h"
#include "hud/UIController.h"

namespace game {
namespace {

// The first task not yet complete and, in it, the first open sub-task (none when that
// task's sub-tasks are all done).
struct Step {
    TutorialTask* task = nullptr;
    TutorialSubTask* subTask = nullptr;
};
Step CurrentStep(AreaTutorials& area) {
    for (TutorialTask& task : area.tutorialTasks) {
        if (task.taskComplete) continue;
        for (TutorialSubTask& sub : task.subTasks)
            if (!sub.subTaskComplete) return {&task, &sub};
        return {&task, nullptr};
    }
    return {};
}

TutorialTask* FindTask(AreaTutorials& area, std::string_view id) {
    for (TutorialTask& task : area.tutorialTasks)
        if (task.taskId == id) return &task;
    return nullptr;
}

void SendTaskEvent(const AreaTutorials& area, const TutorialTask& task) {
    const std::string name = area.areadId + "_" + task.taskId + "_Cmplt";
    if (GameManager* gm = GameManager::instance)
        gm->CallFireBase(name, "", 1);
    else
        LogSkipped("GameManager", "CallFireBase", name);
}

void Hide(engine::Component* c) {
    if (c) c->gameObject().SetActive(false);
}
void ShowGuidePart(const engine::Ref<engine::GameObject>& go, bool visible) {
    if (engine::GameObject* g = go.Get()) g->SetActive(visible);
}

constexpr std::string_view kAutoSubTasks[] = {"R1_TaskBar_S0", "R1_TaskBar_S1"};

}  // namespace

void GameTutorialManager::Awake() { instance = this; }

void GameTutorialManager::OnDestroy() {
    if (instance == this) instance = nullptr;
}

AreaTutorials* GameTutorialManager::CurrentArea() {
    if (currentArea < 0 || currentArea >= static_cast<int>(tutorialAreas.size())) return nullptr;
    return &tutorialAreas[static_cast<size_t>(currentArea)];
}

AreaTutorials* GameTutorialManager::FindArea(std::string_view id) {
    for (AreaTutorials& area : tutorialAreas)
        if (area.areadId == id) return &area;
    return nullptr;
}

const AreaTutorials* GameTutorialManager::FindArea(std::string_view id) const {
    return const_cast<GameTutorialManager*>(this)->FindArea(id);
}

// ---- gates ----------------------------------------------------------------------

bool GameTutorialManager::IsAreaTutorialComplete(std::string_view _areaId) const {
    if (isTutorialComplete) return true;
    const AreaTutorials* area = FindArea(_areaId);
    return area && area->areaTutorialComplete;
}

bool GameTutorialManager::IsAreaTutorialComplete(std::string_view _areaId, std::string_view _taskId,
                                                 std::string_view _subTaskId) const {
    if (isTutorialComplete) return true;
    for (const AreaTutorials& area : tutorialAreas) {
        if (area.areadId != _areaId) continue;
        if (area.areaTutorialComplete) return true;
        for (const TutorialTask& task : area.tutorialTasks) {
            if (task.taskId != _taskId) continue;
            if (task.taskComplete) return true;
            if (_subTaskId.empty()) return false;
            for (const TutorialSubTask& sub : task.subTasks)
                if (sub.subTaskId == _subTaskId) return sub.subTaskComplete;
            return false;
        }
        // An area of that id without the task: the search goes on.
    }
    return false;
}

// ---- choosing and showing the current step ------------------------------------

void GameTutorialManager::CheckToDisplayTutorial() {
    if (isTutorialComplete) return;
    currentArea = -1;
    bool hiddenAreaLeft = false;
    for (size_t i = 0; i < tutorialAreas.size(); ++i) {
        const AreaTutorials& area = tutorialAreas[i];
        if (area.areaTutorialComplete) continue;
        if (area.canShowAreaTutorial) {
            currentArea = static_cast<int>(i);
            break;
        }
        hiddenAreaLeft = true;
    }
    if (CurrentArea()) {
        DisplayCurrentAreaTutorialTask();
        return;
    }
    if (!hiddenAreaLeft) isTutorialComplete = true;
    StartTutorialCompleteRoutine();
}

void GameTutorialManager::StartTutorialCompleteRoutine() {
    if (GameController* gc = GameController::instance)
        StartCoroutine(gc->OnTutorialComplete());
    else
        LogSkipped("GameController", "OnTutorialComplete");
}

void GameTutorialManager::DisplayCurrentAreaTutorialTask() {
    AreaTutorials* area = CurrentArea();
    if (!area) return;
    for (TutorialTask& task : area->tutorialTasks) {
        if (task.taskComplete) continue;
        for (TutorialSubTask& sub : task.subTasks) {
            for (std::string_view autoId : kAutoSubTasks)
                if (sub.subTaskId == autoId) sub.subTaskComplete = true;
            if (!sub.subTaskComplete) {
                DisplaySubTask(sub);
                return;
            }
        }
    }
    area->areaTutorialComplete = true;
    CheckToDisplayTutorial();
}

void GameTutorialManager::OnCompleteAreaTask() {
    AreaTutorials* area = CurrentArea();
    if (!area) return;
    for (TutorialTask& task : area->tutorialTasks) {
        if (task.taskComplete) continue;
        for (TutorialSubTask& sub : task.subTasks)
            if (!sub.subTaskComplete) {
                DisplaySubTask(sub);
                return;
            }
        task.taskComplete = true;
    }
    area->areaTutorialComplete = true;
    CheckToDisplayTutorial();
}

void GameTutorialManager::HideGuidance(const TutorialSubTask& finished) {
    Hide(cutOutObject.Get());
    ShowGuidePart(animHandObj, false);
    Hide(tutorialOverlayPanel.Get());
    ShowGuidePart(overlayInstructionCntnr, false);
    ShowGuidePart(overlayTapPanel, false);
    if (finished.updateQuestInstruction) {
        if (UIController* ui = UIController::instance)
            ui->RemoveQuestInstruction();
        else
            LogSkipped("UIController", "RemoveQuestInstruction");
    }
    ShowGuidePart(targetPointer, false);
}

void GameTutorialManager::HideSubTaskObjects(const TutorialSubTask& subTask) {
    ShowGuidePart(subTask.subTaskUIObject, false);
    ShowGuidePart(subTask.subTaskObject, false);
}

// ---- reports --------------------------------------------------------------------

bool GameTutorialManager::IsOnScreen(const AreaTutorials& area, std::string_view taskId, std::string_view subTaskId) {
    AreaTutorials* current = CurrentArea();
    if (!current || current->areadId.empty() || current->areadId != area.areadId) return false;
    for (const TutorialTask& task : current->tutorialTasks) {
        if (task.taskComplete) continue;
        if (task.taskId != taskId) return false;
        for (const TutorialSubTask& sub : task.subTasks)
            if (!sub.subTaskComplete) return sub.subTaskId == subTaskId;
        return false;
    }
    return false;
}

void GameTutorialManager::OnSubTaskComplete(std::string_view _taskId, std::string_view _subTaskId,
                                            std::string_view _areaId, const Action& _action) {
    engine::Debug::Log("Taskid : " + std::string(_taskId) + " _subTaskId : " + std::string(_subTaskId) +
                       " _areaId : " + std::string(_areaId));
    AreaTutorials* area = nullptr;
    if (!_areaId.empty()) {
        area = FindArea(_areaId);
        if (!area || area->areaTutorialComplete) return;
    } else {
        area = CurrentArea();
        if (!area) return;
    }
    const bool onScreen = IsOnScreen(*area, _taskId, _subTaskId);
    TutorialTask* task = FindTask(*area, _taskId);
    if (!task || task->taskComplete) return;

    bool marked = false;
    TutorialSubTask* next = nullptr;
    for (TutorialSubTask& sub : task->subTasks) {
        if (!marked && sub.subTaskId == _subTaskId) {
            if (sub.subTaskComplete) return;  // already done: no follow-up either
            sub.subTaskComplete = true;
            marked = true;
            if (onScreen) {
                HideGuidance(sub);
                HideSubTaskObjects(sub);
                if (sub.delayCutOut) StopCoroutine(delayedCutout);
            }
        } else if (!sub.subTaskComplete && !next) {
            next = &sub;
        }
        if (marked && next) {
            if (onScreen) DisplaySubTask(*next);
            if (_action) _action();
            return;
        }
    }
    if (!marked) return;
    task->taskComplete = true;
    if (onScreen) {
        SendTaskEvent(*area, *task);
        OnCompleteAreaTask();
    }
    if (_action) _action();
}

void GameTutorialManager::OnActionBtnPressed(std::string_view _actionId, const Action& _action) {
    if (_actionId.empty() || isTutorialComplete) return;
    AreaTutorials* area = CurrentArea();
    if (!area || area->tutorialTasks.empty()) return;
    const Step step = CurrentStep(*area);
    if (!step.subTask || step.subTask->actionBtnId != _actionId) return;
    // Copies: the report may move the display on.
    const std::string taskId = step.task->taskId, subTaskId = step.subTask->subTaskId, areaId = area->areadId;
    OnSubTaskComplete(taskId, subTaskId, areaId, _action);
}

void GameTutorialManager::OnTutorialInstructionTapped() {
    AreaTutorials* area = CurrentArea();
    if (!area) return;
    const Step step = CurrentStep(*area);
    if (!step.subTask || !step.subTask->enableScreenTap) return;
    const std::string taskId = step.task->taskId, subTaskId = step.subTask->subTaskId;
    OnSubTaskComplete(taskId, subTaskId);
}

void GameTutorialManager::OnTutorialInstructionRead(std::string_view _subTaskId) {
    OnSubTaskComplete("Info_Task", _subTaskId);
}

void GameTutorialManager::SetSubTaskToComplete(std::string_view _areaId, std::string_view _taskId,
                                               bool _checkForNextTask) {
    AreaTutorials* area = FindArea(_areaId);
    if (!area || area->areaTutorialComplete) return;
    if (_taskId.empty()) {
        area->areaTutorialComplete = true;
        for (TutorialTask& task : area->tutorialTasks) task.taskComplete = true;
        return;
    }
    const AreaTutorials* current = CurrentArea();
    const bool isCurrent = current && current->areadId == area->areadId;
    bool earlierAllComplete = true;
    for (TutorialTask& task : area->tutorialTasks) {
        if (task.taskId != _taskId) {
            if (!task.taskComplete) earlierAllComplete = false;
            continue;
        }
        if (task.taskComplete) return;
        for (TutorialSubTask& sub : task.subTasks) {
            if (isCurrent && earlierAllComplete && area->canShowAreaTutorial && !sub.subTaskComplete)
                HideGuidance(sub);
            sub.subTaskComplete = true;
            HideSubTaskObjects(sub);
        }
        task.taskComplete = true;
        SendTaskEvent(*area, task);
        if (_checkForNextTask && isCurrent) OnCompleteAreaTask();
        return;
    }
}

// ---- operations for controls and scene events -----------------------------------

void GameTutorialManager::SetAreaTutorialToShow(std::string_view _areaId) {
    if (isTutorialComplete) return;
    if (_areaId != "Room_Cleaning" &&
        (!IsAreaTutorialComplete("Room_Cleaning") || (_areaId != "SuperStore" && !IsAreaTutorialComplete("SuperStore"))))
        return;
    for (AreaTutorials& area : tutorialAreas) {
        if (area.areadId != _areaId) continue;
        area.canShowAreaTutorial = true;
        if (area.areaTutorialComplete) return;
        const AreaTutorials* current = CurrentArea();
        if (!current || current->areadId.empty()) CheckToDisplayTutorial();
        return;
    }
}

void GameTutorialManager::OnCompleteSpecifiTask(std::string_view _taskID) {
    AreaTutorials* area = CurrentArea();
    if (!area) return;
    for (TutorialTask& task : area->tutorialTasks) {
        if (task.taskId != _taskID) continue;
        for (TutorialSubTask& sub : task.subTasks) sub.subTaskComplete = true;
        task.taskComplete = true;
    }
    CheckToDisplayTutorial();
}

void GameTutorialManager::MarkPreviousTasksComplete(std::string_view _areaId, std::string_view _taskId) {
    AreaTutorials* area = FindArea(_areaId);
    if (!area || area->areaTutorialComplete) return;
    for (TutorialTask& task : area->tutorialTasks) {
        task.taskComplete = true;
        if (task.taskId == _taskId) break;
    }
    if (area == CurrentArea()) OnCompleteAreaTask();
}

void GameTutorialManager::SetAreaTaskToIncomplete(std::string_view _areaId, std::string_view _taskId) {
    AreaTutorials* area = FindArea(_areaId);
    if (!area || area->areaTutorialComplete) return;
    if (TutorialTask* task = FindTask(*area, _taskId)) task->taskComplete = false;
}

void GameTutorialManager::SetTutorialAreasToComplete(int _count) {
    for (int i = 0; i < _count && i < static_cast<int>(tutorialAreas.size()); ++i)
        tutorialAreas[static_cast<size_t>(i)].areaTutorialComplete = true;
}

void GameTutorialManager::MarkTrueEveryMethod() {
    for (AreaTutorials& area : tutorialAreas) {
        if (area.areaTutorialComplete) continue;
        area.areaTutorialComplete = true;
        SaveTutorialData();
    }
}

engine::Routine GameTutorialManager::CheckPreviousProgress(int _progressStartIndex) {
    // Compares and keeps nothing: an older build looked for its last area here.
    for (int i = static_cast<int>(tutorialAreas.size()) - 1; i > _progressStartIndex; --i)
        if (tutorialAreas[static_cast<size_t>(i)].areadId == "Cafe") break;
    co_return;
}

// ---- start-up and saving ----------------------------------------------------------

namespace {

// The saved entry of each catalogue area, found by its area id (the k-th area with an id
// takes the k-th entry with it), so a catalogue whose areas moved keeps their progress.
// An entry without an id stands at its own position. Areas without an entry get none.
std::vector<const TutorialSavableArea*> MatchSavedAreas(const std::vector<AreaTutorials>& areas,
                                                        const std::vector<TutorialSavableArea>& saved) {
    std::vector<const TutorialSavableArea*> out(areas.size(), nullptr);
    std::vector<bool> used(saved.size(), false);
    for (size_t i = 0; i < areas.size(); ++i) {
        for (size_t j = 0; j < saved.size(); ++j) {
            if (used[j] || saved[j].areaId.empty() || saved[j].areaId != areas[i].areadId) continue;
            out[i] = &saved[j];
            used[j] = true;
            break;
        }
        if (!out[i] && i < saved.size() && !used[i] && saved[i].areaId.empty()) {
            out[i] = &saved[i];
            used[i] = true;
        }
    }
    return out;
}

}  // namespace

engine::Routine GameTutorialManager::InitializeTutorial() {
    Hide(tutorialOverlayPanel.Get());
    Hide(cutOutObject.Get());
    ShowGuidePart(overlayInstructionCntnr, false);
    ShowGuidePart(targetPointer, false);
    ShowGuidePart(animHandObj, false);
    ShowGuidePart(overlayTapPanel, false);
    if (engine::Transform* home = cutOutObjectParent.Get()) home->gameObject().SetActive(true);

    if (GameController* gc = GameController::instance) {
        engine::Ref<GameTutorialManager> self(this);
        gc->AddSavingAction([self] {
            GameTutorialManager* m = self.Get();
            return m ? m->SaveTutorialData() : true;
        });
    } else {
        LogSkipped("GameController", "AddSavingAction", TutorialSavable::kRecordName);
    }
    auto record = SerializationManager::LoadFile<TutorialSavable>(TutorialSavable::kRecordName);

    if (record) {
        const std::vector<const TutorialSavableArea*> matched = MatchSavedAreas(tutorialAreas, record->areas);
        for (size_t i = 0; i < tutorialAreas.size(); ++i) {
            AreaTutorials& area = tutorialAreas[i];
            if (const TutorialSavableArea* entry = matched[i]) {
                const TutorialSavableArea& saved = *entry;
                area.areaTutorialComplete = saved.isTutorialCompleted;
                area.canShowAreaTutorial = area.isActionDependentTutorial ? saved.canShowAreaTutorial : true;
                for (const std::string& id : saved.taskIds)
                    if (TutorialTask* task = FindTask(area, id)) task->taskComplete = true;
            } else {
                area.canShowAreaTutorial = !area.isActionDependentTutorial;
            }
            if (i % 2 == 1) co_await engine::NextFrame();
        }
        co_await engine::NextFrame();
    } else {
        co_await engine::NextFrame();
        for (AreaTutorials& area : tutorialAreas) area.canShowAreaTutorial = !area.isActionDependentTutorial;
        if (const PlayerData* p = PlayerDataManager::Profile()) {
            // A profile that has been played before but has no record skips the tutorial.
            if (p->playerXP > 0 || p->playerCash <= 6999) {
                isTutorialComplete = true;
                MarkTrueEveryMethod();
            }
        } else {
            LogSkipped("PlayerDataManager", "playerData", "the tutorial is kept");
        }
        co_await engine::NextFrame();
    }
    isDataInitialized = true;
    if (GameController* gc = GameController::instance) gc->gameData.tutorialBuild = kBuildIndex;
}

bool GameTutorialManager::SaveTutorialData() {
    if (!isDataInitialized) return true;
    TutorialSavable record;
    record.tutorialBuildIndex = kBuildIndex;
    for (const AreaTutorials& area : tutorialAreas) {
        TutorialSavableArea saved(area.areadId);
        saved.isTutorialCompleted = area.areaTutorialComplete;
        saved.canShowAreaTutorial = area.canShowAreaTutorial || !area.isActionDependentTutorial;
        for (const TutorialTask& task : area.tutorialTasks)
            if (task.taskComplete) saved.taskIds.push_back(task.taskId);
        record.areas.push_back(std::move(saved));
    }
    return SerializationManager::Save(record, TutorialSavable::kRecordName);
}

}  // namespace game
