/*
 * Turns laid-out UI items into ImGui triangles and glyphs, and loads the fonts they use. Each item
 * becomes a Quad of four window-pixel corners; images go through DrawImageItem to flat, filled or
 * radial shapes, while texts are wrapped by LayOut and then placed by DrawText. Drawing shares one
 * static scratch whose contents last only until the next text or radial fill, so it must stay on
 * one thread. Fonts have to be loaded before the first text is drawn, and sprites are looked up in
 * the picture atlas as their items come up.
 */
#include "play/window/HudDraw.h"

#include <imgui.h>

#include <algorithm>
#include <cmath>
#include <filesystem>
#include <string>
#include <vector>

#include "engine/core/Debug.h"
#include "engine/text/Utf8.h"
#include "play/window/PictureAtlas.h"

namespace play {
namespace {

constexpr float kHudPi = 3.14159265358979f;

// Channels outside 0..1 are clamped before scaling, so an overbright colour cannot wrap round in
// its byte. The result is rounded: 0.5 gives 127.5, which becomes 128.
ImU32 ToImColor(const engine::Color& c) {
    auto b = [](float v) { return static_cast<int>(std::lround(std::clamp(v, 0.0f, 1.0f) * 255.0f)); };
    return IM_COL32(b(c.r), b(c.g), b(c.b), b(c.a));
}

// Storage the drawing reuses from frame to frame, so a steady HUD allocates nothing (like
// ImGui itself, one thread draws).
struct HudDrawScratch {
    // Clearing these vectors keeps their capacity, which is what spares the allocations on later
    // frames.
    std::vector<ImVec2> fan;
    // A stretch of one run on one line. `run` points into the item being drawn, so a piece is
    // meaningless once that item's runs change or go away.
    struct Piece {
        const engine::TextRun* run;
        size_t begin, end;  // the run's text [begin, end)
        float width;
    };
    struct Line {
        // Pieces are named by index and count rather than by pointer, because the piece vector may
        // move while it grows.
        size_t firstPiece = 0, pieces = 0;
        float width = 0.0f;
        float height = 0.0f;
    };
    std::vector<Piece> pieces;
    std::vector<Line> lines;
};
HudDrawScratch& DrawScratch() {
    static HudDrawScratch scratch;
    return scratch;
}

// A box on screen, possibly tilted or in perspective. At blends along the bottom and top edges by
// u and then between them by v, so At(0, 0) is p[0], At(1, 1) is p[2] and At(0.5, 0.5) is the mean
// of the four corners.
struct Quad {
    ImVec2 p[4];                         // lower-left, upper-left, upper-right, lower-right (window pixels)
    ImVec2 At(float u, float v) const {  // u across, v up
        const ImVec2 bottom(p[0].x + (p[3].x - p[0].x) * u, p[0].y + (p[3].y - p[0].y) * u);
        const ImVec2 top(p[1].x + (p[2].x - p[1].x) * u, p[1].y + (p[2].y - p[1].y) * u);
        return ImVec2(bottom.x + (top.x - bottom.x) * v, bottom.y + (top.y - bottom.y) * v);
    }
};

// The picture an image samples, if any: its place in the atlas.
struct Skin {
    ImTextureID texture = nullptr;
    // The atlas counts v from the picture's top while the image counts it from the bottom, so At
    // turns it over: v = 0 reads v1 and v = 1 reads v0.
    PictureAtlas::Uv uv;
    // The atlas point for a point (u across, v up) of the image.
    ImVec2 At(float u, float v) const { return ImVec2(uv.u0 + (uv.u1 - uv.u0) * u, uv.v1 - (uv.v1 - uv.v0) * v); }
};

// Draws the part of the image between (u0, v0) and (u1, v1). The same fractions pick the screen
// corners and the atlas corners, so a half-full bar shows half of its picture instead of a
// squeezed whole one.
void FillQuad(ImDrawList& out, const Quad& q, float u0, float v0, float u1, float v1, ImU32 col,
              const Skin* skin = nullptr) {
    if (skin)
        out.AddImageQuad(skin->texture, q.At(u0, v0), q.At(u0, v1), q.At(u1, v1), q.At(u1, v0), skin->At(u0, v0),
                         skin->At(u0, v1), skin->At(u1, v1), skin->At(u1, v0), col);
    else
        out.AddQuadFilled(q.At(u0, v0), q.At(u0, v1), q.At(u1, v1), q.At(u1, v0), col);
}

// A radial fill as a fan from the centre over the swept part of the rectangle.
void FillRadial(ImDrawList& out, const Quad& q, const engine::UiDrawItem& item, ImU32 col, const Skin* skin) {
    // 90 is taken off when the angle is turned into a direction, so 0 becomes (cos -90, sin -90) =
    // (0, -1), straight down in a space where v goes up.
    float startDeg = 0.0f;  // 0 = bottom, counter-clockwise about the centre in degrees
    float span = 360.0f;
    ImVec2 centre(0.5f, 0.5f);
    switch (item.fillMethod) {
        case engine::Image::FillMethod::Radial360:
            // Origins 0, 1, 2 and 3 start at the bottom, right, top and left: origin 1 gives 90,
            // which points along +u.
            startDeg = item.fillOrigin * 90.0f;
            break;
        case engine::Image::FillMethod::Radial180:
            // The fan's centre sits in the middle of one edge. With origin 0 it is the bottom
            // edge, and a counter-clockwise fill starts at 90 (pointing right) and passes over the
            // top to the left.
            span = 180.0f;
            startDeg = item.fillOrigin * 90.0f + 90.0f;
            centre = item.fillOrigin == 0   ? ImVec2(0.5f, 0.0f)
                     : item.fillOrigin == 1 ? ImVec2(1.0f, 0.5f)
                     : item.fillOrigin == 2 ? ImVec2(0.5f, 1.0f)
                                            : ImVec2(0.0f, 0.5f);
            break;
        default:
            span = 90.0f;
            centre = item.fillOrigin == 0   ? ImVec2(0, 0)
                     : item.fillOrigin == 1 ? ImVec2(0, 1)
                     : item.fillOrigin == 2 ? ImVec2(1, 1)
                                            : ImVec2(1, 0);
            startDeg = item.fillOrigin * 90.0f + 90.0f;
            break;
    }
    // The sign carries the direction. A quarter-full Radial360 sweeps 360 * 0.25 = 90 degrees,
    // negated when it runs clockwise.
    const float sweep = span * item.fillAmount * (item.fillClockwise ? -1.0f : 1.0f);
    // About one step for every 6 degrees, so a 90-degree sweep takes 15. The minimum of two keeps
    // a tiny sweep from having no triangles.
    const int steps = std::max(2, static_cast<int>(std::fabs(sweep) / 6.0f));
    std::vector<ImVec2>& pts = DrawScratch().fan;  // in the image's (u, v)
    pts.clear();
    pts.push_back(centre);
    for (int i = 0; i <= steps; ++i) {
        const float a = (startDeg - 90.0f + sweep * static_cast<float>(i) / static_cast<float>(steps)) * kHudPi / 180.0f;
        // From the centre toward the angle until the rectangle's edge.
        const float dx = std::cos(a), dy = std::sin(a);
        // Finds how far the ray goes before it meets the unit square: each axis it moves along
        // gives a distance to that side, and the smallest wins. The 1e-6 limits keep a nearly
        // axis-parallel ray from dividing by almost zero. From (0.5, 0.5) pointing right, t is 0.5
        // and the point is (1, 0.5).
        float t = 1e9f;
        if (dx > 1e-6f) t = std::min(t, (1.0f - centre.x) / dx);
        if (dx < -1e-6f) t = std::min(t, -centre.x / dx);
        if (dy > 1e-6f) t = std::min(t, (1.0f - centre.y) / dy);
        if (dy < -1e-6f) t = std::min(t, -centre.y / dy);
        if (t > 1e8f) t = 0.0f;
        pts.push_back(ImVec2(centre.x + dx * t, centre.y + dy * t));
    }
    if (!skin) {
        for (size_t i = 1; i + 1 < pts.size(); ++i)
            out.AddTriangleFilled(q.At(pts[0].x, pts[0].y), q.At(pts[i].x, pts[i].y), q.At(pts[i + 1].x, pts[i + 1].y),
                                  col);
        return;
    }
    // The textured fan is written straight into the draw list. PrimReserve must be given exactly
    // the number of indices and vertices written below, three of each per triangle, and the pushed
    // texture has to be popped so that later shapes get their own back.
    out.PushTextureID(skin->texture);
    const int tris = static_cast<int>(pts.size()) - 2;
    out.PrimReserve(tris * 3, tris * 3);
    for (int i = 1; i <= tris; ++i)
        for (const ImVec2& p : {pts[0], pts[static_cast<size_t>(i)], pts[static_cast<size_t>(i) + 1]}) {
            // The index is written before its vertex, because PrimWriteVtx moves _VtxCurrentIdx on
            // to the next one.
            out.PrimWriteIdx(static_cast<ImDrawIdx>(out._VtxCurrentIdx));
            out.PrimWriteVtx(q.At(p.x, p.y), skin->At(p.x, p.y), col);
        }
    out.PopTextureID();
}

// Filled images draw only their filled share, from the side the origin names: with f = 0.25, a
// horizontal fill covers u 0..0.25, or 0.75..1 for origin 1. An amount of zero or less draws
// nothing, and other image types cover the whole quad.
void DrawImage(ImDrawList& out, const Quad& q, const engine::UiDrawItem& item, ImU32 col, const Skin* skin) {
    if (item.imageType == engine::Image::Type::Filled) {
        const float f = item.fillAmount;
        if (f <= 0.0f) return;
        switch (item.fillMethod) {
            case engine::Image::FillMethod::Horizontal:
                item.fillOrigin == 1 ? FillQuad(out, q, 1.0f - f, 0, 1, 1, col, skin)
                                     : FillQuad(out, q, 0, 0, f, 1, col, skin);
                return;
            case engine::Image::FillMethod::Vertical:
                item.fillOrigin == 1 ? FillQuad(out, q, 0, 1.0f - f, 1, 1, col, skin)
                                     : FillQuad(out, q, 0, 0, 1, f, col, skin);
                return;
            default:
                FillRadial(out, q, item, col, skin);
                return;
        }
    }
    FillQuad(out, q, 0, 0, 1, 1, col, skin);
}

// A dimming overlay around its hole (axis-aligned, in window pixels).
void DrawHollow(ImDrawList& out, const Quad& q, const engine::Rect& hole, float windowHeight, ImU32 col) {
    // The overlay becomes four bands that meet without overlapping, since a translucent colour
    // laid twice would show as a darker strip. In a 100 x 100 window fully covered, a hole of x
    // 40..60, y 20..50 (y up) spans 50..80 counted from the top: bands fill above 50 and below 80,
    // then the left and right of the hole between them.
    const float x0 = std::min({q.p[0].x, q.p[1].x}), x1 = std::max({q.p[2].x, q.p[3].x});
    const float y0 = std::min({q.p[1].y, q.p[2].y}), y1 = std::max({q.p[0].y, q.p[3].y});
    // Clamping the hole to the overlay keeps the bands inside it; a hole wholly outside collapses
    // to an edge and the bands then cover everything.
    const float hx0 = std::clamp(hole.xMin(), x0, x1), hx1 = std::clamp(hole.xMax(), x0, x1);
    const float hy0 = std::clamp(windowHeight - hole.yMax(), y0, y1),
                hy1 = std::clamp(windowHeight - hole.yMin(), y0, y1);
    out.AddRectFilled(ImVec2(x0, y0), ImVec2(x1, hy0), col);
    out.AddRectFilled(ImVec2(x0, hy1), ImVec2(x1, y1), col);
    out.AddRectFilled(ImVec2(x0, hy0), ImVec2(hx0, hy1), col);
    out.AddRectFilled(ImVec2(hx1, hy0), ImVec2(x1, hy1), col);
}

// FLT_MAX and a wrap width of 0 turn off ImGui's own wrapping, because LayOut decides where lines
// break.
float TextWidth(ImFont* font, float size, const char* begin, const char* end) {
    return font->CalcTextSizeA(size, FLT_MAX, 0.0f, begin, end).x;
}

// Any code point from U+0600 up, a bad byte's replacement included.
bool HasArabic(const std::string& s) {
    // Decides whether a run needs a rung with the Arabic ranges. Lead bytes below 0xD8 encode code
    // points under U+0600, so "é" (0xC3 0xA9) gives false. The validity check runs only on text
    // with bytes above ASCII and catches strays such as a lone 0x80.
    bool ascii = true;
    for (char ch : s) {
        const auto byte = static_cast<unsigned char>(ch);
        if (byte >= 0xD8) return true;  // a lead byte of U+0600 or above, or no UTF-8 at all
        ascii = ascii && byte < 0x80;
    }
    return !ascii && !engine::utf8::IsValid(s);
}

// Shrinking a text to fit its box stops here.
constexpr float kSmallestShrunkText = 13.0f;

// Text sizes land on whole pixels, as the glyphs were made.
float PixelSize(float size) { return std::max(1.0f, std::round(size)); }

// Greedy word wrap over the runs into the scratch's lines; new lines break lines. Sizes
// are the runs' times `unit` times `scale`.
void LayOut(const engine::UiDrawItem& item, const HudFonts& fonts, float maxWidth, float unit, float scale) {
    using Piece = HudDrawScratch::Piece;
    using Line = HudDrawScratch::Line;
    std::vector<Piece>& pieces = DrawScratch().pieces;
    std::vector<Line>& lines = DrawScratch().lines;
    pieces.clear();
    lines.clear();
    // There is one line from the start, so lines.back() is valid even for an item without text,
    // which then measures as a single line of height 0.
    lines.emplace_back();
    for (const engine::TextRun& run : item.runs) {
        const float size = PixelSize(run.size * unit * scale);
        // DrawText picks size and font again from the same run, unit and scale; the two must
        // agree, or the widths measured here would not match the glyphs drawn.
        ImFont* font = fonts.For(size, run.bold, HasArabic(run.text));
        size_t i = 0;
        while (i < run.text.size()) {
            if (run.text[i] == '\n') {
                // A line ended by a newline with nothing on it still takes the run's size as its
                // height, so blank lines keep their space.
                if (lines.back().height == 0.0f) lines.back().height = size;
                lines.push_back(Line{pieces.size(), 0, 0.0f, 0.0f});
                ++i;
                continue;
            }
            // A word with the spaces after it.
            size_t end = i;
            while (end < run.text.size() && run.text[end] != ' ' && run.text[end] != '\n') ++end;
            while (end < run.text.size() && run.text[end] == ' ') ++end;
            // The width includes the trailing spaces, so they count both toward the wrap and
            // toward the line's width when it is aligned.
            const float w = TextWidth(font, size, run.text.data() + i, run.text.data() + end);
            // A word that overflows starts a new line unless the current one is empty, so a word
            // wider than the box gets a line to itself instead of looping. With maxWidth 100,
            // words of 60 and 45 make 105 and break. The half pixel forgives rounding in the
            // measured widths.
            if (lines.back().width > 0.0f && lines.back().width + w > maxWidth + 0.5f)
                lines.push_back(Line{pieces.size(), 0, 0.0f, 0.0f});
            Line& line = lines.back();
            // Consecutive words of one run on one line are merged into a single piece and drawn
            // with one call. The test on line.pieces matters after a break: pieces.back() then
            // belongs to the line before, even if the run is the same.
            if (line.pieces > 0 && pieces.back().run == &run) {
                pieces.back().end = end;
                pieces.back().width += w;
            } else {
                pieces.push_back(Piece{&run, i, end, w});
                ++line.pieces;
            }
            line.width += w;
            line.height = std::max(line.height, size);
            i = end;
        }
    }
}

// `unit` scales the runs' sizes (a world canvas's units to pixels).
void DrawText(ImDrawList& out, const Quad& q, const engine::UiDrawItem& item, const HudFonts& fonts,
              float unit = 1.0f) {
    // Text is set level inside the box that the corners span, so a tilted quad does not tilt its
    // letters.
    if (!fonts.regular) return;
    const float left = std::min(q.p[0].x, q.p[1].x), right = std::max(q.p[2].x, q.p[3].x);
    const float top = std::min(q.p[1].y, q.p[2].y), bottom = std::max(q.p[0].y, q.p[3].y);
    // These references stay good through the loop below, because LayOut clears and refills the
    // same vectors.
    const std::vector<HudDrawScratch::Line>& lines = DrawScratch().lines;
    const std::vector<HudDrawScratch::Piece>& pieces = DrawScratch().pieces;
    // A text that would spill out of its box shrinks until it fits (to a readable floor),
    // as a label sized for its longest word would.
    float scale = 1.0f;
    float total = 0.0f;
    for (;;) {
        // Every new scale needs a fresh layout, since smaller words may wrap into fewer lines.
        LayOut(item, fonts, right - left, unit, scale);
        total = 0.0f;
        float widest = 0.0f;
        for (const auto& l : lines) total += l.height * 1.15f * item.lineSpacing, widest = std::max(widest, l.width);
        // The one-pixel slack is wider than LayOut's half pixel, so a line that was wrapped to fit
        // does not count as spilling; only a single overlong word can be too wide.
        const bool spills = total > bottom - top + 1.0f || widest > right - left + 1.0f;
        float smallest = 1e9f;
        for (const engine::TextRun& r : item.runs) smallest = std::min(smallest, r.size * unit * scale * 0.92f);
        // `smallest` is the size the smallest run would have after one more step, so the loop
        // stops before going under the floor. A run of 20 may shrink five times, to about 13.2; a
        // sixth step would give 12.1. A run of 14 is not shrunk at all, as 12.9 is already too
        // small.
        if (!spills || smallest < kSmallestShrunkText) break;
        scale *= 0.92f;
    }
    // The alignment scales the spare height: 40 pixels of text in a box of 100 start 30 down at a
    // fraction of 0.5. When the text is still too tall the spare is negative, and a centred text
    // runs over equally at both ends.
    float y = top + (bottom - top - total) * engine::VerticalAlignment(item.alignment);
    for (const auto& l : lines) {
        float x = left + (right - left - l.width) * engine::HorizontalAlignment(item.alignment);
        // The same height formula as in the measuring loop; if only one of them changed, the block
        // would no longer sit where `total` placed it. A smaller run is centred in the height of
        // its line.
        const float lineHeight = l.height * 1.15f * item.lineSpacing;
        for (size_t k = l.firstPiece; k < l.firstPiece + l.pieces; ++k) {
            const HudDrawScratch::Piece& p = pieces[k];
            const engine::TextRun& r = *p.run;
            const float size = PixelSize(r.size * unit * scale);
            ImFont* font = fonts.For(size, r.bold, HasArabic(r.text));
            // On whole pixels: a glyph drawn between pixels smears its thin strokes.
            const ImVec2 at(std::round(x), std::round(y + (lineHeight - size) * 0.5f));
            const ImU32 col = ToImColor(r.color);
            const char* begin = r.text.data() + p.begin;
            const char* end = r.text.data() + p.end;
            out.AddText(font, size, at, col, begin, end);
            // Without a bold face, bold is imitated by drawing the text a second time one pixel to
            // the right.
            if (r.bold && fonts.bold == fonts.regular) out.AddText(font, size, ImVec2(at.x + 1.0f, at.y), col, begin, end);
            // x advances by the unrounded width, so rounding each piece's position does not add up
            // along the line.
            x += p.width;
        }
        y += lineHeight;
    }
}

}  // namespace

namespace {

const char* kFontFiles[] = {"/usr/share/fonts/truetype/dejavu/DejaVuSans.ttf",
                            "/usr/share/fonts/truetype/noto/NotoSans-Regular.ttf"};
const char* kBoldFontFiles[] = {"/usr/share/fonts/truetype/dejavu/DejaVuSans-Bold.ttf",
                                "/usr/share/fonts/truetype/noto/NotoSans-Bold.ttf"};
// Latin, punctuation, currency and arrows at every rung; Arabic and both presentation-form
// blocks besides at a few.
const ImWchar kLatinRanges[] = {0x0020, 0x00FF, 0x0100, 0x017F, 0x2000, 0x206F, 0x20A0, 0x20CF, 0x2190, 0x21FF, 0};
// ImGui reads ranges as pairs of first and last code point ended by a 0, and keeps only the
// pointer until the atlas is built, so these arrays need static lifetime.
const ImWchar kGlyphRanges[] = {0x0020, 0x00FF, 0x0100, 0x017F, 0x2000, 0x206F, 0x20A0, 0x20CF, 0x2190,
                                0x21FF, 0x0600, 0x06FF, 0xFB50, 0xFDFF, 0xFE70, 0xFEFF, 0};
// The sizes glyphs are made at: every few pixels where text is small, wider steps above.
constexpr float kRungs[] = {9, 10, 11, 12, 13, 14, 15, 16, 18, 20, 22, 24, 27, 30, 34, 38, 43, 48, 56, 64};
// Each value must also stand in kRungs, where LoadHudFonts looks for exact matches; a size missing
// there would give no Arabic rung. Limiting the large Arabic ranges to four sizes keeps the font
// texture smaller.
constexpr float kArabicRungs[] = {16, 24, 34, 48};

const char* FirstExisting(const char* const* files, size_t n) {
    for (size_t i = 0; i < n; ++i)
        if (std::filesystem::exists(files[i])) return files[i];
    return nullptr;
}

// A null file gives a null font, which lets the caller pass on a missing bold face without a check
// of its own.
ImFont* Load(const char* file, float pixels, bool arabic) {
    if (!file) return nullptr;
    ImFontConfig cfg;
    // Hinted to the pixel grid and not stretched across it: crisp stems at small sizes.
    cfg.OversampleH = 1;
    cfg.OversampleV = 1;
    cfg.PixelSnapH = true;
    return ImGui::GetIO().Fonts->AddFontFromFileTTF(file, pixels, &cfg, arabic ? kGlyphRanges : kLatinRanges);
}

}  // namespace

// Picks the rung with the smallest difference in size. On a tie the earlier, smaller one stays: 17
// lies between 16 and 18 and gets 16. Sizes above the top rung use that rung and are scaled by
// ImGui. Arabic text has fewer choices, so 30 goes to 34.
ImFont* HudFonts::For(float pixels, bool wantBold, bool arabic) const {
    const Rung* best = nullptr;
    for (const Rung& r : rungs) {
        if (arabic && !r.arabic) continue;
        if (!best || std::fabs(r.pixels - pixels) < std::fabs(best->pixels - pixels)) best = &r;
    }
    // Reached when there are no rungs to choose from, as when LoadHudFonts fell back to the
    // built-in font.
    if (!best) return wantBold ? bold : regular;
    return wantBold ? best->bold : best->regular;
}

HudFonts LoadHudFonts() {
    HudFonts fonts;
    const char* regular = FirstExisting(kFontFiles, std::size(kFontFiles));
    const char* bold = FirstExisting(kBoldFontFiles, std::size(kBoldFontFiles));
    if (!regular) {
        engine::Debug::LogWarning(
            "Window: no font with Arabic letters found (install fonts-dejavu-core); using the built-in font");
        fonts.regular = fonts.bold = ImGui::GetIO().Fonts->AddFontDefault();
        return fonts;
    }
    for (float px : kRungs) {
        // Comparing floats for equality works here because both tables hold small whole numbers,
        // which a float represents exactly.
        const bool arabic = std::find(std::begin(kArabicRungs), std::end(kArabicRungs), px) != std::end(kArabicRungs);
        HudFonts::Rung rung{px, Load(regular, px, arabic), Load(bold, px, arabic), arabic};
        // With this, asking a rung for bold gives its regular face instead of null when no bold
        // file could be loaded.
        if (!rung.bold) rung.bold = rung.regular;
        fonts.rungs.push_back(rung);
        // 24 has to remain in both kRungs and kArabicRungs: it supplies the general faces, and
        // DrawText draws nothing while `regular` is null.
        if (px == 24) {
            fonts.regular = rung.regular;
            fonts.bold = rung.bold;
        }
    }
    return fonts;
}

std::u32string MissingGlyphs(const ImFont& font, std::string_view utf8) {
    std::u32string missing;
    // Spaces and control characters are skipped, as are code points above U+FFFF, which a 16-bit
    // ImWchar could not hold. A missing character is listed once for each time it occurs.
    for (char32_t c : engine::utf8::Decode(utf8))
        if (c > ' ' && c <= 0xFFFF && !font.FindGlyphNoFallback(static_cast<ImWchar>(c))) missing += c;
    return missing;
}

engine::Color TintFor(const engine::UiDrawItem& item) {
    engine::Color c = item.color;
    if (!item.selectable) return c;
    using S = engine::Selectable::SelectionState;
    // Darkens the colour channels and leaves alpha alone. A disabled white widget ends as (0.78,
    // 0.78, 0.78) with alpha 0.5.
    auto scale = [&](float k) { c = engine::Color(c.r * k, c.g * k, c.b * k, c.a); };
    switch (item.state) {
        case S::Highlighted:
            scale(0.96f);
            break;
        case S::Pressed:
            scale(0.78f);
            break;
        case S::Disabled:
            scale(0.78f);
            c.a *= 0.5f;
            break;
        default:
            break;
    }
    return c;
}

namespace {

void DrawImageItem(ImDrawList& out, const Quad& q, const engine::UiDrawItem& item, PictureAtlas* pictures) {
    const ImU32 col = ToImColor(TintFor(item));
    if (pictures && !item.sprite.empty()) {
        Skin skin;
        // Looking a sprite up may paint it into the atlas for the first time, so
        // PictureAtlas::Upload belongs after the items are collected and before they are rendered.
        skin.uv = pictures->Find(item.sprite);
        skin.texture = reinterpret_cast<ImTextureID>(static_cast<intptr_t>(pictures->texture()));
        DrawImage(out, q, item, col, &skin);
    } else {
        DrawImage(out, q, item, col, nullptr);
    }
}

}  // namespace

void DrawFlatItem(const engine::UiDrawItem& item, float width, float height, float pixelsPerUnit, ImDrawList& out,
                  const HudFonts& fonts, PictureAtlas* pictures) {
    Quad q;
    // The corners follow Quad's order with y down, which puts the lower-left corner at (0,
    // height).
    q.p[0] = ImVec2(0, height);
    q.p[1] = ImVec2(0, 0);
    q.p[2] = ImVec2(width, 0);
    q.p[3] = ImVec2(width, height);
    if (item.kind == engine::UiDrawItem::Kind::Text) {
        DrawText(out, q, item, fonts, pixelsPerUnit);
    } else if (!item.hasHole) {
        DrawImageItem(out, q, item, pictures);
    }
}

void DrawUiItems(const engine::UiDrawList& list, int from, int to, ImDrawList& out, const HudFonts& fonts,
                 const CornerMap& map, float windowHeight, PictureAtlas* pictures) {
    // Both ends of the range are clamped, so a range reaching past the list draws the items that
    // exist and an inverted one draws nothing.
    to = std::min(to, static_cast<int>(list.items.size()));
    for (int i = std::max(0, from); i < to; ++i) {
        const engine::UiDrawItem& item = list.items[i];
        Quad q;
        bool shown = true;
        // One corner refused by the map hides the whole item, and the corners after it are not
        // mapped.
        for (int k = 0; k < 4 && shown; ++k) shown = map(item.corners[k], q.p[k].x, q.p[k].y);
        if (!shown) continue;
        // The clip rectangle has y up and ImGui wants y down, so its yMax becomes the top. It is
        // pushed after the visibility test so that a skipped item cannot leave it on the stack,
        // and `true` intersects it with the clip already in force.
        if (item.clipped)
            out.PushClipRect(ImVec2(item.clip.xMin(), windowHeight - item.clip.yMax()),
                             ImVec2(item.clip.xMax(), windowHeight - item.clip.yMin()), true);
        if (item.kind == engine::UiDrawItem::Kind::Text) {
            DrawText(out, q, item, fonts);
        } else {
            const ImU32 col = ToImColor(TintFor(item));
            if (item.hasHole) {
                DrawHollow(out, q, item.hole, windowHeight, col);
            } else {
                DrawImageItem(out, q, item, pictures);
            }
            // A field taking typed text shows a ring.
            if (item.editing) out.AddQuad(q.p[0], q.p[1], q.p[2], q.p[3], IM_COL32(90, 160, 255, 255), 2.0f);
        }
        if (item.clipped) out.PopClipRect();
    }
}

}  // namespace play
