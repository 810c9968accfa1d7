// The sound device's mixer: what the game's audio events make of the stream, mixed on
// the calling thread as the device's callback would.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <ostream>
#include <regex>
#include <set>
#include <string>
#include <vector>

#include "content/SoundBank.h"
#include "engine/core/Debug.h"
#include "engine/core/GameObject.h"
#include "engine/media/Audio.h"
#include "engine/media/AudioSource.h"
#include "play/AudioMixer.h"
#include "support/EngineFixture.h"

namespace {

// Frames per second for the mixers here and for RenderSynth, so a clip's rendered length can be
// compared directly with mixed frames. At this rate 4000 frames are half a second and 400 frames
// are 50 ms.
constexpr int kRate = 8000;

struct Stereo {
    std::vector<float> samples;  // left, right, ...
    // Sums absolute sample values, not squares, so the result scales in step with volume: half the
    // gain gives half the sum, which the volume tests rely on. Frame i holds left at 2 * i and
    // right at 2 * i + 1. The range is [from, to); a negative or too large `to` becomes the frame
    // count, and a `from` at or past the end gives 0.
    double Energy(int channel, int from = 0, int to = -1) const {
        const int frames = static_cast<int>(samples.size() / 2);
        if (to < 0 || to > frames) to = frames;
        double sum = 0.0;
        for (int i = from; i < to; ++i) sum += std::fabs(samples[static_cast<size_t>(2 * i + channel)]);
        return sum;
    }
    double Both(int from = 0, int to = -1) const { return Energy(0, from, to) + Energy(1, from, to); }
};

// Pulls the stream in blocks, as a device would; 1000 frames at the default size become 256, 256,
// 256 and 232. Each frame takes two floats, hence the 2 * at offset. Calls on the same mixer
// continue its stream, so tests can submit an event between two calls and look at what follows.
// The block size also bounds how exactly the trace tells a voice's end.
Stereo MixFrames(play::MixedAudioOutput& out, int frames, int block = 256) {
    Stereo s;
    s.samples.resize(static_cast<size_t>(frames) * 2);
    for (int at = 0; at < frames; at += block) out.Mix(s.samples.data() + 2 * at, std::min(block, frames - at));
    return s;
}

// Builds a one-shot at full volume; pitch, blend, position and the mute and ignore flags keep the
// event's defaults unless a test sets them. The voice number names this one sound in the trace,
// while the source number is what later position or control events refer to.
engine::AudioEvent Start(const char* clip, std::uint64_t voice, std::int64_t source = 1) {
    engine::AudioEvent e;
    e.kind = engine::AudioEventKind::OneShot;
    e.clipName = clip;
    e.voice = voice;
    e.source = source;
    e.sourceVolume = e.volume = 1.0f;
    return e;
}

// Builds a control event that carries no clip. The hold cases pass voice 0 while the sounding
// voice is 9, so there the event has to reach the sound through its source, 1 on both sides; the
// stop test names voice 3 itself.
engine::AudioEvent Of(engine::AudioEventKind kind, std::uint64_t voice, std::int64_t source = 1) {
    engine::AudioEvent e;
    e.kind = kind;
    e.voice = voice;
    e.source = source;
    return e;
}

// Renders the clip at kRate and counts its samples, one per frame at pitch 1. The table entry is
// dereferenced directly, so the clip must be in the sound table.
int LengthOf(const char* clip) {
    const content::SoundEntry* e = content::FindSound(clip);
    return static_cast<int>(engine::RenderSynth(e->sound, kRate).size());
}

TEST(AudioMixer, SilenceWhenNothingSounds) {
    play::MixedAudioOutput out(kRate);
    EXPECT_EQ(MixFrames(out, 4000).Both(), 0.0);
}

TEST(AudioMixer, AFlatOneShotSoundsInBothEarsForItsLengthThenFreesItsVoice) {
    play::MixedAudioOutput out(kRate);
    out.Submit(Start("Cash", 7));
    const int length = LengthOf("Cash");
    // The extra 2000 frames leave room to see silence after the clip. The end frame is compared
    // with a margin of 256, one mixing block, while the silence check starts just one frame past
    // the clip's length.
    const Stereo s = MixFrames(out, length + 2000);
    EXPECT_GT(s.Energy(0, 0, 400), 1.0);
    EXPECT_NEAR(s.Energy(0), s.Energy(1), 1e-6);
    EXPECT_EQ(s.Both(length + 1), 0.0);
    ASSERT_EQ(out.trace().size(), 1u);
    EXPECT_EQ(out.trace()[0].voice, 7u);
    EXPECT_EQ(out.trace()[0].startFrame, 0);
    EXPECT_NEAR(static_cast<double>(out.trace()[0].endFrame), length, 256);
}

TEST(AudioMixer, PitchScalesHowLongASoundLasts) {
    play::MixedAudioOutput out(kRate);
    engine::AudioEvent fast = Start("Cash", 1);
    fast.pitch = 2.0f;
    out.Submit(fast);
    // Pitch 2 reads the clip twice as fast, so it should end at half its length. Blocks of 16
    // frames instead of 256 allow the end to be checked within 16 frames.
    MixFrames(out, LengthOf("Cash") + 1000, 16);
    ASSERT_EQ(out.trace().size(), 1u);
    EXPECT_NEAR(static_cast<double>(out.trace()[0].endFrame), LengthOf("Cash") / 2.0, 16);
}

// A spatial source: louder on the side it stands, quieter the further it is.
struct PanCase {
    const char* label;
    engine::Vector3 at;
    // Follows the sign of x, since the test puts the listener at the origin with its right along
    // +x: -2 is on the left, 2 and 20 are on the right.
    bool leftLouder;
};
// GoogleTest finds this by argument-dependent lookup and prints the label for a failing case
// instead of the struct's raw bytes.
void PrintTo(const PanCase& c, std::ostream* os) { *os << c.label; }

class AudioMixerPan : public ::testing::TestWithParam<PanCase> {};

TEST_P(AudioMixerPan, PansBySideAgainstTheListenersRight) {
    play::MixedAudioOutput out(kRate);
    out.SetListenerPose({0, 0, 0}, {1, 0, 0});
    engine::AudioEvent e = Start("HammerHit", 1);
    // Makes the sound fully positional. Without it the event would be flat, as in the one-shot
    // test above, where both ears get the same energy and no side could be three times louder.
    e.spatialBlend = 1.0f;
    e.position = GetParam().at;
    out.Submit(e);
    const Stereo s = MixFrames(out, 1000);
    if (GetParam().leftLouder)
        EXPECT_GT(s.Energy(0), 3.0 * s.Energy(1));
    else
        EXPECT_GT(s.Energy(1), 3.0 * s.Energy(0));
}

INSTANTIATE_TEST_SUITE_P(Sides, AudioMixerPan,
                         ::testing::Values(PanCase{"left", {-2, 0, 0.1f}, true}, PanCase{"right", {2, 0, 0.1f}, false},
                                           PanCase{"far_right", {20, 0, 1}, false}),
                         [](const auto& info) { return std::string(info.param.label); });

TEST(AudioMixer, DistanceAttenuatesAndAMovedSourceFollows) {
    // Uses a new mixer for each measurement, so no voice or pose carries over. The source stands
    // straight ahead at x = 0, which leaves distance as the only thing that changes.
    auto energyAt = [](float distance, bool moveAfterStart) {
        play::MixedAudioOutput out(kRate);
        out.SetListenerPose({0, 0, 0}, {1, 0, 0});
        engine::AudioEvent e = Start("HammerHit", 1, 5);
        e.spatialBlend = 1.0f;
        e.position = moveAfterStart ? engine::Vector3(0, 0, 1) : engine::Vector3(0, 0, distance);
        out.Submit(e);
        // Source 5 is moved before the first Mix, so no frame sounds at the starting distance of
        // 1. The total must therefore match that of a source which started at `distance`, within
        // 1e-6.
        if (moveAfterStart) out.SetSourcePosition(5, {0, 0, distance});
        return MixFrames(out, 1000).Both();
    };
    EXPECT_GT(energyAt(1.0f, false), 5.0 * energyAt(12.0f, false));
    EXPECT_NEAR(energyAt(12.0f, true), energyAt(12.0f, false), 1e-6);
}

TEST(AudioMixer, LoopsUntilStoppedAndStopEndsAtOnce) {
    play::MixedAudioOutput out(kRate);
    engine::AudioEvent e = Start("Footstep1", 3);
    e.kind = engine::AudioEventKind::Play;
    e.loop = true;
    out.Submit(e);
    const int length = LengthOf("Footstep1");
    const Stereo looped = MixFrames(out, 3 * length);
    // This window lies at the start of the third pass. A clip that did not loop would have ended
    // after `length` frames, so any energy here comes from the repeat.
    EXPECT_GT(looped.Both(2 * length, 2 * length + 200), 0.1);
    out.Submit(Of(engine::AudioEventKind::Stop, 3));
    // The sum must be exactly 0 from the first frame after the stop, so a fade-out tail would fail
    // here.
    EXPECT_EQ(MixFrames(out, 500).Both(), 0.0);
}

// Each way the game holds or silences a sounding voice, and what comes back after.
struct HoldCase {
    const char* label;
    // Plain function pointers; the lambdas in the table capture nothing, so they convert to them.
    void (*hold)(play::MixedAudioOutput&);
    void (*release)(play::MixedAudioOutput&);
    bool ignoreListenerPause;
    bool silentWhileHeld;
};
void PrintTo(const HoldCase& c, std::ostream* os) { *os << c.label; }

class AudioMixerHold : public ::testing::TestWithParam<HoldCase> {};

TEST_P(AudioMixerHold, HeldVoicesAreSilentAndComeBack) {
    const HoldCase& c = GetParam();
    play::MixedAudioOutput out(kRate);
    engine::AudioEvent e = Start("LevelUp", 9);
    e.ignoreListenerPause = c.ignoreListenerPause;
    out.Submit(e);
    // Gets the voice sounding before the hold. With the 2048 held frames, the release is checked
    // from frame 2304, or 0.288 s. In the cases where the hold leaves the voice playing, LevelUp
    // must still be audible that late.
    MixFrames(out, 256);
    c.hold(out);
    const Stereo held = MixFrames(out, 2048);
    if (c.silentWhileHeld)
        EXPECT_EQ(held.Both(), 0.0);
    else
        EXPECT_GT(held.Both(), 1.0);
    c.release(out);
    EXPECT_GT(MixFrames(out, 1024).Both(), 1.0);
}

INSTANTIATE_TEST_SUITE_P(
    Ways, AudioMixerHold,
    ::testing::Values(
        HoldCase{"source_paused", [](play::MixedAudioOutput& o) { o.Submit(Of(engine::AudioEventKind::Pause, 0)); },
                 [](play::MixedAudioOutput& o) { o.Submit(Of(engine::AudioEventKind::UnPause, 0)); }, false, true},
        HoldCase{"listener_paused", [](play::MixedAudioOutput& o) { o.SetListener(1.0f, true); },
                 [](play::MixedAudioOutput& o) { o.SetListener(1.0f, false); }, false, true},
        HoldCase{"listener_paused_but_ignored", [](play::MixedAudioOutput& o) { o.SetListener(1.0f, true); },
                 [](play::MixedAudioOutput& o) { o.SetListener(1.0f, false); }, true, false},
        HoldCase{"effects_muted", [](play::MixedAudioOutput& o) { o.SetGroupMuted(engine::AudioGroup::Effects, true); },
                 [](play::MixedAudioOutput& o) { o.SetGroupMuted(engine::AudioGroup::Effects, false); }, false, true},
        HoldCase{"music_muted_leaves_effects", [](play::MixedAudioOutput& o) { o.SetGroupMuted(engine::AudioGroup::Music, true); },
                 [](play::MixedAudioOutput& o) { o.SetGroupMuted(engine::AudioGroup::Music, false); }, false, false},
        HoldCase{"source_muted",
                 [](play::MixedAudioOutput& o) {
                     // A Changed event carries the source's volume, pitch and mute together.
                     // Volume and pitch are set to 1 so that mute is the only difference; the
                     // release sends the same event without the mute.
                     engine::AudioEvent m = Of(engine::AudioEventKind::Changed, 0);
                     m.sourceVolume = 1.0f;
                     m.mute = true;
                     m.pitch = 1.0f;
                     o.Submit(m);
                 },
                 [](play::MixedAudioOutput& o) {
                     engine::AudioEvent m = Of(engine::AudioEventKind::Changed, 0);
                     m.sourceVolume = 1.0f;
                     m.pitch = 1.0f;
                     o.Submit(m);
                 },
                 false, true}),
    [](const auto& info) { return std::string(info.param.label); });

TEST(AudioMixer, VolumesScaleTheStream) {
    auto energy = [](float listener, float source, float scale, bool ignoreListener) {
        play::MixedAudioOutput out(kRate);
        out.SetListener(listener, false);
        engine::AudioEvent e = Start("HammerHit", 1);
        e.volumeScale = scale;
        // sourceVolume already includes the one-shot's scale: 0.5 * 0.5 = 0.25, so a quarter of
        // the full energy is expected. A mixer that applied volumeScale once more would give an
        // eighth, far outside the 1% margin.
        e.sourceVolume = source * scale;
        e.ignoreListenerVolume = ignoreListener;
        out.Submit(e);
        return MixFrames(out, 1000).Both();
    };
    const double full = energy(1.0f, 1.0f, 1.0f, false);
    EXPECT_NEAR(energy(0.5f, 1.0f, 1.0f, false), full / 2.0, full * 0.01);
    EXPECT_NEAR(energy(1.0f, 0.5f, 0.5f, false), full / 4.0, full * 0.01);
    EXPECT_NEAR(energy(0.0f, 1.0f, 1.0f, true), full, full * 0.01);
}

TEST(AudioMixer, AClipWithoutASoundLogsOnceAndPlaysNothing) {
    engine::LogCapture log;
    play::MixedAudioOutput out(kRate);
    out.Submit(Start("NoSuchClip", 1));
    // A different voice with the same unknown clip: the single log line expected below is per clip
    // name, not per voice.
    out.Submit(Start("NoSuchClip", 2));
    EXPECT_EQ(MixFrames(out, 1000).Both(), 0.0);
    EXPECT_TRUE(out.trace().empty());
    int lines = 0;
    for (const auto& entry : log.entries())
        if (entry.message.find("NoSuchClip") != std::string::npos) ++lines;
    EXPECT_EQ(lines, 1);
}

TEST(AudioMixer, AFullRingDropsCommandsAndCountsThem) {
    play::MixedAudioOutput out(kRate);
    // Nothing mixes during the loop, so nothing empties the ring: the first kRingSize commands fit
    // and the last 10 are dropped. After one Mix there is room again, and the count stays at 10
    // because it is a running total.
    for (int i = 0; i < play::MixedAudioOutput::kRingSize + 10; ++i) out.SetListener(1.0f, false);
    EXPECT_EQ(out.commandsDropped(), 10);
    MixFrames(out, 256);
    out.SetListener(1.0f, false);
    EXPECT_EQ(out.commandsDropped(), 10);
}

// The engine's sources through the mixer: the events a scene's sources send are heard.
class AudioMixerEngineTest : public test::EngineTest {};

TEST_F(AudioMixerEngineTest, ASourcesPlayVolumeAndStopReachTheStream) {
    auto owned = std::make_unique<play::MixedAudioOutput>(kRate);
    // Taken before the pointer is moved into the audio system. Moving a unique_ptr leaves the
    // object where it is, so the reference holds as long as the audio system keeps this output.
    play::MixedAudioOutput& out = *owned;
    engine::AudioSystem::Get().SetOutput(std::move(owned));
    engine::GameObject* go = engine::GameObject::Create("speaker");
    auto* src = go->AddComponent<engine::AudioSource>();
    src->SetPlayOnAwake(false);
    src->SetClip(content::SoundClip("MenuMusic"));
    src->SetLoop(true);
    src->Play();
    Step(1);
    MixFrames(out, 3000);  // past the chord's swell
    const double loud = MixFrames(out, 2000).Both();
    EXPECT_GT(loud, 1.0);
    src->SetVolume(0.25f);
    // A quarter of the volume should give a quarter of the energy, but the two windows hear
    // different stretches of the music, so the margin is wide: anything from 0.05 to 0.45 of
    // `loud` passes.
    EXPECT_NEAR(MixFrames(out, 2000).Both(), loud / 4.0, loud * 0.2);
    engine::AudioSystem::Get().SetGroupMuted(engine::AudioGroup::Effects, true);
    EXPECT_EQ(MixFrames(out, 500).Both(), 0.0);
    engine::AudioSystem::Get().SetGroupMuted(engine::AudioGroup::Effects, false);
    src->Stop();
    EXPECT_EQ(MixFrames(out, 500).Both(), 0.0);
}

}  // namespace

