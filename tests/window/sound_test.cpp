// The window's sound under a display (Xvfb in CI), through SDL's disk audio driver: a short
// scenario's clicks and footsteps and the cash chime are in the mixed stream, and nothing else is;
// with the sound setting off the stream stays silent although the game asks for the same.
#include <gtest/gtest.h>

#include <cmath>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <map>
#include <set>
#include <string>
#include <vector>

#include "core/SoundController.h"
#include "engine/core/Engine.h"
#include "hud/UIController.h"
#include "engine/media/Window.h"
#include "engine/storage/PlayerPrefs.h"
#include "play/AudioMixer.h"
#include "play/GameScenario.h"
#include "play/HeadlessRunner.h"
#include "play/ScenarioDriver.h"
#include "play/StartingProfile.h"
#include "play/window/SdlAudio.h"
#include "play/window/WindowPlatform.h"
#include "support/TempDir.h"

namespace {

// The scenario starts with 6000 and expects 4500, so it passes only once the tap has cost 1500.
// The walk and the two presses give the first test its footsteps and clicks to count.
constexpr const char* kScenario = R"(
profile cash 6000 xp 10 level 1 tutorial complete
walk to "Warehouse Lock Front" within 40 s
look at "WarehouseDoor"
tap
expect cash "$4500" within 3 s
press ToolButton
wait 1
)";

// What one run leaves behind, copied out of the mixer and the disk file so that the tests can read
// it after the platform is gone.
struct Played {
    std::vector<float> stream;  // left, right, ...
    std::vector<play::MixedAudioOutput::VoiceTrace> voices;
    // Sound id to clip name. Play adds an entry for each traced voice, which is what lets Count
    // use at() without it throwing.
    std::map<int, std::string> names;
    long submitted = 0;
    long dropped = 0;
    int lost = 0;
    std::int64_t mixedFrames = 0;
    std::string printout;

    int Count(const std::string& clip) const {
        int n = 0;
        for (const auto& v : voices) n += names.at(v.sound) == clip;
        return n;
    }
    // Loudest absolute sample of either channel in frames from up to, but not including, to. Frame
    // i is the pair of samples 2i and 2i+1. The range is clamped to the stream, and an empty range
    // gives 0, so a "less than" check on an empty stream would pass by itself.
    double Peak(std::int64_t from, std::int64_t to) const {
        double peak = 0.0;
        const auto frames = static_cast<std::int64_t>(stream.size() / 2);
        for (std::int64_t i = std::max<std::int64_t>(0, from); i < std::min(to, frames); ++i)
            peak = std::max({peak, std::fabs(static_cast<double>(stream[static_cast<size_t>(2 * i)])),
                             std::fabs(static_cast<double>(stream[static_cast<size_t>(2 * i + 1)]))});
        return peak;
    }
};

class WindowSoundTest : public ::testing::Test {
protected:
    // Skipping here leaves SetUp at once and keeps the test body from running, so no window is
    // attempted without a display.
    void SetUp() override {
        if (!std::getenv("DISPLAY") && !std::getenv("WAYLAND_DISPLAY"))
            GTEST_SKIP() << "no display: the window tests run under Xvfb (xvfb-run, installed by scripts/setup.sh)";
        // SDL reads its driver from the environment when audio starts, so this has to be set
        // before Play makes the platform.
        setenv("SDL_AUDIODRIVER", "disk", 1);
    }

    // Plays the scenario in a paced window with the sound and music settings given.
    Played Play(const std::string& name, int sound, int music) {
        Played out;
        const std::string file = (dir.path() / (name + ".raw")).string();
        // The output path also has to be in place before the device opens. Each run passes its own
        // name, so each gets its own file.
        setenv("SDL_DISKAUDIOFILE", file.c_str(), 1);
        testsupport::TempDataDir data;
        const auto parsed = play::ParseScenario(kScenario, name);
        EXPECT_TRUE(parsed.scenario);
        // Play returns a value, and gtest's ASSERT macros work only in functions returning void.
        // Hence an EXPECT followed by an early return, here and for the missing audio device.
        if (!parsed.scenario) return out;
        EXPECT_EQ(play::WriteStartingProfile(parsed.scenario->profile), "");
        {
            // The platform lives in this block and the session in the one inside it, so the
            // session, which holds a pointer to the platform, is destroyed first. The disk file is
            // read only after both are gone.
            engine::Platform platform;
            play::WindowConfig config;
            std::string error;
            EXPECT_TRUE(play::MakeWindowPlatform(config, platform, error)) << error;
            if (!platform.audio) {
                ADD_FAILURE() << "no audio device opened (SDL_AUDIODRIVER=disk)";
                return out;
            }
            {
                play::HeadlessSession session(1, &platform);
                platform.input->SetPlayerControl(false);
                // The settings are stored before the rig is made and the world entered, so the
                // game is already under them when play begins.
                engine::PlayerPrefs::SetInt("Sound", sound);
                engine::PlayerPrefs::SetInt("Music", music);
                play::GameRig rig;
                play::ScenarioDriver driver(
                    session.engine(), rig, [&](const std::string& l) { out.printout += l + "\n"; }, 1.0 / 60.0);
                EXPECT_EQ(play::EnterGameWorld(driver), "") << out.printout;
                const play::RunResult result = driver.Run(*parsed.scenario, 120.0);
                EXPECT_TRUE(result.passed) << result.message << "\n" << out.printout;
                // The game chimes the cash only where it is paid out at the ATM's refill: that call.
                if (game::SoundController::instance && game::UIController::instance)
                    game::SoundController::instance->OnPlayInteractionSound(game::UIController::instance->cashSound);
                // The condition is never true, so the driver runs on for its whole limit of 1.0,
                // which leaves time for the chime to reach the stream.
                driver.RunUntil(1.0, [] { return false; });
            }
            engine::SceneManager::ClearRegisteredScenes();
            // The device is closed before the trace and the counters are read, so they are taken
            // once playback has ended. The audio object itself still exists, and the mixer is
            // fetched from it.
            play::CloseSdlAudio(platform.audio.get());
            const play::MixedAudioOutput* mixer = play::MixerOf(platform.audio.get());
            out.voices = mixer->trace();
            for (const auto& v : out.voices) out.names[v.sound] = mixer->SoundName(v.sound);
            out.submitted = mixer->startsSubmitted();
            out.dropped = mixer->commandsDropped();
            out.lost = mixer->voicesLost();
            out.mixedFrames = mixer->mixedFrames();
        }
        // The file is read as bare float samples with no header. Its size comes from seeking to
        // the end: 8000 bytes make 2000 floats, which is 1000 stereo frames.
        std::ifstream in(file, std::ios::binary);
        in.seekg(0, std::ios::end);
        const auto bytes = static_cast<size_t>(in.tellg());
        in.seekg(0);
        out.stream.resize(bytes / sizeof(float));
        in.read(reinterpret_cast<char*>(out.stream.data()), static_cast<std::streamsize>(out.stream.size() * sizeof(float)));
        return out;
    }

