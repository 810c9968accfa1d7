#pragma once
// The guided tutorial of the game scene: an authored catalogue of areas, tasks and
// sub-tasks named by string ids. Other parts of the game ask it whether a step is done
// (the gates) and tell it when the player did one (the reports); it keeps one current
// area, shows that area's current step through the guidance display, and saves its
// progress in the record "TutorialData".
#include <functional>
#include <string>
#include <string_view>
#include <vector>

#include "engine/core/Behaviour.h"
#include "engine/core/GameObject.h"
#include "engine/core/Object.h"
#include "engine/core/Routine.h"
#include "tutorial/TutorialRecords.h"

namespace engine {
class Image;
class RectTransform;
class Text;
class Transform;
}  // namespace engine

namespace game {

class GameTutorialManager : public engine::Behaviour {
public:
    using Action = std::function<void()>;

    static constexpr const char* kNavigationDelayRoutine = "NavgationDelay";
    static constexpr const char* kDelayedCutoutRoutine = "SetDelayedCutoutTarget";
    static constexpr double kDisplayDelaySeconds = 1.0;
    static constexpr int kBuildIndex = 2;

    // Display references (authored).
    engine::Ref<engine::Transform> handAnimDefaultParent;
    engine::Ref<engine::Image> tutorialOverlayPanel;
    engine::Ref<engine::GameObject> overlayTapPanel;
    engine::Ref<engine::Image> cutOutObject;
    engine::Ref<engine::GameObject> animHandObj;
    engine::Ref<engine::GameObject> overlayInstructionCntnr;
    engine::Ref<engine::Text> overlayInstructionTxt;
    engine::Ref<engine::Text> overlayInstructionTapPress;
    engine::Ref<engine::Transform> cutOutObjectParent;
    engine::Ref<engine::GameObject> targetPointer;
    engine::Ref<engine::GameObject> targetArrow;

    // The authored catalogue, in authored order.
    std::vector<AreaTutorials> tutorialAreas;

    static inline GameTutorialManager* instance = nullptr;

    int currentArea = -1;  // index into tutorialAreas; -1 none
    bool isDataInitialized = false;
    bool isTutorialComplete = false;
    engine::RoutineHandle navgationDelay;
    engine::RoutineHandle delayedCutout;
    bool cutoutResetRoutineActive = false;

    void Awake() override;
    void OnDestroy() override;

    AreaTutorials* CurrentArea();

    // Gates.
    bool IsAreaTutorialComplete(std::string_view _areaId) const;
    // An empty _subTaskId asks whether the whole task is done.
    bool IsAreaTutorialComplete(std::string_view _areaId, std::string_view _taskId, std::string_view _subTaskId) const;

    // Reports. An empty _areaId means the current area.
    void OnSubTaskComplete(std::string_view _taskId, std::string_view _subTaskId, std::string_view _areaId = {},
                           const Action& _action = {});
    void OnActionBtnPressed(std::string_view _actionId, const Action& _action = {});
    // An empty _taskId completes the whole area.
    void SetSubTaskToComplete(std::string_view _areaId, std::string_view _taskId, bool _checkForNextTask);
    void OnTutorialInstructionTapped();
    void OnTutorialInstructionRead(std::string_view _subTaskId);

    // Start-up and display.
    engine::Routine InitializeTutorial();
    void CheckToDisplayTutorial();
    // The saving action; nothing before the start-up has finished. False when the write failed.
    bool SaveTutorialData();

    // Operations for controls and scene events.
    void SetAreaTutorialToShow(std::string_view _areaId);
    void OnCompleteSpecifiTask(std::string_view _taskID);
    void MarkPreviousTasksComplete(std::string_view _areaId, std::string_view _taskId);
    void SetAreaTaskToIncomplete(std::string_view _areaId, std::string_view _taskId);
    void SetTutorialAreasToComplete(int _count);
    void MarkTrueEveryMethod();
    void CheckDependentTutorialsToShow() {}
    engine::Routine CheckPreviousProgress(int _progressStartIndex);

    // Guidance display.
    void DisplaySubTask(TutorialSubTask& _subTask);
    void SetCutOutImageToTarget(engine::RectTransform* _target);
    void SetHandAnimToTarget(engine::RectTransform* _target, const std::string& _animToPlay, bool _unchildAnim);
    void UpdateTargetPointer(engine::Transform* _target, bool _forceEnable);
    void UpdateHandPointTarget(engine::RectTransform* _target, const std::string& _animToPlay, bool _enableCutOut,
                               bool _forceEnable);
    void ArrowMesh(bool _status);
    // The hand's turn in degrees for a target pivot and an animation name.
    static float HandAngle(float pivotX, float pivotY, std::string_view _animToPlay);

private:
    AreaTutorials* FindArea(std::string_view id);
    const AreaTutorials* FindArea(std::string_view id) const;
    void DisplayCurrentAreaTutorialTask();
    void OnCompleteAreaTask();
    void HideGuidance(const TutorialSubTask& finished);
    static void HideSubTaskObjects(const TutorialSubTask& subTask);
    bool IsOnScreen(const AreaTutorials& area, std::string_view taskId, std::string_view subTaskId);
    void StartTutorialCompleteRoutine();
    void PlacePointer(engine::Transform* target, bool showMesh);
    void ResolveDynamicTargets(TutorialSubTask& _subTask);

    engine::Routine NavgationDelay(engine::Ref<engine::Transform> _target);
    engine::Routine SetDelayedCutoutTarget(engine::Ref<engine::RectTransform> _target);
    engine::Routine ResetCutOutObject();
};

}  // namespace game
