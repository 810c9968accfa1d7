#include "services/Checkforupdate.h"

#include <charconv>
#include <cstdint>
#include <vector>

#include "engine/core/Debug.h"
#include "engine/core/GameObject.h"
#include "engine/storage/Application.h"
#include "engine/storage/Settings.h"
#include "engine/text/Utf8.h"
#include "engine/ui/Graphic.h"

namespace game {

using engine::Debug;

namespace {

// The parts of a version; nothing when one is not a whole number.
std::optional<std::vector<std::uint64_t>> Parts(std::string_view version) {
    std::vector<std::uint64_t> parts;
    size_t start = 0;
    for (;;) {
        const size_t dot = version.find('.', start);
        const std::string_view part = version.substr(start, dot == std::string_view::npos ? version.npos : dot - start);
        std::uint64_t value = 0;
        const char* end = part.data() + part.size();
        auto [p, ec] = std::from_chars(part.data(), end, value);
        if (part.empty() || ec != std::errc{} || p != end) return std::nullopt;
        parts.push_back(value);
        if (dot == std::string_view::npos) return parts;
        start = dot + 1;
    }
}

}  // namespace

std::optional<int> Checkforupdate::CompareVersions(std::string_view a, std::string_view b) {
    const auto pa = Parts(a);
    const auto pb = Parts(b);
    if (!pa || !pb) {
        Debug::LogError("Update check: \"" + engine::utf8::EscapeForLog(pa ? b : a) + "\" is not a version of whole numbers separated by dots");
        return std::nullopt;
    }
    const size_t n = std::max(pa->size(), pb->size());
    for (size_t i = 0; i < n; ++i) {
        const std::uint64_t x = i < pa->size() ? (*pa)[i] : 0;
        const std::uint64_t y = i < pb->size() ? (*pb)[i] : 0;
        if (x != y) return x < y ? -1 : 1;
    }
    return 0;
}

void Checkforupdate::Awake() { instance = this; }

void Checkforupdate::OnDestroy() {
    if (instance == this) instance = nullptr;
}

void Checkforupdate::Start() {
    currentVersion = engine::Application::version();
    const engine::Settings& settings = engine::Settings::Current();
    if (requiredVersion.empty()) requiredVersion = settings.GetString(kRequiredVersionKey);
    if (latestVersion.empty()) latestVersion = settings.GetString(kLatestVersionKey);
    if (updatePanelTextString.empty())
        updatePanelTextString = settings.GetString(kPanelTextKey, kDefaultPanelText);
    if (storePageUrl.empty()) storePageUrl = settings.GetString(kStorePageKey);
    StartCoroutine(CheckForUpdate());
}

engine::Routine Checkforupdate::CheckForUpdate() {
    // Both versions are needed: the check waits for the required one, then the latest.
    co_await engine::Until([this] { return !requiredVersion.empty(); });
    co_await engine::Until([this] { return !latestVersion.empty(); });
    const std::optional<int> belowRequired = CompareVersions(currentVersion, requiredVersion);
    if (!belowRequired) co_return;
    if (*belowRequired < 0) {
        ShowPanel(true);
        Debug::Log("must update");
        co_return;
    }
    const std::optional<int> belowLatest = CompareVersions(currentVersion, latestVersion);
    if (!belowLatest) co_return;
    if (*belowLatest < 0) {
        ShowPanel(false);
        Debug::Log("not not  update");
        co_return;
    }
    HidePanel();
}

void Checkforupdate::ShowPanel(bool forced) {
    if (engine::GameObject* panel = updateRequiredPanel.Get()) panel->SetActive(true);
    else Debug::LogWarning("Update check: no update panel to show");
    if (engine::GameObject* later = laterButton.Get()) later->SetActive(!forced);
    if (engine::Text* text = updateText.Get()) text->SetText(updatePanelTextString);
}

void Checkforupdate::HidePanel() {
    if (engine::GameObject* panel = updateRequiredPanel.Get()) panel->SetActive(false);
    if (engine::GameObject* later = laterButton.Get()) later->SetActive(false);
}

void Checkforupdate::OnUpdateClick() {
    if (storePageUrl.empty()) {
        Debug::LogWarning("Update: no store page in " + std::string(kStorePageKey));
        return;
    }
    engine::Application::OpenURL(storePageUrl);
}

void Checkforupdate::hideOptionalUpdatePanel() {
    if (engine::GameObject* panel = updateRequiredPanel.Get()) panel->SetActive(false);
}

}  // namespace game