    testsupport::TempDir dir;
};

TEST_F(WindowSoundTest, WhatTheGameStartsIsHeardAndNothingElse) {
    const Played p = Play("sound-on", 1, 0);
    ASSERT_FALSE(p.stream.empty()) << "the disk driver wrote nothing";
    // The file and the mixer may disagree by up to 4096 frames, about 85 ms at 48000 frames a
    // second.
    EXPECT_NEAR(static_cast<double>(p.stream.size() / 2), static_cast<double>(p.mixedFrames), 4096.0);
    EXPECT_EQ(p.dropped, 0);
    EXPECT_EQ(p.lost, 0);
    EXPECT_EQ(static_cast<long>(p.voices.size()), p.submitted) << "every sound the game started was mixed";
    // Clicks and footsteps have only a lower bound, while the chime, which Play asks for once,
    // must appear exactly once.
    EXPECT_GE(p.Count("ButtonClick") + p.Count("UIClick"), 2) << p.printout;
    EXPECT_GE(p.Count("Footstep1") + p.Count("Footstep2"), 4) << p.printout;
    EXPECT_EQ(p.Count("Cash"), 1) << p.printout;
    EXPECT_EQ(p.Count("MenuMusic"), 0) << "music is off";

    // Every voice sounds within 50 ms of where the mixer started it.
    constexpr std::int64_t k50ms = 48000 / 20;
    // k50ms is 2400 frames, so a voice started at frame 96000 must pass the 0.01 level somewhere
    // in frames 96000 to 98399.
    for (const auto& v : p.voices)
        EXPECT_GT(p.Peak(v.startFrame, v.startFrame + k50ms), 0.01)
            << p.names.at(v.sound) << " silent at frame " << v.startFrame;

    // Outside every voice's span the stream is silent.
    const auto frames = static_cast<std::int64_t>(p.stream.size() / 2);
    // One flag per frame, so overlapping voices simply mark the same frames again.
    std::vector<char> sounding(static_cast<size_t>(frames), 0);
    for (const auto& v : p.voices) {
        // A negative endFrame is taken as a voice still playing, and its span runs to the end of
        // the stream. Spans are widened by 1024 frames on both sides: a voice from 500 to 10000
        // marks frames 0 to 11023.
        const std::int64_t end = v.endFrame < 0 ? frames : std::min(frames, v.endFrame + 1024);
        for (std::int64_t i = std::max<std::int64_t>(0, v.startFrame - 1024); i < end; ++i) sounding[static_cast<size_t>(i)] = 1;
    }
    double stray = 0.0;
    for (std::int64_t i = 0; i < frames; ++i)
        if (!sounding[static_cast<size_t>(i)]) stray = std::max(stray, p.Peak(i, i + 1));
    EXPECT_LT(stray, 1e-6);
}

TEST_F(WindowSoundTest, WithTheSoundSettingOffTheStreamIsSilent) {
    const Played p = Play("sound-off", 0, 0);
    ASSERT_FALSE(p.stream.empty()) << "the disk driver wrote nothing";
    // The footsteps are counted from the mixer's trace, not from the stream. This shows that the
    // silence below comes from the setting and not from a game that asked for nothing.
    EXPECT_GE(p.Count("Footstep1") + p.Count("Footstep2"), 4) << "the game still walks: " << p.printout;
    EXPECT_LT(p.Peak(0, static_cast<std::int64_t>(p.stream.size() / 2)), 1e-6);
}

}  // namespace
