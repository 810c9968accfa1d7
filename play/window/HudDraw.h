#pragma once
// Draws the engine's UI draw list through Dear ImGui's draw lists, in its order, at the
// positions the layout computed: images (with their fill), texts (rich-text runs, sizes,
// alignment, wrapping), the looks of pressed and disabled widgets, the masks' clipping
// and a dimming overlay's hole. Needs an ImGui frame; no GL.
#include <functional>
#include <string>
#include <string_view>
#include <vector>

#include "engine/math/Vector3.h"
#include "engine/ui/UiDrawList.h"

struct ImDrawList;
struct ImFont;

namespace play {

class PictureAtlas;

// The HUD's fonts, rasterised at a ladder of pixel sizes, so that text is drawn from
// glyphs made at (nearly) its own size: a glyph shrunk from a big one loses thin strokes.
struct HudFonts {
    struct Rung {
        float pixels = 0;
        ImFont* regular = nullptr;
        ImFont* bold = nullptr;
        bool arabic = false;  // holds the Arabic letters and presentation forms too
    };
    std::vector<Rung> rungs;  // ascending
    ImFont* regular = nullptr;  // a middle rung with every range
    ImFont* bold = nullptr;     // regular when there is no bold face
    // The face made nearest to `pixels` (among those with Arabic when asked).
    ImFont* For(float pixels, bool bold, bool arabic) const;
};

// The HUD's fonts, with Latin and Arabic (presentation forms included), from the first
// installed font that has them (fonts-dejavu-core); ImGui's own font, with a logged
// warning, when none is. Needs an ImGui context; the caller's back-end builds the atlas.
HudFonts LoadHudFonts();
// The code points of the text that the font has no glyph for.
std::u32string MissingGlyphs(const ImFont& font, std::string_view utf8);

// Maps an item's corner to window pixels from the top left; false hides the item (behind
// the camera). Screen canvases map (x, y) to (x, height - y).
using CornerMap = std::function<bool(const engine::Vector3& corner, float& x, float& y)>;

// Draws items [from, to) of the list.
// Images with a sprite show its picture from `pictures` (tinted by their colour); without
// an atlas they show as their colour.
void DrawUiItems(const engine::UiDrawList& list, int from, int to, ImDrawList& out, const HudFonts& fonts,
                 const CornerMap& map, float windowHeight, PictureAtlas* pictures = nullptr);

// Draws one item of a world-space canvas laid flat into `out`: its box from (0, 0) at the
// top left to (width, height), its text sizes (world units) times `pixelsPerUnit`. The
// world front-end carries the result onto the canvas's place in the world.
void DrawFlatItem(const engine::UiDrawItem& item, float width, float height, float pixelsPerUnit, ImDrawList& out,
                  const HudFonts& fonts, PictureAtlas* pictures);

// The colour a widget's graphic shows in its selection state (pressed darker, disabled
// darker and half faded), as a UI toolkit's default tints do.
engine::Color TintFor(const engine::UiDrawItem& item);

}  // namespace play
