#pragma once
// The laptop's upgrade section: two categories built at game start, "Motel" with "Rooms"
// and "Gas Station" with "Filling Machines". Their grids stay empty: nothing is upgraded,
// priced or saved; the section selects pages and restyles rows.
#include <string>
#include <vector>

#include "engine/core/Behaviour.h"
#include "engine/core/Object.h"
#include "engine/core/Prefab.h"
#include "engine/core/Routine.h"
#include "engine/math/Color.h"
#include "engine/media/AudioClip.h"
#include "hud/UIController.h"

namespace engine {
class Transform;
}

namespace game {

class UpgradesUIManager : public engine::Behaviour {
public:
    engine::Ref<engine::Transform> upgradeCatBtnsCntnr;
    engine::Ref<engine::Transform> upgradePanelCntnr;
    engine::Prefab upgrdCatBtnRef;
    engine::Prefab upgrdCatPnlRef;
    engine::Prefab upgrdSubCatBtnRef;
    engine::Prefab upgrdSubCatPnlRef;
    engine::Prefab upgrdBtnRef;  // an upgrade row; nothing makes one
    std::vector<std::string> upgrdCatBtnImgs;
    std::vector<engine::Color> upgrdCatBtnTxts;
    std::vector<std::string> upgrdSubCatBtnImgs;
    std::vector<engine::Color> upgrdSubCatBtnTxts;
    std::vector<std::string> upgrdBtnImgs;
    std::vector<engine::Color> upgrdBtnTxtClrs;
    engine::AudioClipPtr uiButtonSound;

    static UpgradesUIManager* instance;

    std::vector<CategoryPanel> upgradeCategories;
    int currentUpgrdCat = -1;
    int currentSubCat = -1;

    void Awake() override;
    void OnDestroy() override;

    engine::Routine InitializeUpgradePanels();
    void OnUpgradeCatBtnPressed(int _upgrdIndex);
    void OnUpgradeSubCatBtnPressed(int _subUpgrdIndex);
    void UpdateLockStatus();
    void OnUpgradeBtnPressed(int _index);
    static engine::Routine UpdateItemsScrollerPanel(engine::Ref<engine::GameObject> _scrollPanel);

private:
    engine::Routine BuildCategory(std::string label, std::string pageName, std::string subLabel);
    // The selected sub-category's buttons and page, or null.
    const StorePanelReference* SelectedSub() const;
    void StyleRow(engine::GameObject* row, const std::string& label);
};

}  // namespace game
