#pragma once
// A live engine, a scratch data folder and the local SDK stand-ins per test, with the
// ad object (both adapters and the facade) and the other services built on demand.
#include <gtest/gtest.h>

#include <chrono>
#include <cmath>
#include <memory>
#include <string>
#include <vector>

#include "core/GameController.h"
#include "engine/core/GameObject.h"
#include "engine/core/Time.h"
#include "engine/sdk/LocalSdk.h"
#include "services/AdsMediationManager.h"
#include "services/FirebaseManager.h"
#include "services/ServiceLinks.h"
#include "services/TenjinManager.h"
#include "support/EngineFixture.h"
#include "support/TempDir.h"

namespace servicestest {

using namespace engine::sdk;

inline const std::string kBannerUnit = "ca-app-pub-banner-0001";
inline const std::string kInterUnit = "ca-app-pub-inter-0001";
inline const std::string kRewardedUnit = "ca-app-pub-rewarded-0001";
inline const std::string kMaxInterUnit = "max-inter-unit-0001";
inline const std::string kMaxRewardedUnit = "max-rewarded-unit-0001";
// 86 letters, digits and underscores, like the real key.
inline const std::string kMaxSdkKey = std::string(40, 'k') + "_SECRET_" + std::string(38, '7');
inline const std::string kAttributionKey = "TENJINKEY0123456789";

inline std::chrono::system_clock::time_point TestNow() {
    using namespace std::chrono;
    return system_clock::time_point(seconds(1714564800)) +
           milliseconds(std::llround(engine::Time::unscaledTimeAsDouble() * 1000.0));
}

// The game scene's controller as the ads see it; notes each countdown restart.
class FakeGameController : public engine::Behaviour, public game::IAdsCountdown {
public:
    std::vector<std::string>* order = nullptr;
    int resets = 0;
    void Awake() override { game::GameControllerLink::Plug(this); }
    void OnDestroy() override { game::GameControllerLink::Unplug(this); }
    void ResetAdsTimer() override {
        ++resets;
        if (order) order->push_back("ResetAdsTimer");
    }
};


class ServicesTest : public test::EngineTest {
protected:
    void SetUp() override {
        EngineTest::SetUp();
        sdk = std::make_unique<LocalSdk>(Config());
    }
    void TearDown() override {
        // The objects go first, while the services they talk to are still there.
        EngineTest::TearDown();
        sdk.reset();
        EXPECT_EQ(game::AdsMediationManager::instance, nullptr);
        EXPECT_EQ(game::FirebaseManager::instance, nullptr);
        EXPECT_EQ(game::TenjinManager::instance, nullptr);
    }

    virtual SdkConfig Config() { return BaseConfig(); }
    SdkConfig BaseConfig() {
        SdkConfig c;
        c.dataFolder = data.path().string();
        c.clock = TestNow;
        c.adUnits = {kBannerUnit, kInterUnit, kRewardedUnit};
        c.mediationSdkKey = kMaxSdkKey;
        c.mediationUnits = {"", kMaxInterUnit, kMaxRewardedUnit};
        c.attributionKey = kAttributionKey;
        c.countryCode = "DE";
        return c;
    }

    // The ad object: the first network starts (consent, then its start-up) on its own.
    game::AdsMediationManager* CreateAds(const std::string& name = "AdsManager") {
        facade = game::AddAdServices(*engine::GameObject::Create(name));
        admob = facade->GetComponent<game::AdMobController>();
        max = facade->GetComponent<game::MaxAdsManager>();
        return facade;
    }
    bool WaitFirstStarted(int frames = 200) {
        return RunUntil(frames, [&] { return admob->isInitialized; });
    }
    // As after the menu start-up: both networks started, the second serving.
    bool StartBoth() {
        if (!facade) CreateAds();
        if (!WaitFirstStarted()) return false;
        facade->InitializeMediationAds(0);
        return RunUntil(200, [&] { return max->isInitialized && max->initiallyAdsLoaded; });
    }

    game::FirebaseManager* StartAnalytics() {
        auto* m = engine::GameObject::Create("FirebaseManager")->AddComponent<game::FirebaseManager>();
        m->InitializeFirebase();
        RunUntil(50, [m] { return m->GetFirebaseResponse(); });
        return m;
    }
    game::TenjinManager* StartAttribution() {
        auto* t = engine::GameObject::Create("TenjinManager")->AddComponent<game::TenjinManager>();
        Step(1);  // it takes over in its first frame
        return t;
    }
    FakeGameController* CreateGameController(std::vector<std::string>* order = nullptr) {
        auto* c = engine::GameObject::Create("GameController")->AddComponent<FakeGameController>();
        c->order = order;
        return c;
    }

    // The game scene's own controller, as the game builds it; it plugs itself into the link.
    game::GameController* CreateSceneGameController() {
        return engine::GameObject::Create("GameController")->AddComponent<game::GameController>();
    }

    testsupport::TempDataDir data;
    std::unique_ptr<LocalSdk> sdk;
    game::AdsMediationManager* facade = nullptr;
    game::AdMobController* admob = nullptr;
    game::MaxAdsManager* max = nullptr;
};

}  // namespace servicestest
