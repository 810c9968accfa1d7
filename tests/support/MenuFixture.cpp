#include "support/MenuFixture.h"

#include <algorithm>

#include "content/MenuScene.h"
#include "hud/MainMenu.h"
#include "core/GameManager.h"
#include "core/LocalizationManager.h"
#include "core/PlayerDataManager.h"
#include "engine/core/Random.h"
#include "engine/core/Scene.h"
#include "engine/device/QualitySettings.h"
#include "engine/device/SystemInfo.h"
#include "engine/media/Audio.h"
#include "engine/storage/Settings.h"
#include "engine/ui/Graphic.h"
#include "services/AdsMediationManager.h"
#include "services/FirebaseManager.h"

namespace test {

void FakeAds::InitializeMediationAds(int _mediationToUse) {
    ++initCalls;
    lastMediation = _mediationToUse;
}

void FakeAds::ShowRewardedVideo(game::RewardedVieoResponse _success, game::RewardedVieoResponse _failure) {
    ++rewardedRequests;
    switch (outcome) {
        case Outcome::Success:
            _success("Reward Received!");
            break;
        case Outcome::SuccessTwice:
            _success("Reward Received!");
            _success("Reward Received!");
            break;
        case Outcome::Failure:
            _failure(failureMessage);
            break;
        case Outcome::Hold:
            heldSuccess = std::move(_success);
            heldFailure = std::move(_failure);
            break;
    }
}

void FakeAnalytics::CallFirebasEvent(const std::string& _eventName) {
    requested.push_back(_eventName);
    if (initialized) events.push_back(_eventName);
}

bool FakeAnalytics::Sent(const std::string& name) const {
    return std::find(events.begin(), events.end(), name) != events.end();
}

bool FakeAnalytics::Requested(const std::string& name) const {
    return std::find(requested.begin(), requested.end(), name) != requested.end();
}

void MenuTest::SetUp() {
    data = std::make_unique<testsupport::TempDataDir>();
    engine::Settings::ResetCurrent();
    EngineTest::SetUp();
    audio = &engine::AudioSystem::Get().UseRecorder();
    engine::QualitySettings::Reset();
    engine::SystemInfo::Reset();
    engine::SystemInfo::SetSystemMemorySize(8000);
    engine::SystemInfo::SetGraphicsDevice(engine::GraphicsDeviceType::Vulkan, "Test GPU", 2048);
    engine::Random::SetSource(nullptr);
    engine::SceneManager::ClearRegisteredScenes();
    content::RegisterScenes();
}

void MenuTest::TearDown() {
    EngineTest::TearDown();
    engine::SceneManager::ClearRegisteredScenes();
    engine::QualitySettings::Reset();
    engine::SystemInfo::Reset();
    engine::Settings::ResetCurrent();
    data.reset();
}

FakeAds* MenuTest::InstallFakeAds() {
    engine::GameObject* go = engine::GameObject::Create("FakeAds");
    engine::DontDestroyOnLoad(go);
    return go->AddComponent<FakeAds>();
}

FakeAnalytics* MenuTest::InstallFakeAnalytics() {
    engine::GameObject* go = engine::GameObject::Create("FakeAnalytics");
    engine::DontDestroyOnLoad(go);
    return go->AddComponent<FakeAnalytics>();
}

void MenuTest::LoadMenu() {
    engine::SceneManager::LoadScene(content::kMenuSceneIndex);
    Step();
}

void MenuTest::LoadMenuWithoutAdsOrAnalytics() {
    LoadMenu();
    // The start-up's first wait outlasts the deferred destroy.
    if (auto* ads = game::AdsMediationManager::instance) engine::Destroy(&ads->gameObject());
    if (auto* analytics = game::FirebaseManager::instance) engine::Destroy(&analytics->gameObject());
}

bool MenuTest::RunMenuStartup(int maxFrames) {
    return RecordLoadingUntil(maxFrames, [] {
        auto* s = engine::FindObjectOfType<game::MainMenu>();
        return s && s->menuShown();
    });
}

bool MenuTest::RecordLoadingUntil(int maxFrames, const std::function<bool()>& done) {
    for (int i = 0; i < maxFrames; ++i) {
        if (done()) return true;
        Step();
        std::string now;
        const engine::Image* panel = game::GameManager::instance ? game::GameManager::instance->loadingPanel.Get()
                                                                 : nullptr;
        if (panel && panel->gameObject().activeInHierarchy())
            now = "loading: " + game::GameManager::instance->loadingIns->text();
        else
            now = "loading screen off";
        if (now != lastLoading_) {
            lastLoading_ = now;
            loading.push_back({engine::Time::timeAsDouble(), static_cast<int>(engine::Time::frameCount()), now});
        }
    }
    return done();
}

bool MenuTest::RecordLoadingUntilTranslated(int maxFrames) {
    return RecordLoadingUntil(maxFrames, [] {
        auto* loc = game::LocalizationManager::instance;
        // Waiting is not done: the download may not have been asked for yet.
        return loc &&
               (loc->dataStatus == game::LocalizationDataStatus::fetched ||
                loc->dataStatus == game::LocalizationDataStatus::failed) &&
               !loc->isUpdatingTexts;
    });
}

void MenuTest::EnterMenu() {
    LoadMenu();
    ASSERT_TRUE(RunMenuStartup());
    ASSERT_TRUE(RunUntil(60, [] {
        auto* loc = game::LocalizationManager::instance;
        return !loc || loc->dataStatus != game::LocalizationDataStatus::fetching;
    }));
}

void MenuTest::EnterMenuAndDismissNoInternet() {
    EnterMenu();
    if (engine::GameObject* panel = gm().noInternetPanel.Get(); panel && panel->activeSelf()) gm().OnContinueFailedFetching();
}

game::GameManager& MenuTest::gm() { return *game::GameManager::instance; }
game::PlayerDataManager& MenuTest::profileManager() { return *game::PlayerDataManager::instance; }
game::PlayerData& MenuTest::profile() { return game::PlayerDataManager::instance->playerData; }

std::vector<std::string> MenuTest::LoadingStates() const {
    std::vector<std::string> out;
    for (const auto& s : loading) out.push_back(s.state);
    return out;
}

}  // namespace test
