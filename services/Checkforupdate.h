#pragma once
// The update prompt of the menu scene: compares the application version with a required
// and a latest version (dot-separated whole numbers; settings update.requiredVersion and
// update.latestVersion unless authored) and opens the update panel, forced (no later
// button) below the required version, optional below the latest. It waits until both
// versions are set. Its button opens this game's store page (settings
// pages.storePageUrl). Lives with the menu scene.
#include <optional>
#include <string>
#include <string_view>

#include "engine/core/Behaviour.h"
#include "engine/core/Object.h"
#include "engine/core/Routine.h"

namespace engine {
class GameObject;
class Text;
}  // namespace engine

namespace game {

class Checkforupdate : public engine::Behaviour {
public:
    static constexpr std::string_view kRequiredVersionKey = "update.requiredVersion";
    static constexpr std::string_view kLatestVersionKey = "update.latestVersion";
    static constexpr std::string_view kPanelTextKey = "update.panelText";
    static constexpr std::string_view kStorePageKey = "pages.storePageUrl";
    static constexpr std::string_view kDefaultPanelText = "A new version of the game is available.";

    static inline Checkforupdate* instance = nullptr;

    std::string currentVersion;  // the application version, read in the first frame
    std::string requiredVersion;
    std::string latestVersion;
    std::string updatePanelTextString;
    engine::Ref<engine::GameObject> updateRequiredPanel;
    engine::Ref<engine::GameObject> laterButton;
    engine::Ref<engine::Text> updateText;
    std::string storePageUrl;

    void Awake() override;
    void Start() override;
    void OnDestroy() override;

    // -1, 0 or 1 as a is below, equal to or above b; missing parts count 0. Nothing
    // (with a logged error) when a part is not a whole number.
    static std::optional<int> CompareVersions(std::string_view a, std::string_view b);

    void OnUpdateClick();
    void hideOptionalUpdatePanel();

private:
    engine::Routine CheckForUpdate();
    void ShowPanel(bool forced);
    void HidePanel();
};

}  // namespace game
