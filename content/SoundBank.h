#pragma once
// The game's sounds, made in code: one entry per clip name the content plays.
#include <string_view>
#include <vector>

#include "engine/media/AudioClip.h"
#include "engine/media/Synth.h"

namespace game {
class ItemPickandPlace;
}

namespace content {

struct SoundEntry {
    std::string_view clip;
    engine::SynthSound sound;
};

// Every clip name with its sound, in one table; the window's audio renders them all.
const std::vector<SoundEntry>& SoundTable();

// The entry for a clip name, or null.
const SoundEntry* FindSound(std::string_view clip);

// A clip of the table, as long as its sound (one shared clip per name).
engine::AudioClipPtr SoundClip(std::string_view clip);

// The hands' sounds on an item that is picked up and thrown.
void GiveHandlingSounds(game::ItemPickandPlace& item);

}  // namespace content
