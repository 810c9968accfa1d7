/*
 * Turns parsed options into a run: a scenario, the scripted play-through or the player's own game
 * in a window, stepped with a fixed time step and ended with an exit code. Outside scenarios, the
 * data folder is set and checked first, then log output is redirected, and only then does a
 * HeadlessSession exist. Its constructor wires platform, seed and services before it loads the
 * menu, and its destructor pauses and quits the engine. What has to be judged after that shutdown,
 * such as failed saves, is therefore read once the session's block has closed.
 */
#include "play/HeadlessRunner.h"

#include <cstdio>

#include "content/GameWorld.h"
#include "content/HeadlessPlaythrough.h"
#include "content/HeadlessReport.h"
#include "content/MenuScene.h"
#include "engine/core/Debug.h"
#include "engine/core/Random.h"
#include "engine/media/Audio.h"
#include "engine/media/Screen.h"
#include "engine/media/Window.h"
#include "engine/sdk/LocalSdk.h"
#include "engine/sdk/SdkSettings.h"
#include "engine/storage/Application.h"
#include "engine/storage/Settings.h"
#include "core/SerializationManager.h"
#include "play/DataFolderCheck.h"
#include "play/GameScenario.h"

namespace play {

// The sink keeps its own copy of `quiet` and stays installed after this call returns, so whoever
// calls this also has to put another sink back when the run is over.
void PrintLogLines(bool quiet) {
    engine::Debug::SetSink([quiet](engine::LogType type, std::string_view message) {
        const bool plain = type != engine::LogType::Error && type != engine::LogType::Warning;
        if (quiet && plain) return;
        const char* prefix = type == engine::LogType::Error ? "error: " : plain ? "" : "warning: ";
        // A string_view need not end in a zero byte, so the length goes in as the precision, which
        // printf takes as an int.
        std::printf("  [log] %s%.*s\n", prefix, static_cast<int>(message.size()), message.data());
    });
}

namespace {

// The platform's renderer draws each frame; its input source is polled after the frame is
// shown, so what the player did is applied at the next frame's start.
class PlatformFrame final : public engine::IRenderBackend {
public:
    explicit PlatformFrame(engine::Platform& p) : platform_(p) {}
    void Render(const engine::RenderFrame& frame) override {
        platform_.renderer->Render(frame);
        platform_.input->Poll();
    }

private:
    // Only a reference: the render system owns this object, so the platform has to outlive its
    // time as the backend.
    engine::Platform& platform_;
};

// The engine owns its output; the platform's device outlives the session, so the engine
// gets a stand-in that forwards to it and silences what is left when the session ends.
class SharedAudioOutput final : public engine::AudioOutput {
public:
    explicit SharedAudioOutput(std::shared_ptr<engine::AudioOutput> device) : device_(std::move(device)) {}
    ~SharedAudioOutput() override { device_->StopAll(); }
    void Submit(const engine::AudioEvent& e) override { device_->Submit(e); }
    void SetListener(float volume, bool paused) override { device_->SetListener(volume, paused); }
    void SetGroupMuted(engine::AudioGroup group, bool muted) override { device_->SetGroupMuted(group, muted); }
    bool WantsPoses() const override { return device_->WantsPoses(); }
    void SetListenerPose(const engine::Vector3& p, const engine::Vector3& right) override {
        device_->SetListenerPose(p, right);
    }
    void SetSourcePosition(std::int64_t source, const engine::Vector3& p) override {
        device_->SetSourcePosition(source, p);
    }
    void StopAll() override { device_->StopAll(); }

private:
    // Shared ownership keeps the device alive for as long as the engine holds this forwarder.
    std::shared_ptr<engine::AudioOutput> device_;
};

}  // namespace

// Order matters here: backend, audio, resolution, seed, services and scene registration are all in
// place before the menu is loaded, so the first scene already starts with them.
HeadlessSession::HeadlessSession(std::optional<int> seed, engine::Platform* platform) {
    if (platform) {
        engine::RenderSystem::Get().SetBackend(std::make_unique<PlatformFrame>(*platform));
        if (platform->audio) engine::AudioSystem::Get().SetOutput(std::make_unique<SharedAudioOutput>(platform->audio));
        // A window that reports zero for either side leaves the current resolution alone.
        if (platform->window->width() > 0 && platform->window->height() > 0)
            engine::Screen::SetResolution(platform->window->width(), platform->window->height());
    }
    if (seed) engine::Random::InitState(*seed);
    // Ads, analytics and attribution stay on this machine; the settings file picks
    // how they behave (ads.profile), and a seed given here decides their draws too.
    engine::sdk::SdkConfig config = engine::sdk::SdkConfigFromSettings(engine::Settings::Current());
    // Casting through 32 bits first stops a negative seed from being sign-extended: -1 becomes
    // 4294967295, not 18446744073709551615.
    if (seed) config.seed = static_cast<std::uint64_t>(static_cast<std::uint32_t>(*seed));
    sdk_ = std::make_unique<engine::sdk::LocalSdk>(config);
    engine::Settings::Current().ApplyDeviceSettings();
    content::RegisterScenes();
    engine::SceneManager::LoadScene(content::kMenuSceneIndex);
}

// The body runs before the members are destroyed, so `sdk_` still exists while the game reacts to
// the pause and the quit. After that `sdk_` goes before `engine_`, the reverse of their
// declaration.
HeadlessSession::~HeadlessSession() {
    engine_.SetApplicationPaused(true);
    engine_.Quit();
}

namespace {

// Gives 0 when no screenshot was asked for or it was written, 1 otherwise. Still pending means the
// asked frame never came: with --frames 300 and the window closed at frame 120, the first message
// is printed.
int ReportScreenshot(const Options& options, const engine::IWindow& window) {
    if (options.screenshot.empty()) return 0;
    if (window.screenshotPending()) {
        std::fprintf(stderr, "sortline: the run ended before frame %ld; no screenshot\n", options.frames.value_or(0));
        return 1;
    }
    if (!window.screenshotError().empty()) {
        std::fprintf(stderr, "sortline: %s\n", window.screenshotError().c_str());
        return 1;
    }
    std::printf("screenshot: %s\n", options.screenshot.c_str());
    return 0;
}

// The player's own game in the window: no scripted play-through.
int RunWindowJob(const Options& options, engine::Platform& platform) {
    // Game time per step follows from the frame rate alone, not from how long a frame really took:
    // 60 gives about 0.0167 s.
    const double dt = 1.0 / options.frameRate;
    {
        HeadlessSession session(options.seed, &platform);
        engine::Engine& engine = session.engine();
        content::LoadingScreenWatch watch;
        // The stop conditions are tested between steps, so a frame that has begun is finished.
        // Without a frame count only the game's quit request or the closed window ends the loop; a
        // count of 0 steps nothing.
        for (long i = 0; (!options.frames || i < *options.frames) && !engine.quitRequested() &&
                         !platform.window->closeRequested();
             ++i) {
            engine.Step(dt);
            if (auto line = watch.Poll()) std::printf("frame %ld: %s\n", i + 1, line->c_str());
        }
        std::printf("ran %lld frames, %.2f s of game time\n", static_cast<long long>(engine::Time::frameCount()),
                    engine::Time::timeAsDouble());
        std::printf("profile: %s\n", content::ProfileSummary().c_str());
    }
    // The window belongs to the platform, not the session, so its screenshot state can still be
    // read here.
    return ReportScreenshot(options, *platform.window);
}

int RunMainJob(const Options& options) {
    const double dt = 1.0 / options.frameRate;
    // Without a limit the run plays its session through to the menu (capped at ten minutes).
    const long tenMinutes = static_cast<long>(600 * options.frameRate);
    // At 60 frames per second this is 36000 frames.
    long frames = tenMinutes;
    if (options.frames) frames = *options.frames;
    // --seconds counts play, that is frames in the game world; the menu and loading before
    // it do not count (they get the ten minutes on top).
    long playFrames = -1;
    if (options.seconds) {
        // Adding 0.5 before the cut rounds to the nearest frame: 1.01 s at 60 fps is 60.6 frames
        // and becomes 61, where plain truncation would give 60.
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
            // A negative `playFrames` means no play limit. With --seconds 0 the limit is 0 and the
            // loop ends before its first step.
            if (playFrames >= 0 && played >= playFrames) break;
            engine.Step(dt);
            const auto& scene = engine::SceneManager::GetActiveScene();
            // The scene is looked at after the step, so the frame in which the game world becomes
            // active already counts as played.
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
    // Asked only after the session block, so saves that fail while the game is paused and quit are
    // counted too and still turn the run into a failure.
    if (const int failed = game::SerializationManager::FailedSaves(); failed > 0) {
        std::fprintf(stderr, "sortline: progress not saved: %d saves did not reach %s (see the log above)\n", failed,
                     engine::Application::persistentDataPath().c_str());
        return 1;
    }
    std::puts("stopped cleanly");
    return 0;
}

// One clear line and a failed run when the saves would have nowhere to go.
bool DataFolderUsable() {
    std::string folder;
    // The call also fills in `folder`, which the message below needs; an empty reason means the
    // folder can be used.
    const std::string why = CurrentDataFolderProblem(folder);
    if (why.empty()) return true;
    std::fprintf(stderr, "sortline: cannot use the data folder %s: %s\n", folder.c_str(), why.c_str());
    return false;
}

}  // namespace

int RunOnPlatform(const Options& options, engine::Platform& platform) {
    std::printf("sortline: %s\n", platform.window->Describe().c_str());
    if (!options.scenario.empty()) {
        // Scenarios leave before the data folder and log setup below; RunScenarioFile gets the
        // whole options instead.
        const int status = RunScenarioFile(options, &platform);
        const int shot = ReportScreenshot(options, *platform.window);
        // The screenshot is reported even after a failed scenario, whose own status wins: 2 stays
        // 2, while a passed scenario with a missing screenshot gives 1.
        return status != 0 ? status : shot;
    }
    if (!options.dataDir.empty()) engine::Application::SetPersistentDataPath(options.dataDir);
    if (!DataFolderUsable()) return 2;
    PrintLogLines(false);
    std::printf("sortline %s\n", engine::Application::version().c_str());
    std::printf("data folder: %s\n", engine::Application::persistentDataPath().c_str());
    const int status = RunWindowJob(options, platform);
    engine::Debug::SetSink(engine::Debug::DefaultSink());
    return status;
}

int RunHeadless(const Options& options) {
    if (!options.scenario.empty()) return RunScenarioFile(options);

    if (!options.dataDir.empty()) engine::Application::SetPersistentDataPath(options.dataDir);
    // 2 tells an unusable setup apart from a run that failed with 1, and nothing has been played
    // yet.
    if (!DataFolderUsable()) return 2;
    PrintLogLines(false);
    std::printf("sortline %s (headless)\n", engine::Application::version().c_str());
    std::printf("data folder: %s\n", engine::Application::persistentDataPath().c_str());
    const int status = RunMainJob(options);
    engine::Debug::SetSink(engine::Debug::DefaultSink());
    return status;
}

}  // namespace play
