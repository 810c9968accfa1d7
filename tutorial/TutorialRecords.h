#pragma once
// The guided tutorial's catalogue records (areas, tasks, sub-tasks; authored, loaded from
// content) and its save record "TutorialData".
#include <cstdint>
#include <string>
#include <string_view>
#include <tuple>
#include <vector>

#include "engine/core/GameObject.h"
#include "engine/core/Object.h"
#include "engine/core/Transform.h"
#include "engine/storage/nrbf/Serialize.h"

namespace game {

struct TutorialSubTask {
    std::string subTaskId;
    std::string actionBtnId;  // the action that completes this step; empty when none
    std::string taskInstruction;
    std::string questHeading = "Tutorial";
    std::string questInstruction;
    std::string overlayTapInstruction = "Tap To Continue";
    bool subTaskComplete = false;
    bool displayNavigationToTarget = false;
    bool displayUIOverlayScreen = false;
    bool enableScreenTap = false;
    bool fadeOverlayScreen = false;
    bool displayOverlayInstruction = false;
    bool updateQuestInstruction = false;
    bool displayQuestOnTop = true;
    bool displayHandAnim = false;
    bool isTapPressedAnim = false;
    bool unchildhandAnim = false;
    bool delayCutOut = false;
    bool delayNavigate = false;
    std::string dynamicBtnId;
    std::string dynamicItemId;
    std::string dynamicParcelId;
    engine::Ref<engine::Transform> taskTarget;
    engine::Ref<engine::GameObject> btnToBeCutOut;
    engine::Ref<engine::GameObject> subTaskUIObject;
    engine::Ref<engine::GameObject> subTaskObject;
};

struct TutorialTask {
    std::string taskId;
    std::string taskHeading;  // authored; nothing reads it
    bool taskComplete = false;
    std::vector<TutorialSubTask> subTasks;
};

struct AreaTutorials {
    std::string areadId;
    std::string tutorialHeading;  // authored; nothing reads it
    bool areaTutorialComplete = false;
    bool canShowAreaTutorial = false;
    bool isActionDependentTutorial = false;
    std::vector<TutorialTask> tutorialTasks;
};

// One catalogue area as saved, by position.
struct TutorialSavableArea {
    std::string areaId;  // reading matches entries to catalogue areas by it
    bool isTutorialCompleted = false;
    bool canShowAreaTutorial = false;
    std::vector<std::string> taskIds;  // the complete tasks, in catalogue order

    TutorialSavableArea() = default;
    explicit TutorialSavableArea(std::string _areaId) : areaId(std::move(_areaId)) {}

    static constexpr std::string_view kNrbfClassName = "TutorialSavableArea";
    static constexpr auto NrbfFields() {
        using engine::nrbf::Field;
        using A = TutorialSavableArea;
        return std::tuple{Field("areaId", &A::areaId), Field("isTutorialCompleted", &A::isTutorialCompleted),
                          Field("canShowAreaTutorial", &A::canShowAreaTutorial), Field("taskIds", &A::taskIds)};
    }
};

struct TutorialSavable {
    std::int32_t tutorialBuildIndex = 2;  // never read back
    std::vector<TutorialSavableArea> areas;

    static constexpr const char* kRecordName = "TutorialData";
    static constexpr std::string_view kNrbfClassName = "TutorialSavable";
    static constexpr auto NrbfFields() {
        using engine::nrbf::Field;
        return std::tuple{Field("tutorialBuildIndex", &TutorialSavable::tutorialBuildIndex),
                          Field("areas", &TutorialSavable::areas)};
    }
};

}  // namespace game
