#pragma once
// The older linear step tutorial: one authored step at a time, its hints shown and its
// line of text on the HUD, the position kept in the preference store ("completeIndex").
#include <string>
#include <vector>

#include "engine/core/Behaviour.h"
#include "engine/core/GameObject.h"
#include "engine/core/Object.h"

namespace game {

struct TutorialTasks {
    engine::Ref<engine::GameObject> tutorialObjects;  // the step's world or HUD hints
    std::string taskText;
};

class TutorialManager : public engine::Behaviour {
public:
    static constexpr const char* kCompleteIndexKey = "completeIndex";
    static constexpr const char* kTutorialKey = "Tutorial";
    static constexpr const char* kFootStepKey = "toolFootStep";

    static inline TutorialManager* instance = nullptr;

    int instructionCounter = 0;
    std::vector<TutorialTasks> tutorial;
    std::vector<TutorialTasks> variantBTutorial;  // used when the delivery mode is not 0
    int firebaseQuarter = 0;

    void Awake() override;
    void Start() override;
    void OnDestroy() override;

    void StartTutorial();
    void OnCompleteTutorialTask(int _index);
    void InstructionPopActive();
    void FootStepsEnable();
    void TurnOffFootSteps();

private:
    std::vector<TutorialTasks>& Steps();
    void ShowLine(const std::string& text);
};

// A trigger marking where a linear step is done; it has no effect of its own.
class TutorialTriggerDetecter : public engine::Behaviour {
public:
    int tutorialIndex = 0;
    void OnTriggerEnter(engine::Collider& other) override;
};

}  // namespace game
