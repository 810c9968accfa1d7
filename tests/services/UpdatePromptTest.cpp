// The update prompt: the version comparison and the panel it opens.
#include <gtest/gtest.h>

#include <optional>
#include <ostream>
#include <string>

#include "engine/core/Debug.h"
#include "engine/core/GameObject.h"
#include "engine/device/Intents.h"
#include "engine/storage/Application.h"
#include "engine/storage/Settings.h"
#include "engine/ui/Graphic.h"
#include "services/Checkforupdate.h"
#include "support/CaseName.h"
#include "support/EngineFixture.h"
#include "support/TempDir.h"

namespace {
using game::Checkforupdate;

// Checks how an installed version compares with a required and a latest one, and which panel
// follows. One table feeds string pairs straight to CompareVersions; a second hands a
// Checkforupdate component its panel objects and versions, then steps frames until its check has
// run. The other tests cover waiting for a missing version, reading versions and the store page
// from the settings, and opening that page. The component takes its version in its first frame, so
// a test that replaces it must step first.
struct CompareCase {
    const char* a;
    const char* b;
    // Order of a against b as 1, 0 or -1, with no value when a string is not a valid version.
    std::optional<int> result;
};
std::ostream& operator<<(std::ostream& os, const CompareCase& c) { return os << c.a << " vs " << c.b; }

class CompareVersionsTest : public ::testing::TestWithParam<CompareCase> {};

TEST_P(CompareVersionsTest, DotSeparatedWholeNumbersCompareByPosition) {
    const CompareCase& c = GetParam();
    engine::LogCapture log;
    EXPECT_EQ(Checkforupdate::CompareVersions(c.a, c.b), c.result);
    // An optional holding 0 still counts as true here, so equal versions expect no error; a
    // rejected pair must log exactly one.
    EXPECT_EQ(log.Count(engine::LogType::Error), c.result ? 0u : 1u);
}

// Missing trailing parts count as zero, so 1.2 equals 1.2.0 and 1 is below 1.0.0.1. Parts compare
// as numbers, which puts 1.10 above 1.9 and makes 007 equal 7. An empty part, a minus sign, a
// letter, a trailing space or a twenty-digit number gives no result.
INSTANTIATE_TEST_SUITE_P(Update, CompareVersionsTest,
                         ::testing::Values(CompareCase{"1.2", "1.2.0", 0}, CompareCase{"1.2.0", "1.2", 0},
                                           CompareCase{"1.10", "1.9", 1}, CompareCase{"1.9", "1.10", -1},
                                           CompareCase{"1", "1.0.0.1", -1}, CompareCase{"2", "1.99.99", 1},
                                           CompareCase{"0.1.0", "0.1", 0}, CompareCase{"1.3", "1.3", 0},
                                           CompareCase{"007.1", "7.1", 0},
                                           CompareCase{"99999999999999999999", "1", std::nullopt},
                                           CompareCase{"1.a", "1", std::nullopt},
                                           CompareCase{"1", "", std::nullopt},
                                           CompareCase{"1..2", "1", std::nullopt},
                                           CompareCase{"1.2.", "1", std::nullopt},
                                           CompareCase{"-1", "1", std::nullopt},
                                           CompareCase{"1.2 ", "1.2", std::nullopt}),
                         [](const auto& info) { return testsupport::CaseName(info.param.a, "vs", info.param.b); });

// Forced opens the panel with the later button hidden, Optional with the button shown.
enum class Panel { None, Forced, Optional };

struct PromptCase {
    const char* name;
    const char* current;
    const char* required;
    const char* latest;
    Panel panel;
};
std::ostream& operator<<(std::ostream& os, const PromptCase& c) { return os << c.name; }

// EngineTest already brings the gtest base, so the parameter comes through WithParamInterface;
// TestWithParam would add a second one.
class UpdatePromptTest : public test::EngineTest, public ::testing::WithParamInterface<PromptCase> {
protected:
    testsupport::TempDataDir data;
};

TEST_P(UpdatePromptTest, OpensTheForcedOrOptionalPanel) {
    const PromptCase& c = GetParam();
    auto* panel = engine::GameObject::Create("UpdatePanel");
    auto* later = engine::GameObject::Create("LaterButton", &panel->transform());
    auto* text = engine::GameObject::Create("UpdateText", &panel->transform())->AddComponent<engine::Text>();
    panel->SetActive(false);

    engine::LogCapture log;
    auto* u = engine::GameObject::Create("Checkforupdate")->AddComponent<Checkforupdate>();
    u->updateRequiredPanel = panel;
    u->laterButton = later;
    u->updateText = text;
    u->updatePanelTextString = "Please update";
    Step(2);  // the first frame reads the version; nothing configured yet, so it waits
    EXPECT_EQ(u->currentVersion, engine::Application::version());
    EXPECT_FALSE(panel->activeSelf());

    // Set after the first frame, which fills currentVersion from the application and would
    // overwrite the case's value.
    u->currentVersion = c.current;
    u->requiredVersion = c.required;
    u->latestVersion = c.latest;
    Step(2);
    EXPECT_EQ(panel->activeSelf(), c.panel != Panel::None);
    if (c.panel != Panel::None) {
        EXPECT_EQ(later->activeSelf(), c.panel == Panel::Optional);
        EXPECT_EQ(text->text(), "Please update");
    }
    // Both fragments are matched literally, so rewording the logged text means changing them here
    // too. When no panel opens, neither may appear.
    EXPECT_EQ(log.Contains("must update"), c.panel == Panel::Forced);
    EXPECT_EQ(log.Contains("not not  update"), c.panel == Panel::Optional);
}

// The required version decides first: 1.2 against 1.3 is forced even with 1.x as the latest. A
// required version of 1.x opens nothing, although 1.4 is below 1.5. Equal counts as up to date, so
// 1.5 against 1.5.0 opens nothing.
INSTANTIATE_TEST_SUITE_P(
    Update, UpdatePromptTest,
    ::testing::Values(PromptCase{"optional_between", "1.4", "1.3", "1.5", Panel::Optional},
                      PromptCase{"forced_below_required", "1.2.9", "1.3", "1.5", Panel::Forced},
                      PromptCase{"up_to_date", "1.5", "1.3", "1.5.0", Panel::None},
                      PromptCase{"ahead", "2.0", "1.3", "1.5", Panel::None},
                      PromptCase{"two_digit_part", "1.10", "1.9", "1.10", Panel::None},
                      PromptCase{"bad_part_shows_nothing", "1.4", "1.x", "1.5", Panel::None},
                      PromptCase{"bad_latest_after_forced", "1.2", "1.3", "1.x", Panel::Forced},
                      PromptCase{"bad_current", "1.4b", "1.3", "1.5", Panel::None},
                      // The check waits until both versions are set.
                      PromptCase{"waits_for_latest", "1.2", "1.3", "", Panel::None},
                      PromptCase{"waits_for_required", "1.4", "", "1.5", Panel::None}),
    [](const ::testing::TestParamInfo<PromptCase>& info) { return std::string(info.param.name); });

class UpdatePromptWaitTest : public test::EngineTest {
protected:
    testsupport::TempDataDir data;
};

// Being below 1.3 would already call for the forced panel, yet it stays shut for ten frames until
// latestVersion is set. laterButton and updateText are left unassigned, and the panel must still
// open.
TEST_F(UpdatePromptWaitTest, ABelowRequiredVersionWaitsForTheLatestOneToo) {
    auto* panel = engine::GameObject::Create("UpdatePanel");
    panel->SetActive(false);
    auto* u = engine::GameObject::Create("Checkforupdate")->AddComponent<Checkforupdate>();
    u->updateRequiredPanel = panel;
    Step(1);
    u->currentVersion = "1.2";
    u->requiredVersion = "1.3";
    Step(10);
    EXPECT_FALSE(panel->activeSelf()) << "no latest version yet";
    u->latestVersion = "1.5";
    Step(2);
    EXPECT_TRUE(panel->activeSelf());
}

class UpdateSettingsTest : public test::EngineTest {
protected:
    testsupport::TempDataDir data;
};

TEST_F(UpdateSettingsTest, VersionsAndStorePageComeFromTheSettings) {
    // Written before the component is created, so the values are in place when its first frame
    // runs.
    engine::Settings& s = engine::Settings::Current();
    s.SetString(Checkforupdate::kRequiredVersionKey, "99.0");
    s.SetString(Checkforupdate::kLatestVersionKey, "99.1");
    s.SetString(Checkforupdate::kStorePageKey, "https://store.example/sortline");
    auto* panel = engine::GameObject::Create("UpdatePanel");
    panel->SetActive(false);
    auto* u = engine::GameObject::Create("Checkforupdate")->AddComponent<Checkforupdate>();
    u->updateRequiredPanel = panel;
    Step(2);
    EXPECT_TRUE(panel->activeSelf()) << "version " << u->currentVersion << " is below 99.0";
    EXPECT_EQ(u->updatePanelTextString, Checkforupdate::kDefaultPanelText);

    // Drops earlier requests, so the count of one below belongs to this click.
    engine::OpenRequests::Clear();
    u->OnUpdateClick();
    const auto opened = engine::OpenRequests::All();
    ASSERT_EQ(opened.size(), 1u);
    EXPECT_EQ(opened[0].target, "https://store.example/sortline");
    u->hideOptionalUpdatePanel();
    EXPECT_FALSE(panel->activeSelf());
}

// No store page is set here: the click must open nothing and leave a warning that names the
// setting.
TEST_F(UpdateSettingsTest, UpdateButtonWithoutStorePageOpensNothing) {
    engine::LogCapture log;
    auto* u = engine::GameObject::Create("Checkforupdate")->AddComponent<Checkforupdate>();
    Step(1);
    engine::OpenRequests::Clear();
    u->OnUpdateClick();
    EXPECT_TRUE(engine::OpenRequests::All().empty());
    EXPECT_TRUE(log.Contains(engine::LogType::Warning, "pages.storePageUrl"));
}

}  // namespace
