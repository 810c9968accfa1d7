#include "play/HeadlessRunner.h"

#include <cstdio>

#include "content/GameWorld.h"
#include "content/HeadlessPlaythrough.h"
#include "content/HeadlessReport.h"
#include "content/MenuScene.h"
#include "engine/core/Debug.h"
#include "engine/core/Random.h"
#include "engine/sdk/LocalSdk.h"
#include "engine/sdk/SdkSettings.h"
#include "engine/storage/Application.h"
#include "engine/storage/Settings.h"
#include "play/GameScenario.h"

namespace play {

void PrintLogLines(bool quiet) {
    engine::Debug::SetSink([quiet](engine::LogType type, std::string_view message) {
        const bool plain = type != engine::LogType::Error && type != engine::LogType::Warning;
        if (quiet && plain) return;
        const char* prefix = type == engine::LogType::Error ? "error: " : plain ? "" : "warning: ";
        std::printf("  [log] %s%.*s\n", prefix, static_cast<int>(message.size()), message.data());
    });
}

HeadlessSession::HeadlessSession(std::optional<int> seed) {
    if (seed) engine::Random::InitState(*seed);
    // Ads, analytics and attribution stay on this machine; the settings file picks
    // how they behave (ads.profile), and a seed given here decides their draws too.
    engine::sdk::SdkConfig config = engine::sdk::SdkConfigFromSettings(engine::Settings::Current());
    if (seed) config.seed = static_cast<std::uint64_t>(static_cast<std::uint32_t>(*seed));
    sdk_ = std::make_unique<engine::sdk::LocalSdk>(config);
    engine::Settings::Current().ApplyDeviceSettings();
    content::RegisterScenes();
    engine::SceneManager::LoadScene(content::kMenuSceneIndex);
}

HeadlessSession::~HeadlessSession() {
    engine_.SetApplicationPaused(true);
    engine_.Quit();
}

namespace {

int RunMainJob(const Options& options) {
    const double dt = 1.0 / options.frameRate;
    // Without a limit the run plays its session through to the menu (capped at ten minutes).
    const long tenMinutes = static_cast<long>(600 * options.frameRate);
    long frames = tenMinutes;
    if (options.frames) frames = *options.frames;
    // --seconds counts play, that is frames in the game world; the menu and loading before
    // it do not count (they get the ten minutes on top).
    long playFrames = -1;
    if (options.seconds) {
        playFrames = static_cast<long>(*options.seconds * options.frameRate + 0.5);
        frames = playFrames + tenMinutes;
    }
    {
        HeadlessSession session(options.seed);
        engine::Engine& engine = session.engine();
        content::LoadingScreenWatch watch;
        content::HeadlessPlaythrough play;
        content::TutorialTextWatch tutorial;
        int lastScene = -1;
        long played = 0;
        for (long i = 0; i < frames && !engine.quitRequested() && !play.finished(); ++i) {
            if (playFrames >= 0 && played >= playFrames) break;
            engine.Step(dt);
            const auto& scene = engine::SceneManager::GetActiveScene();
            if (scene.buildIndex() == content::kGameWorldSceneIndex) ++played;
            if (scene.buildIndex() != lastScene) {
                lastScene = scene.buildIndex();
                std::printf("frame %ld: scene %s (%zu objects)\n", i + 1, scene.name().c_str(), scene.objectCount());
            }
            if (auto line = watch.Poll()) std::printf("frame %ld: %s\n", i + 1, line->c_str());
            for (const auto& line : play.Poll()) std::printf("frame %ld: %s\n", i + 1, line.c_str());
            for (const auto& line : tutorial.Poll()) std::printf("frame %ld: %s\n", i + 1, line.c_str());
        }
        std::printf("ran %lld frames, %.2f s of game time at %.0f fps\n",
                    static_cast<long long>(engine::Time::frameCount()), engine::Time::timeAsDouble(), options.frameRate);
        std::printf("profile: %s\n", content::ProfileSummary().c_str());
    }
    std::puts("stopped cleanly");
    return 0;
}

}  // namespace

int RunHeadless(const Options& options) {
    if (!options.headless)
        std::puts("sortline: the window front-end is not part of this build; running headless");
    if (!options.scenario.empty()) return RunScenarioFile(options);

    if (!options.dataDir.empty()) engine::Application::SetPersistentDataPath(options.dataDir);
    PrintLogLines(false);
    std::printf("sortline %s (headless)\n", engine::Application::version().c_str());
    std::printf("data folder: %s\n", engine::Application::persistentDataPath().c_str());
    const int status = RunMainJob(options);
    engine::Debug::SetSink(engine::Debug::DefaultSink());
    return status;
}

}  // namespace play
