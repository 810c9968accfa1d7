#pragma once
// The laptop's management section: its tabs, each opening a page.
#include <string>
#include <vector>

#include "engine/core/Behaviour.h"
#include "engine/core/Object.h"
#include "engine/core/Routine.h"
#include "engine/math/Color.h"
#include "engine/media/AudioClip.h"

namespace engine {
class GameObject;
class Image;
class Text;
}  // namespace engine

namespace game {

class ManagementTabUI;

struct ManagementTabs {
    std::string tabName;
    engine::Ref<engine::GameObject> tabPanel;
    engine::Ref<engine::Image> tabBtn;
    engine::Ref<ManagementTabUI> tabUI;
    engine::Ref<engine::Text> tabNameText;
    std::vector<engine::Color> tabNameColors;  // [0] normal, [1] selected
    std::vector<std::string> tabSprites;       // [0] normal, [1] selected

    void ResetTab();
    void SelectTab();
};

class ManagementTabUIManager : public engine::Behaviour {
public:
    static inline ManagementTabUIManager* instance = nullptr;

    std::vector<ManagementTabs> managementTabs;
    engine::AudioClipPtr btnSound;
    int currentSelectedTab = -1;

    // The section lives in the laptop panel, closed at start, where Awake waits for the
    // first opening: the instance is taken when the component is made.
    ManagementTabUIManager();
    ~ManagementTabUIManager() override;
    void Awake() override;
    void OnDestroy() override;

    // Builds every page, a frame's pause after every third.
    engine::Routine InitializeManagementTabs();
    void OnPressManagementTab(int _id);
    void SelectManagementTab(int _id);
    // Refreshes the selected page's lock marks (after a level-up).
    void OnLeveUpgrade();
};

}  // namespace game