namespace {

// Every clip name the content plays, read from its sources, has a sound in the table, and
// every sound of the table is heard.
TEST(SoundTable, EveryClipTheContentPlaysHasASound) {
    // Group 1 is the function and group 2 the clip name, so SoundClip("MenuMusic") yields
    // MenuMusic. \s* also matches a line break after the parenthesis. Only literal names are
    // found; a name passed in a variable is not.
    const std::regex clipCall(R"((AudioClip::Create|SoundClip)\(\s*"([^"]+)\")");
    std::set<std::string> names;
    for (const auto& entry : std::filesystem::recursive_directory_iterator(std::string(SORTLINE_SOURCE_DIR) + "/content")) {
        if (entry.path().extension() != ".cpp" && entry.path().extension() != ".h") continue;
        std::ifstream in(entry.path());
        // The extra parentheses around the first iterator keep this from being parsed as a
        // function declaration.
        const std::string text((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
        for (auto it = std::sregex_iterator(text.begin(), text.end(), clipCall); it != std::sregex_iterator(); ++it)
            names.insert((*it)[2].str());
    }
    // With no names the loop below would pass without checking anything, so too small a set ends
    // the test here.
    ASSERT_GE(names.size(), 10u) << "the content's clips were not found";
    for (const std::string& name : names) EXPECT_NE(content::FindSound(name), nullptr) << name;
    for (const content::SoundEntry& e : content::SoundTable()) {
        const std::vector<float> pcm = engine::RenderSynth(e.sound, kRate);
        // The peak uses absolute values so negative swings count too. A sound must rise above 0.05
        // to be audible and stay within full scale, 1.0.
        double peak = 0.0;
        for (float v : pcm) peak = std::max(peak, std::fabs(static_cast<double>(v)));
        EXPECT_GT(peak, 0.05) << e.clip;
        EXPECT_LE(peak, 1.0) << e.clip;
    }
}

}  // namespace
