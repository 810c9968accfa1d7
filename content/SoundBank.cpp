#include "content/SoundBank.h"

#include <algorithm>
#include <map>
#include <string>

#include "interaction/ItemPickandPlace.h"

namespace content {
namespace {

using engine::SynthLayer;
using engine::SynthSound;
using engine::Wave;

SynthLayer Tone(Wave wave, float hz, float start, float length, float decay, float gain) {
    SynthLayer l;
    l.wave = wave;
    l.startHz = l.endHz = hz;
    l.start = start;
    l.length = length;
    l.decay = decay;
    l.gain = gain;
    return l;
}

SynthLayer Glide(Wave wave, float fromHz, float toHz, float start, float length, float decay, float gain) {
    SynthLayer l = Tone(wave, fromHz, start, length, decay, gain);
    l.endHz = toHz;
    return l;
}

SynthLayer Noise(float start, float length, float decay, float gain, float lowpassHz, float highpassHz = 0.0f) {
    SynthLayer l = Tone(Wave::Noise, 0.0f, start, length, decay, gain);
    l.lowpassHz = lowpassHz;
    l.highpassHz = highpassHz;
    return l;
}

// A swish: noise that swells and fades, brightest in its middle.
SynthLayer Swish(float start, float length, float gain, float lowpassHz, float highpassHz) {
    SynthLayer l = Noise(start, length, 0.0f, gain, lowpassHz, highpassHz);
    l.attack = length * 0.45f;
    l.decay = length * 0.25f;
    return l;
}

SynthSound Click(float hz) {
    return SynthSound{{Noise(0.0f, 0.012f, 0.003f, 0.35f, 6000.0f, 800.0f), Tone(Wave::Sine, hz, 0.0f, 0.06f, 0.012f, 0.4f)},
                      1.0f};
}

SynthSound Footstep(float lowpassHz) {
    return SynthSound{{Noise(0.0f, 0.09f, 0.022f, 0.9f, lowpassHz, 60.0f),
                       Tone(Wave::Sine, 90.0f, 0.0f, 0.07f, 0.02f, 0.25f)},
                      0.7f};
}

// A soft chord loop: three sine voices per chord, four chords of two seconds.
SynthSound MenuMusic() {
    SynthSound s;
    s.gain = 0.5f;
    const float chords[4][3] = {{261.63f, 329.63f, 392.0f},
                                {220.0f, 261.63f, 329.63f},
                                {174.61f, 220.0f, 261.63f},
                                {196.0f, 246.94f, 293.66f}};
    for (int c = 0; c < 4; ++c) {
        for (float hz : chords[c]) {
            SynthLayer l = Tone(Wave::Sine, hz, 2.0f * static_cast<float>(c), 2.0f, 0.0f, 0.12f);
            l.attack = 0.3f;
            l.vibratoHz = 5.0f;
            l.vibratoDepth = 0.002f;
            s.layers.push_back(l);
        }
        s.layers.push_back(Tone(Wave::Triangle, chords[c][0] / 2.0f, 2.0f * static_cast<float>(c), 2.0f, 1.2f, 0.15f));
    }
    return s;
}

std::vector<SoundEntry> MakeTable() {
    std::vector<SoundEntry> t;
    t.push_back({"UIClick", Click(1800.0f)});
    t.push_back({"ButtonClick", Click(1400.0f)});
    // Two notes rising, a register's chime.
    t.push_back({"Cash",
                 SynthSound{{Tone(Wave::Sine, 1318.5f, 0.0f, 0.25f, 0.09f, 0.45f),
                             Tone(Wave::Sine, 2637.0f, 0.0f, 0.15f, 0.04f, 0.12f),
                             Tone(Wave::Sine, 2093.0f, 0.12f, 0.38f, 0.14f, 0.45f),
                             Tone(Wave::Sine, 4186.0f, 0.12f, 0.2f, 0.05f, 0.1f)},
                            0.9f}});
    t.push_back({"LevelUp",
                 SynthSound{{Tone(Wave::Triangle, 523.25f, 0.0f, 0.3f, 0.15f, 0.4f),
                             Tone(Wave::Triangle, 659.25f, 0.18f, 0.3f, 0.15f, 0.4f),
                             Tone(Wave::Triangle, 783.99f, 0.36f, 0.3f, 0.15f, 0.4f),
                             Tone(Wave::Triangle, 1046.5f, 0.54f, 0.9f, 0.35f, 0.45f)},
                            0.9f}});
    t.push_back({"MenuMusic", MenuMusic()});
    // A box set down on the dock: a dull thud and a scuff.
    t.push_back({"BoxDelivered",
                 SynthSound{{Glide(Wave::Sine, 110.0f, 55.0f, 0.0f, 0.35f, 0.1f, 0.8f),
                             Noise(0.0f, 0.2f, 0.05f, 0.5f, 900.0f, 80.0f)},
                            0.9f}});
    t.push_back({"Footstep1", Footstep(700.0f)});
    t.push_back({"Footstep2", Footstep(560.0f)});
    t.push_back({"DustBinSweep", SynthSound{{Swish(0.0f, 0.35f, 0.6f, 4000.0f, 700.0f)}, 1.0f}});
    t.push_back({"MopWipe",
                 SynthSound{{Swish(0.0f, 0.22f, 0.5f, 2500.0f, 300.0f), Swish(0.24f, 0.24f, 0.5f, 2200.0f, 300.0f)}, 1.0f}});
    t.push_back({"HammerHit",
                 SynthSound{{Noise(0.0f, 0.02f, 0.005f, 0.8f, 8000.0f, 1000.0f),
                             Tone(Wave::Sine, 220.0f, 0.0f, 0.28f, 0.07f, 0.6f),
                             Tone(Wave::Sine, 587.0f, 0.0f, 0.18f, 0.04f, 0.25f)},
                            0.9f}});
    t.push_back({"PaintStroke", SynthSound{{Swish(0.0f, 0.28f, 0.45f, 1800.0f, 200.0f)}, 1.0f}});
    // Hands taking an item: a short soft lift; throwing: a whoosh that falls in pitch.
    t.push_back({"ItemPick",
                 SynthSound{{Noise(0.0f, 0.08f, 0.025f, 0.5f, 1500.0f, 150.0f),
                             Glide(Wave::Sine, 300.0f, 420.0f, 0.0f, 0.08f, 0.03f, 0.2f)},
                            0.8f}});
    t.push_back({"ItemThrow",
                 SynthSound{{Swish(0.0f, 0.3f, 0.7f, 3000.0f, 400.0f),
                             Glide(Wave::Sine, 500.0f, 200.0f, 0.0f, 0.3f, 0.12f, 0.08f)},
                            1.0f}});
    // Riding: the trolley's wheels rumble, the hoverboard hums; both loop for a second.
    SynthLayer rumble = Noise(0.0f, 1.0f, 0.0f, 0.6f, 300.0f, 40.0f);
    rumble.attack = 0.05f;
    SynthLayer rattle = Noise(0.0f, 1.0f, 0.0f, 0.15f, 2500.0f, 900.0f);
    rattle.attack = 0.05f;
    t.push_back({"TrolleyRide", SynthSound{{rumble, rattle}, 0.8f}});
    SynthLayer hum = Tone(Wave::Saw, 110.0f, 0.0f, 1.0f, 0.0f, 0.25f);
    hum.lowpassHz = 700.0f;
    hum.attack = 0.05f;
    hum.vibratoHz = 3.0f;
    hum.vibratoDepth = 0.01f;
    SynthLayer whine = Tone(Wave::Sine, 440.0f, 0.0f, 1.0f, 0.0f, 0.08f);
    whine.attack = 0.05f;
    t.push_back({"HoverboardRide", SynthSound{{hum, whine, Noise(0.0f, 1.0f, 0.0f, 0.05f, 4000.0f, 1500.0f)}, 0.8f}});
    // The robbery: a warning for a thief coming in, the broom's swing, a thief hit and falling.
    t.push_back({"ThiefAlarm",
                 SynthSound{{Tone(Wave::Square, 880.0f, 0.0f, 0.2f, 0.05f, 0.25f),
                             Tone(Wave::Square, 660.0f, 0.22f, 0.2f, 0.05f, 0.25f)},
                            0.8f}});
    t.push_back({"BroomSwing", SynthSound{{Swish(0.0f, 0.25f, 0.6f, 3500.0f, 500.0f)}, 1.0f}});
    t.push_back({"ThiefHit",
                 SynthSound{{Noise(0.0f, 0.05f, 0.01f, 0.7f, 5000.0f, 600.0f),
                             Tone(Wave::Sine, 180.0f, 0.0f, 0.2f, 0.05f, 0.5f)},
                            0.9f}});
    t.push_back({"ThiefDeath", SynthSound{{Glide(Wave::Triangle, 400.0f, 120.0f, 0.0f, 0.6f, 0.3f, 0.5f)}, 0.9f}});
    return t;
}

}  // namespace

const std::vector<SoundEntry>& SoundTable() {
    static const std::vector<SoundEntry> table = MakeTable();
    return table;
}

const SoundEntry* FindSound(std::string_view clip) {
    for (const SoundEntry& e : SoundTable())
        if (e.clip == clip) return &e;
    return nullptr;
}

engine::AudioClipPtr SoundClip(std::string_view clip) {
    static std::map<std::string, engine::AudioClipPtr, std::less<>> clips;
    if (auto it = clips.find(clip); it != clips.end()) return it->second;
    float length = 0.0f;
    if (const SoundEntry* e = FindSound(clip))
        for (const engine::SynthLayer& l : e->sound.layers) length = std::max(length, l.start + l.length);
    auto made = engine::AudioClip::Create(std::string(clip), length);
    clips.emplace(std::string(clip), made);
    return made;
}

void GiveHandlingSounds(game::ItemPickandPlace& item) {
    item.itemPickSound = SoundClip("ItemPick");
    item.itemThrowSound = SoundClip("ItemThrow");
}

}  // namespace content
