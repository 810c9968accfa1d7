#include "app/Runner.h"

#include <cstdio>

#include "content/GameWorld.h"
#include "content/HeadlessPlaythrough.h"
#include "content/HeadlessReport.h"
#include "content/MenuScene.h"
#include "engine/core/Debug.h"
#include "engine/core/Engine.h"
#include "engine/sdk/LocalSdk.h"
#include "engine/sdk/SdkSettings.h"
#include "engine/storage/Application.h"
#include "engine/storage/Settings.h"

namespace app {

int RunHeadless(const Options& options) {
    if (!options.dataDir.empty()) engine::Application::SetPersistentDataPath(options.dataDir);
    if (!options.headless)
        std::puts("sortline: the window front-end is not part of this build; running headless");

    engine::Debug::SetSink([](engine::LogType type, std::string_view message) {
        const char* prefix = type == engine::LogType::Error ? "error: " : type == engine::LogType::Warning ? "warning: " : "";
        std::printf("  [log] %s%.*s\n", prefix, static_cast<int>(message.size()), message.data());
    });

    std::printf("sortline %s (headless)\n", engine::Application::version().c_str());
    std::printf("data folder: %s\n", engine::Application::persistentDataPath().c_str());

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

    int status = 0;
    {
        engine::Engine engine;
        // Ads, analytics and attribution stay on this machine; the settings file picks
        // how they behave (ads.profile).
        engine::sdk::LocalSdk sdk(engine::sdk::SdkConfigFromSettings(engine::Settings::Current()));
        engine::Settings::Current().ApplyDeviceSettings();
        content::RegisterScenes();
        engine::SceneManager::LoadScene(content::kMenuSceneIndex);
        content::LoadingScreenWatch watch;
        content::HeadlessPlaythrough play;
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
        }
        std::printf("ran %lld frames, %.2f s of game time at %.0f fps\n",
                    static_cast<long long>(engine::Time::frameCount()), engine::Time::timeAsDouble(), options.frameRate);
        std::printf("profile: %s\n", content::ProfileSummary().c_str());
        engine.SetApplicationPaused(true);
        engine.Quit();
    }
    std::puts("stopped cleanly");
    engine::Debug::SetSink(engine::Debug::DefaultSink());
    return status;
}

}  // namespace app
