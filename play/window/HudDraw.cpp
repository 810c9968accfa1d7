#include "play/window/HudDraw.h"

#include <imgui.h>

#include <algorithm>
#include <cmath>
#include <filesystem>
#include <string>
#include <vector>

#include "engine/core/Debug.h"
#include "engine/text/Utf8.h"

namespace play {
namespace {

constexpr float kHudPi = 3.14159265358979f;

ImU32 ToImColor(const engine::Color& c) {
    auto b = [](float v) { return static_cast<int>(std::lround(std::clamp(v, 0.0f, 1.0f) * 255.0f)); };
    return IM_COL32(b(c.r), b(c.g), b(c.b), b(c.a));
}

struct Quad {
    ImVec2 p[4];                         // lower-left, upper-left, upper-right, lower-right (window pixels)
    ImVec2 At(float u, float v) const {  // u across, v up
        const ImVec2 bottom(p[0].x + (p[3].x - p[0].x) * u, p[0].y + (p[3].y - p[0].y) * u);
        const ImVec2 top(p[1].x + (p[2].x - p[1].x) * u, p[1].y + (p[2].y - p[1].y) * u);
        return ImVec2(bottom.x + (top.x - bottom.x) * v, bottom.y + (top.y - bottom.y) * v);
    }
};

void FillQuad(ImDrawList& out, const Quad& q, float u0, float v0, float u1, float v1, ImU32 col) {
    out.AddQuadFilled(q.At(u0, v0), q.At(u0, v1), q.At(u1, v1), q.At(u1, v0), col);
}

// A radial fill as a fan from the centre over the swept part of the rectangle.
void FillRadial(ImDrawList& out, const Quad& q, const engine::UiDrawItem& item, ImU32 col) {
    float startDeg = 0.0f;  // 0 = bottom, counter-clockwise about the centre in degrees
    float span = 360.0f;
    ImVec2 centre(0.5f, 0.5f);
    switch (item.fillMethod) {
        case engine::Image::FillMethod::Radial360:
            startDeg = item.fillOrigin * 90.0f;
            break;
        case engine::Image::FillMethod::Radial180:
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
    const float sweep = span * item.fillAmount * (item.fillClockwise ? -1.0f : 1.0f);
    const int steps = std::max(2, static_cast<int>(std::fabs(sweep) / 6.0f));
    std::vector<ImVec2> pts{q.At(centre.x, centre.y)};
    for (int i = 0; i <= steps; ++i) {
        const float a = (startDeg - 90.0f + sweep * static_cast<float>(i) / static_cast<float>(steps)) * kHudPi / 180.0f;
        // From the centre toward the angle until the rectangle's edge.
        const float dx = std::cos(a), dy = std::sin(a);
        float t = 1e9f;
        if (dx > 1e-6f) t = std::min(t, (1.0f - centre.x) / dx);
        if (dx < -1e-6f) t = std::min(t, -centre.x / dx);
        if (dy > 1e-6f) t = std::min(t, (1.0f - centre.y) / dy);
        if (dy < -1e-6f) t = std::min(t, -centre.y / dy);
        if (t > 1e8f) t = 0.0f;
        pts.push_back(q.At(centre.x + dx * t, centre.y + dy * t));
    }
    for (size_t i = 1; i + 1 < pts.size(); ++i) out.AddTriangleFilled(pts[0], pts[i], pts[i + 1], col);
}

void DrawImage(ImDrawList& out, const Quad& q, const engine::UiDrawItem& item, ImU32 col) {
    if (item.imageType == engine::Image::Type::Filled) {
        const float f = item.fillAmount;
        if (f <= 0.0f) return;
        switch (item.fillMethod) {
            case engine::Image::FillMethod::Horizontal:
                item.fillOrigin == 1 ? FillQuad(out, q, 1.0f - f, 0, 1, 1, col) : FillQuad(out, q, 0, 0, f, 1, col);
                return;
            case engine::Image::FillMethod::Vertical:
                item.fillOrigin == 1 ? FillQuad(out, q, 0, 1.0f - f, 1, 1, col) : FillQuad(out, q, 0, 0, 1, f, col);
                return;
            default:
                FillRadial(out, q, item, col);
                return;
        }
    }
    FillQuad(out, q, 0, 0, 1, 1, col);
}

// A dimming overlay around its hole (axis-aligned, in window pixels).
void DrawHollow(ImDrawList& out, const Quad& q, const engine::Rect& hole, float windowHeight, ImU32 col) {
    const float x0 = std::min({q.p[0].x, q.p[1].x}), x1 = std::max({q.p[2].x, q.p[3].x});
    const float y0 = std::min({q.p[1].y, q.p[2].y}), y1 = std::max({q.p[0].y, q.p[3].y});
    const float hx0 = std::clamp(hole.xMin(), x0, x1), hx1 = std::clamp(hole.xMax(), x0, x1);
    const float hy0 = std::clamp(windowHeight - hole.yMax(), y0, y1),
                hy1 = std::clamp(windowHeight - hole.yMin(), y0, y1);
    out.AddRectFilled(ImVec2(x0, y0), ImVec2(x1, hy0), col);
    out.AddRectFilled(ImVec2(x0, hy1), ImVec2(x1, y1), col);
    out.AddRectFilled(ImVec2(x0, hy0), ImVec2(hx0, hy1), col);
    out.AddRectFilled(ImVec2(hx1, hy0), ImVec2(x1, hy1), col);
}

struct Piece {
    const engine::TextRun* run;
    std::string text;
    float width;
};
struct Line {
    std::vector<Piece> pieces;
    float width = 0.0f;
    float height = 0.0f;
};

float TextWidth(ImFont* font, float size, const std::string& s) {
    return font->CalcTextSizeA(size, FLT_MAX, 0.0f, s.c_str(), s.c_str() + s.size()).x;
}

// Greedy word wrap over the runs; new lines break lines.
std::vector<Line> LayOut(const engine::UiDrawItem& item, const HudFonts& fonts, float maxWidth) {
    std::vector<Line> lines(1);
    auto fontOf = [&](const engine::TextRun& r) { return r.bold ? fonts.bold : fonts.regular; };
    for (const engine::TextRun& run : item.runs) {
        ImFont* font = fontOf(run);
        size_t i = 0;
        while (i < run.text.size()) {
            if (run.text[i] == '\n') {
                if (lines.back().height == 0.0f) lines.back().height = run.size;
                lines.emplace_back();
                ++i;
                continue;
            }
            // A word with the spaces after it.
            size_t end = i;
            while (end < run.text.size() && run.text[end] != ' ' && run.text[end] != '\n') ++end;
            while (end < run.text.size() && run.text[end] == ' ') ++end;
            std::string word = run.text.substr(i, end - i);
            const float w = TextWidth(font, run.size, word);
            if (lines.back().width > 0.0f && lines.back().width + w > maxWidth + 0.5f) lines.emplace_back();
            Line& line = lines.back();
            if (!line.pieces.empty() && line.pieces.back().run == &run) {
                line.pieces.back().text += word;
                line.pieces.back().width += w;
            } else {
                line.pieces.push_back(Piece{&run, std::move(word), w});
            }
            line.width += w;
            line.height = std::max(line.height, run.size);
            i = end;
        }
    }
    return lines;
}

void DrawText(ImDrawList& out, const Quad& q, const engine::UiDrawItem& item, const HudFonts& fonts) {
    if (!fonts.regular) return;
    const float left = std::min(q.p[0].x, q.p[1].x), right = std::max(q.p[2].x, q.p[3].x);
    const float top = std::min(q.p[1].y, q.p[2].y), bottom = std::max(q.p[0].y, q.p[3].y);
    const std::vector<Line> lines = LayOut(item, fonts, right - left);
    float total = 0.0f;
    for (const Line& l : lines) total += l.height * 1.15f * item.lineSpacing;
    float y = top + (bottom - top - total) * engine::VerticalAlignment(item.alignment);
    for (const Line& l : lines) {
        float x = left + (right - left - l.width) * engine::HorizontalAlignment(item.alignment);
        const float lineHeight = l.height * 1.15f * item.lineSpacing;
        for (const Piece& p : l.pieces) {
            const engine::TextRun& r = *p.run;
            ImFont* font = r.bold ? fonts.bold : fonts.regular;
            const ImVec2 at(x, y + (lineHeight - r.size) * 0.5f);
            const ImU32 col = ToImColor(r.color);
            out.AddText(font, r.size, at, col, p.text.c_str(), p.text.c_str() + p.text.size());
            if (r.bold && fonts.bold == fonts.regular)
                out.AddText(font, r.size, ImVec2(at.x + 1.0f, at.y), col, p.text.c_str(),
                            p.text.c_str() + p.text.size());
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
// Latin, punctuation, currency, arrows, Arabic and both presentation-form blocks.
const ImWchar kGlyphRanges[] = {0x0020, 0x00FF, 0x0100, 0x017F, 0x2000, 0x206F, 0x20A0, 0x20CF, 0x2190,
                                0x21FF, 0x0600, 0x06FF, 0xFB50, 0xFDFF, 0xFE70, 0xFEFF, 0};
// Glyphs are rasterised once at this size and scaled to each text's size.
constexpr float kFontPixels = 36.0f;

ImFont* LoadFirst(const char* const* files, size_t n) {
    for (size_t i = 0; i < n; ++i)
        if (std::filesystem::exists(files[i])) {
            ImFontConfig cfg;
            cfg.OversampleH = 1;
            cfg.OversampleV = 1;
            return ImGui::GetIO().Fonts->AddFontFromFileTTF(files[i], kFontPixels, &cfg, kGlyphRanges);
        }
    return nullptr;
}

}  // namespace

HudFonts LoadHudFonts() {
    HudFonts fonts;
    fonts.regular = LoadFirst(kFontFiles, std::size(kFontFiles));
    fonts.bold = LoadFirst(kBoldFontFiles, std::size(kBoldFontFiles));
    if (!fonts.regular) {
        engine::Debug::LogWarning(
            "Window: no font with Arabic letters found (install fonts-dejavu-core); using the built-in font");
        fonts.regular = ImGui::GetIO().Fonts->AddFontDefault();
    }
    if (!fonts.bold) fonts.bold = fonts.regular;
    return fonts;
}

std::u32string MissingGlyphs(const ImFont& font, std::string_view utf8) {
    std::u32string missing;
    for (char32_t c : engine::utf8::Decode(utf8))
        if (c > ' ' && c <= 0xFFFF && !font.FindGlyphNoFallback(static_cast<ImWchar>(c))) missing += c;
    return missing;
}

engine::Color TintFor(const engine::UiDrawItem& item) {
    engine::Color c = item.color;
    if (!item.selectable) return c;
    using S = engine::Selectable::SelectionState;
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

void DrawUiItems(const engine::UiDrawList& list, int from, int to, ImDrawList& out, const HudFonts& fonts,
                 const CornerMap& map, float windowHeight) {
    to = std::min(to, static_cast<int>(list.items.size()));
    for (int i = std::max(0, from); i < to; ++i) {
        const engine::UiDrawItem& item = list.items[i];
        Quad q;
        bool shown = true;
        for (int k = 0; k < 4 && shown; ++k) shown = map(item.corners[k], q.p[k].x, q.p[k].y);
        if (!shown) continue;
        if (item.clipped)
            out.PushClipRect(ImVec2(item.clip.xMin(), windowHeight - item.clip.yMax()),
                             ImVec2(item.clip.xMax(), windowHeight - item.clip.yMin()), true);
        if (item.kind == engine::UiDrawItem::Kind::Text) {
            DrawText(out, q, item, fonts);
        } else {
            const ImU32 col = ToImColor(TintFor(item));
            if (item.hasHole)
                DrawHollow(out, q, item.hole, windowHeight, col);
            else
                DrawImage(out, q, item, col);
            // A field taking typed text shows a ring.
            if (item.editing) out.AddQuad(q.p[0], q.p[1], q.p[2], q.p[3], IM_COL32(90, 160, 255, 255), 2.0f);
        }
        if (item.clipped) out.PopClipRect();
    }
}

}  // namespace play
