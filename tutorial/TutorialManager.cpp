#include "tutorial/TutorialManager.h"

#include "core/GameManager.h"
#include "core/ServiceSeams.h"
#include "engine/core/Engine.h"
#include "engine/media/Animator.h"
#include "engine/physics/Collider.h"
#include "engine/storage/PlayerPrefs.h"
#include "hud/UIController.h"

namespace game {
namespace {

void ShowTutorialPart(const engine::Ref<engine::GameObject>& go, bool visible) {
    if (engine::GameObject* g = go.Get()) g->SetActive(visible);
}

void Send(const std::string& name, const std::string& param, int value) {
    if (GameManager* gm = GameManager::instance)
        gm->CallFireBase(name, param, value);
    else
        LogSkipped("GameManager", "CallFireBase", name);
}

}  // namespace

void TutorialManager::Awake() {
    if (instance && instance != this) {
        engine::Destroy(&gameObject());
        return;
    }
    instance = this;
}

void TutorialManager::OnDestroy() {
    if (instance == this) instance = nullptr;
}

std::vector<TutorialTasks>& TutorialManager::Steps() {
    const int mode = GameManager::instance ? GameManager::instance->selectedDeliveryMode : 0;
    return mode != 0 ? variantBTutorial : tutorial;
}

void TutorialManager::ShowLine(const std::string& text) {
    if (UIController* ui = UIController::instance)
        ui->UpdateTutorialPanel(text);
    else
        LogSkipped("UIController", "UpdateTutorialPanel", text);
}

void TutorialManager::Start() {
    if (instance != this) return;
    if (engine::PlayerPrefs::GetInt(kCompleteIndexKey, 0) < static_cast<int>(Steps().size()))
        StartTutorial();
    else
        ShowLine("");
}

void TutorialManager::StartTutorial() {
    std::vector<TutorialTasks>& steps = Steps();
    // A damaged store value must not point before the first step.
    const int saved = engine::PlayerPrefs::GetInt(kCompleteIndexKey, 0);
    instructionCounter = saved < 0 ? 0 : saved;
    if (instructionCounter >= static_cast<int>(steps.size())) return;
    const TutorialTasks& step = steps[static_cast<size_t>(instructionCounter)];
    ShowTutorialPart(step.tutorialObjects, true);
    ShowLine(step.taskText);
}

void TutorialManager::OnCompleteTutorialTask(int _index) {
    std::vector<TutorialTasks>& steps = Steps();
    const int count = static_cast<int>(steps.size());
    if (_index != instructionCounter || _index < 0 || _index >= count) return;
    ShowTutorialPart(steps[static_cast<size_t>(_index)].tutorialObjects, false);
    ++instructionCounter;
    engine::PlayerPrefs::SetInt(kCompleteIndexKey, instructionCounter);
    Send("TutInsPress_" + std::to_string(instructionCounter), "tutorial", _index);
    const int quarter = static_cast<int>(static_cast<double>(instructionCounter) / count * 100.0 / 25.0);
    if (quarter > firebaseQuarter) {
        Send("TutWatch_" + std::to_string(quarter * 25), "percent", quarter);
        firebaseQuarter = quarter;
    }
    if (instructionCounter >= count) {
        ShowLine("");  // finished
        return;
    }
    const TutorialTasks& next = steps[static_cast<size_t>(instructionCounter)];
    ShowTutorialPart(next.tutorialObjects, true);
    ShowLine(next.taskText);
    if (engine::GameObject* hints = next.tutorialObjects.Get())
        if (auto* anim = hints->GetComponent<engine::Animator>()) {
            anim->SetEnabled(true);
            ShowLine(next.taskText);
        }
}

void TutorialManager::InstructionPopActive() {
    if (engine::PlayerPrefs::GetInt(kTutorialKey, 0) != 0) return;
    std::vector<TutorialTasks>& steps = Steps();
    if (instructionCounter >= 0 && instructionCounter < static_cast<int>(steps.size()))
        ShowTutorialPart(steps[static_cast<size_t>(instructionCounter)].tutorialObjects, false);
}

void TutorialManager::FootStepsEnable() { (void)engine::PlayerPrefs::GetInt(kFootStepKey, 0); }

void TutorialManager::TurnOffFootSteps() {
    if (engine::PlayerPrefs::GetInt(kFootStepKey, 0) != 1) engine::PlayerPrefs::SetInt(kFootStepKey, 1);
}

void TutorialTriggerDetecter::OnTriggerEnter(engine::Collider& other) {
    // Only recognises the player; the step is completed elsewhere.
    (void)other.gameObject().CompareTag("Player");
}

}  // namespace game
