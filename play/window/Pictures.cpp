/*
 * Draws the game's small pictures in code, from a sprite name to RGBA pixels. PictureFor turns the
 * name into a PictureSpec through a table, the parcel looks and a few name prefixes;
 * PicturePainter::Paint then renders that spec on an Easel, out of antialiased shapes and font
 * glyphs. Easel coordinates have v going down, and later shapes cover earlier ones, so the order
 * of painting is part of each picture. The fonts are read once, when the painter is built, and a
 * missing font leaves the shapes without their glyphs.
 */
#include "play/window/Pictures.h"

#include <algorithm>
#include <array>
#include <cmath>
#include <filesystem>
#include <fstream>
#include <functional>
#include <iterator>
#include <string>
#include <tuple>

#include "content/ParcelLooks.h"
#include "engine/core/Debug.h"
#include "engine/text/Utf8.h"

#define STBTT_STATIC
#define STB_TRUETYPE_IMPLEMENTATION
#if defined(__clang__)
#pragma clang diagnostic push
#pragma clang diagnostic ignored "-Wunused-function"
#elif defined(__GNUC__)
#pragma GCC diagnostic push
#pragma GCC diagnostic ignored "-Wunused-function"
#endif
#include <stb_truetype.h>
#if defined(__clang__)
#pragma clang diagnostic pop
#elif defined(__GNUC__)
#pragma GCC diagnostic pop
#endif

namespace play {
namespace {

namespace looks = content::parcel_looks;
using Kind = PictureSpec::Kind;

// Font Awesome 4.7 code points.
namespace fa {
// These are looked up in the icon font by PicturePainter::Draw's glyph calls; HasGlyph tells
// whether the loaded font really has one.
constexpr char32_t kInfo = 0xF05A, kWarning = 0xF071, kWrench = 0xF0AD, kCart = 0xF07A, kHand = 0xF256,
                   kArrowDown = 0xF063, kCog = 0xF013, kSignIn = 0xF090, kComment = 0xF075, kHeart = 0xF004,
                   kPaint = 0xF1FC, kRefresh = 0xF021, kTimesCircle = 0xF057, kCheckCircle = 0xF058, kLock = 0xF023,
                   kFlag = 0xF024, kRoad = 0xF018, kScale = 0xF24E,
                   kHome = 0xF015, kMoney = 0xF0D6, kUsers = 0xF0C0, kList = 0xF022, kUpgrade = 0xF0AA,
                   kTruck = 0xF0D1, kTrain = 0xF238, kPlane = 0xF072, kShip = 0xF21A, kVolumeOff = 0xF026,
                   kVolumeUp = 0xF028, kMusic = 0xF001, kCube = 0xF1B2, kServer = 0xF233,
                   kBuilding = 0xF1AD, kCubes = 0xF1B3, kGift = 0xF06B, kPointer = 0xF25A,
                   kQuestion = 0xF128, kCrosshairs = 0xF05B, kRing = 0xF10C, kCircle = 0xF111, kStar = 0xF005,
                   kUserSecret = 0xF21B, kTrash = 0xF1F8, kUniversity = 0xF19C, kIdBadge = 0xF2C1,
                   kBriefcase = 0xF0B1, kCutlery = 0xF0F5, kSun = 0xF185;
}  // namespace fa

constexpr std::uint32_t kWhite = 0xFFFFFF;

// `name` is a view and owns nothing, so it has to point at text that lives as long as the table,
// such as a literal.
struct Named {
    std::string_view name;
    PictureSpec spec;
};

// `colour` is 0xRRGGBB, but `tile` is 0xAARRGGBB with 0 for no tile. A tile written without its
// top byte would be painted fully transparent and would still shrink the glyph, because Paint only
// asks whether the value is nonzero.
PictureSpec Icon(char32_t glyph, std::uint32_t colour = kWhite, std::uint32_t tile = 0) {
    return PictureSpec{.kind = Kind::Icon, .glyph = glyph, .colour = colour, .tile = tile};
}
PictureSpec Fill(std::uint32_t colour = kWhite) { return PictureSpec{.kind = Kind::Fill, .colour = colour}; }

// PictureFor walks this table from the top and takes the first exact match, before it tries the
// parcel tables and the prefixes. An entry here therefore overrides what a prefix would give, and
// a second entry of the same name would have no effect.
const std::array kNamed = {
    // The hover caption's icons.
    Named{"hover_general", Icon(fa::kInfo, 0x8FD3FF)},
    Named{"hover_warning", Icon(fa::kWarning, 0xFFC53D)},
    Named{"hover_tools", Icon(fa::kWrench, 0xE0E0E0)},
    Named{"hover_store", Icon(fa::kCart, 0x7CE08A)},
    // The interact button's icons.
    Named{"interact_pick", Icon(fa::kHand)},
    Named{"interact_drop", Icon(fa::kArrowDown)},
    Named{"interact_use", Icon(fa::kCog)},
    Named{"interact_open", Icon(fa::kSignIn)},
    Named{"interact_talk", Icon(fa::kComment)},
    // Counters and bars.
    Named{"xp_fill", Fill(0xF2B632)},
    Named{"bar_green", Fill(0x39B54A)},
    Named{"bar_red", Fill(0xD8342C)},
    Named{"heart_green", Icon(fa::kHeart, 0x39B54A)},
    Named{"heart_red", Icon(fa::kHeart, 0xD8342C)},
    Named{"paint", Icon(fa::kPaint, 0xF5A623)},
    Named{"busy", Icon(fa::kRefresh, 0xFFFFFF)},
    Named{"saving_progress", Icon(fa::kRefresh, 0x8FD3FF)},
    Named{"saving_failed", Icon(fa::kTimesCircle, 0xE74C3C)},
    Named{"saving_done", Icon(fa::kCheckCircle, 0x2ECC71)},
    Named{"lock_cover", Icon(fa::kLock, 0xFFFFFF, 0xB0202020)},
    // The warehouse's open/closed button face: its colour says which.
    Named{"toggle_closed", Fill(0xF1948A)},
    Named{"toggle_open", Fill(0x82E0AA)},
    Named{"tutorial_hand", Icon(fa::kPointer, 0xFFFFFF)},
    Named{"tutorial_ring", Icon(fa::kRing, 0xFFD34D)},
    Named{"stick_base", Icon(fa::kRing, 0xFFFFFF)},
    Named{"stick_knob", Icon(fa::kCircle, 0xFFFFFF)},
    Named{"interact_face", Icon(fa::kCircle, 0xFFFFFF)},
    Named{"crosshair", Icon(fa::kCrosshairs, 0xFFFFFF)},
    Named{"lock", Icon(fa::kLock, 0xE0E0E0)},
    // The laptop's tab faces and the rules page's sub-tabs.
    Named{"tab_normal", Fill(0x3A4250)},
    Named{"tab_selected", Fill(0x2D7FD3)},
    Named{"cargo_tab_normal", Fill(0x3A4250)},
    Named{"dept_normal", Fill(0x3A4250)},
    Named{"level_up_rays", Icon(fa::kSun, 0xFFD54A)},
    // The canteen's foods, each in its own colour.
    Named{"Sprite_Food_Sandwich", Icon(fa::kCutlery, kWhite, 0xFFB8924A)},
    Named{"Sprite_Food_PizzaSlice", Icon(fa::kCutlery, kWhite, 0xFFC8452A)},
    Named{"Sprite_Food_Burger", Icon(fa::kCutlery, kWhite, 0xFF8A5524)},
    Named{"Sprite_Food_NoodleBowl", Icon(fa::kCutlery, kWhite, 0xFFB89A1A)},
    Named{"cargo_tab_selected", Fill(0x2D7FD3)},
    Named{"cargo_flags", Icon(fa::kFlag, 0xC8C8C8)},
    Named{"cargo_routes", Icon(fa::kRoad, 0xC8C8C8)},
    Named{"cargo_weights", Icon(fa::kScale, 0xC8C8C8)},
    Named{"cargo_flags_selected", Icon(fa::kFlag)},
    Named{"cargo_routes_selected", Icon(fa::kRoad)},
    Named{"cargo_weights_selected", Icon(fa::kScale)},
    Named{"tab_home", Icon(fa::kHome, 0xC8C8C8)},
    Named{"tab_store", Icon(fa::kCart, 0xC8C8C8)},
    Named{"tab_cash", Icon(fa::kMoney, 0xC8C8C8)},
    Named{"tab_staff", Icon(fa::kUsers, 0xC8C8C8)},
    Named{"tab_rules", Icon(fa::kList, 0xC8C8C8)},
    Named{"tab_upgrades", Icon(fa::kUpgrade, 0xC8C8C8)},
    Named{"tab_home_selected", Icon(fa::kHome)},
    Named{"tab_store_selected", Icon(fa::kCart)},
    Named{"tab_cash_selected", Icon(fa::kMoney)},
    Named{"tab_staff_selected", Icon(fa::kUsers)},
    Named{"tab_rules_selected", Icon(fa::kList)},
    Named{"tab_upgrades_selected", Icon(fa::kUpgrade)},
    // Route tags: the vehicle of the route on its colour.
    Named{looks::kRoadTag, Icon(fa::kTruck, kWhite, 0xFFD35400)},
    Named{looks::kRailTag, Icon(fa::kTrain, kWhite, 0xFF7D3C98)},
    Named{looks::kAirTag, Icon(fa::kPlane, kWhite, 0xFF2E86C1)},
    Named{looks::kSeaTag, Icon(fa::kShip, kWhite, 0xFF138D75)},
    Named{looks::kApprovedSticker, PictureSpec{.kind = Kind::Sticker, .index = 0, .colour = 0x27AE60}},
    Named{looks::kDeniedSticker, PictureSpec{.kind = Kind::Sticker, .index = 1, .colour = 0xC0392B}},
    // The menu.
    Named{"Loading_Warehouse", PictureSpec{.kind = Kind::Scene, .glyph = fa::kBuilding, .colour = 0x1F3A5F}},
    Named{"Loading_Parcels", PictureSpec{.kind = Kind::Scene, .glyph = fa::kCubes, .colour = 0x5F3A1F}},
    Named{"Loading_Trucks", PictureSpec{.kind = Kind::Scene, .glyph = fa::kTruck, .colour = 0x1F5F3A}},
    Named{"SoundOff", Icon(fa::kVolumeOff, 0x9A9A9A)},
    Named{"SoundOn", Icon(fa::kVolumeUp)},
    Named{"MusicOff", Icon(fa::kMusic, 0x9A9A9A)},
    Named{"MusicOn", Icon(fa::kMusic)},
    Named{"MenuBackground", PictureSpec{.kind = Kind::Scene, .glyph = 0, .colour = 0x1B2A41}},
    Named{"CashBox", Fill(0x1E2633)},
    Named{"LanguageBtn", Fill(0x3A4250)},
    Named{"LanguageBtnSelected", Fill(0x2D7FD3)},
    Named{"CashIcon", Icon(fa::kMoney, 0x7CE08A)},
    Named{"CashBundleIcon", Icon(fa::kMoney, 0x2ECC71)},
    Named{"FreeCashIcon", Icon(fa::kGift, 0xF5A623)},
    // Staff grades.
    Named{"Sprite_Tag_Basic", Icon(fa::kStar, 0xCD7F32, 0xFF2A2A2A)},
    Named{"Sprite_Tag_Skilled", Icon(fa::kStar, 0xC0C0C0, 0xFF2A2A2A)},
    Named{"Sprite_Tag_Expert", Icon(fa::kStar, 0xFFD700, 0xFF2A2A2A)},
};

// FNV-1a over the bytes, relying on unsigned wrap-around. Unlike std::hash its result is fixed by
// this code, so a name keeps its tile colour from run to run. Reading unsigned chars keeps bytes
// above 0x7F from being sign-extended.
std::uint32_t NameHash(std::string_view s) {
    std::uint32_t h = 2166136261u;
    for (unsigned char c : s) h = (h ^ c) * 16777619u;
    return h;
}

// ---- painting -----------------------------------------------------------------------

struct Rgb {
    float r, g, b;
};
// The top byte is ignored, so opacity has to be passed separately. 0xF5A623 gives about (0.96,
// 0.65, 0.14).
Rgb ToRgb(std::uint32_t c) {
    return {static_cast<float>((c >> 16) & 0xFF) / 255.0f, static_cast<float>((c >> 8) & 0xFF) / 255.0f,
            static_cast<float>(c & 0xFF) / 255.0f};
}

// Premultiplied RGBA floats; u right, v down, both 0..1 across the square.
class Easel {
public:
    // The square starts fully transparent; whatever no shape touches stays that way in the
    // finished picture.
    explicit Easel(int size) : n_(size), px_(static_cast<size_t>(size) * size * 4, 0.0f) {}

    // Lays a colour over what is there. White at 0.5 on an empty pixel stores 0.5 in all four
    // channels; black at 0.5 on top leaves 0.25 in the colours and 0.75 in alpha.
    void Cover(int x, int y, Rgb c, float a) {
        // Pixels off the square are dropped, so glyphs and shapes may hang over its edge without
        // the callers clipping them.
        if (x < 0 || y < 0 || x >= n_ || y >= n_ || a <= 0.0f) return;
        float* p = &px_[(static_cast<size_t>(y) * n_ + x) * 4];
        a = std::min(a, 1.0f);
        p[0] = c.r * a + p[0] * (1 - a);
        p[1] = c.g * a + p[1] * (1 - a);
        p[2] = c.b * a + p[2] * (1 - a);
        p[3] = a + p[3] * (1 - a);
    }

    // A shape by its inside test, 3x3 samples a pixel.
    void Shape(const std::function<bool(float, float)>& inside, std::uint32_t colour, float alpha = 1.0f) {
        // The share of the nine samples that fall inside becomes the pixel's coverage, which
        // softens edges: 5 of 9 gives 0.56 of `alpha`. The test is called nine times for each
        // pixel, about 130,000 times for a picture of 120, so it should be cheap.
        const Rgb c = ToRgb(colour);
        const float step = 1.0f / static_cast<float>(n_);
        for (int y = 0; y < n_; ++y)
            for (int x = 0; x < n_; ++x) {
                int hits = 0;
                for (int sy = 0; sy < 3; ++sy)
                    for (int sx = 0; sx < 3; ++sx)
                        hits += inside((static_cast<float>(x) + (sx + 0.5f) / 3.0f) * step,
                                       (static_cast<float>(y) + (sy + 0.5f) / 3.0f) * step);
                if (hits) Cover(x, y, c, alpha * static_cast<float>(hits) / 9.0f);
            }
    }

    // A coverage mask (w x h bytes) with its top-left corner at pixel (x0, y0).
    void Mask(const unsigned char* mask, int w, int h, int x0, int y0, std::uint32_t colour) {
        const Rgb c = ToRgb(colour);
        for (int y = 0; y < h; ++y)
            for (int x = 0; x < w; ++x) Cover(x0 + x, y0 + y, c, static_cast<float>(mask[y * w + x]) / 255.0f);
    }

    // Divides the colours by alpha again, because the result carries straight alpha. A pixel
    // holding 0.25 at alpha 0.75 comes out as 85 with alpha 191, and an untouched one as all zeros
    // instead of a division by zero.
    Picture Out() const {
        Picture p;
        p.size = n_;
        p.rgba.resize(px_.size());
        for (size_t i = 0; i < px_.size(); i += 4) {
            const float a = px_[i + 3];
            for (int k = 0; k < 3; ++k)
                p.rgba[i + k] = static_cast<unsigned char>(
                    std::lround(std::clamp(a > 0 ? px_[i + k] / a : 0.0f, 0.0f, 1.0f) * 255.0f));
            p.rgba[i + 3] = static_cast<unsigned char>(std::lround(std::clamp(a, 0.0f, 1.0f) * 255.0f));
        }
        return p;
    }

    int size() const { return n_; }

private:
    int n_;
    std::vector<float> px_;
};

// Clamps the point into the rectangle shrunk by r and asks whether it lies within r of that. On a
// unit square with r = 0.2, the point (0.05, 0.05) is measured from (0.2, 0.2): 0.045 is more than
// 0.04, so the corner is cut. r must not exceed half of either side, as std::clamp needs its
// bounds in order.
auto RoundRect(float x0, float y0, float x1, float y1, float r) {
    return [=](float u, float v) {
        const float cx = std::clamp(u, x0 + r, x1 - r), cy = std::clamp(v, y0 + r, y1 - r);
        return u >= x0 && u <= x1 && v >= y0 && v <= y1 && (u - cx) * (u - cx) + (v - cy) * (v - cy) <= r * r;
    };
}
auto Disc(float cx, float cy, float r) {
    return [=](float u, float v) { return (u - cx) * (u - cx) + (v - cy) * (v - cy) <= r * r; };
}
// A thick segment with round ends.
auto Stroke(float ax, float ay, float bx, float by, float half) {
    return [=](float u, float v) {
        // Projects the point onto the segment and measures from the nearest place on it. Clamping
        // t to 0..1 is what rounds the ends. The two end points must differ, or the projection
        // divides zero by zero.
        const float dx = bx - ax, dy = by - ay;
        const float t = std::clamp(((u - ax) * dx + (v - ay) * dy) / (dx * dx + dy * dy), 0.0f, 1.0f);
        const float ex = u - (ax + dx * t), ey = v - (ay + dy * t);
        return ex * ex + ey * ey <= half * half;
    };
}
// Even-odd test: each edge crossed by a line running from the point toward +u flips the answer.
// The last point joins back to the first, so callers do not repeat it.
auto Polygon(std::vector<std::pair<float, float>> pts) {
    return [pts = std::move(pts)](float u, float v) {
        bool in = false;
        for (size_t i = 0, j = pts.size() - 1; i < pts.size(); j = i++) {
            const auto [xi, yi] = pts[i];
            const auto [xj, yj] = pts[j];
            // The first condition holds only if the edge's ends lie on different sides of v, so yj
            // - yi cannot be zero in the division after it.
            if ((yi > v) != (yj > v) && u < (xj - xi) * (v - yi) / (yj - yi) + xi) in = !in;
        }
        return in;
    };
}

// Nothing comes back when the file cannot be opened, which Face::Load passes on so that the next
// path is tried.
std::optional<std::vector<unsigned char>> ReadFile(const char* path) {
    std::ifstream in(path, std::ios::binary);
    if (!in) return std::nullopt;
    return std::vector<unsigned char>(std::istreambuf_iterator<char>(in), {});
}

}  // namespace

struct PicturePainter::Fonts {
    struct Face {
        // stb_truetype keeps a pointer to these bytes inside `info` and reads them at every glyph,
        // so they must neither move nor be released while the face is in use.
        std::vector<unsigned char> data;
        stbtt_fontinfo info{};
        bool ok = false;
        bool Load(const char* path) {
            auto bytes = ReadFile(path);
            if (!bytes) return false;
            data = std::move(*bytes);
            // Index 0 takes the first font of the file, which also covers collections holding
            // several. `ok` gates every later use of the face.
            ok = stbtt_InitFont(&info, data.data(), stbtt_GetFontOffsetForIndex(data.data(), 0)) != 0;
            return ok;
        }
    };
    Face icons, text;

    // A string (or one glyph) centred on (cx, cy), `height` pixels from ascent to descent.
    void Draw(Easel& e, const Face& face, const std::u32string& s, float cx, float cy, float height,
              std::uint32_t colour, float maxWidth) const {
        // Without a usable face the call does nothing, so a picture keeps its shapes and lacks
        // only the lettering.
        if (!face.ok || s.empty()) return;
        float scale = stbtt_ScaleForPixelHeight(&face.info, height);
        // Measure the inked box of the whole string at this scale.
        auto measure = [&](float sc, int& x0, int& y0, int& x1, int& y1) {
            // Starts from an inside-out box far larger than any picture, so the first glyph's
            // bounds replace it. Glyph boxes are relative to the pen on the baseline with y down,
            // which makes by0 negative for ink above the baseline.
            x0 = y0 = 1 << 20;
            x1 = y1 = -(1 << 20);
            float pen = 0;
            for (char32_t c : s) {
                int bx0, by0, bx1, by1, adv, lsb;
                stbtt_GetCodepointBitmapBox(&face.info, static_cast<int>(c), sc, sc, &bx0, &by0, &bx1, &by1);
                stbtt_GetCodepointHMetrics(&face.info, static_cast<int>(c), &adv, &lsb);
                const int px = static_cast<int>(std::lround(pen));
                x0 = std::min(x0, px + bx0), x1 = std::max(x1, px + bx1);
                y0 = std::min(y0, by0), y1 = std::max(y1, by1);
                pen += static_cast<float>(adv) * sc;
            }
        };
        int x0, y0, x1, y1;
        measure(scale, x0, y0, x1, y1);
        // Text that is too wide is scaled down in one step: 200 pixels of ink with room for 150
        // multiplies the scale by 0.75. It is measured again since glyph boxes are rounded to
        // whole pixels and do not shrink exactly in proportion.
        if (x1 - x0 > maxWidth && x1 > x0) {
            scale *= maxWidth / static_cast<float>(x1 - x0);
            measure(scale, x0, y0, x1, y1);
        }
        // Centres the ink and not the font's line box, so an icon with uneven margins still sits
        // in the middle. Ink from 2 to 42 with cx = 60 puts the origin at 38, and the glyph covers
        // 40 to 80.
        const float ox = cx - static_cast<float>(x0 + x1) * 0.5f, oy = cy - static_cast<float>(y0 + y1) * 0.5f;
        float pen = 0;
        for (char32_t c : s) {
            int w = 0, h = 0, xo = 0, yo = 0, adv, lsb;
            unsigned char* bmp =
                stbtt_GetCodepointBitmap(&face.info, scale, scale, static_cast<int>(c), &w, &h, &xo, &yo);
            // A glyph without ink, such as the space in a weight label, may have no bitmap; the
            // pen still advances past it below.
            if (bmp) {
                e.Mask(bmp, w, h, static_cast<int>(std::lround(ox + pen)) + xo, static_cast<int>(std::lround(oy)) + yo,
                       colour);
                // The bitmap was allocated by stb_truetype and belongs to this loop, so each one
                // is released as soon as it has been copied.
                stbtt_FreeBitmap(bmp, nullptr);
            }
            stbtt_GetCodepointHMetrics(&face.info, static_cast<int>(c), &adv, &lsb);
            pen += static_cast<float>(adv) * scale;
        }
    }
};

namespace {

// Tried in order, and the first file that loads as a font is used.
const char* kIconFontFiles[] = {"/usr/share/fonts/truetype/font-awesome/fontawesome-webfont.ttf",
                                "/usr/share/fonts-font-awesome/fonts/fontawesome-webfont.ttf"};
const char* kLabelFontFiles[] = {"/usr/share/fonts/truetype/dejavu/DejaVuSans-Bold.ttf",
                                 "/usr/share/fonts/truetype/dejavu/DejaVuSans.ttf"};

void PaintFlag(Easel& e, const looks::FlagDrawing& f) {
    // The flag is wider than tall, 0.88 by 0.6, and centred in the square; the space above and
    // below stays transparent.
    const float x0 = 0.06f, x1 = 0.94f, y0 = 0.2f, y1 = 0.8f;
    auto box = [&](float a0, float b0, float a1, float b1) {
        return [=](float u, float v) { return u >= a0 && u <= a1 && v >= b0 && v <= b1; };
    };
    // The frame is a slightly larger dark box painted first, so that only a rim of 0.02 remains
    // visible round the flag.
    e.Shape(box(x0 - 0.02f, y0 - 0.02f, x1 + 0.02f, y1 + 0.02f), 0x202020);
    const float w = x1 - x0, h = y1 - y0;
    switch (f.pattern) {
        case looks::FlagPattern::VerticalBands:
            // Each band takes a third of the width: the middle one runs from about 0.35 to 0.65.
            // Neighbours compute their shared edge from the same expression, so no gap opens
            // between them.
            for (int i = 0; i < 3; ++i) e.Shape(box(x0 + w * i / 3.0f, y0, x0 + w * (i + 1) / 3.0f, y1), f.colours[i]);
            break;
        case looks::FlagPattern::HorizontalBands:
            for (int i = 0; i < 3; ++i) e.Shape(box(x0, y0 + h * i / 3.0f, x1, y0 + h * (i + 1) / 3.0f), f.colours[i]);
            break;
        case looks::FlagPattern::Cross:
            e.Shape(box(x0, y0, x1, y1), f.colours[0]);
            // The upright bar covers 30 to 45 percent of the width, left of the centre, while the
            // level one is centred in the height.
            e.Shape(box(x0 + w * 0.3f, y0, x0 + w * 0.45f, y1), f.colours[1]);
            e.Shape(box(x0, y0 + h * 0.4f, x1, y0 + h * 0.6f), f.colours[1]);
            break;
        case looks::FlagPattern::Diagonal:
            e.Shape(box(x0, y0, x1, y1), f.colours[0]);
            // The second colour takes the lower-right half, since y1 is the bottom edge with v
            // going down.
            e.Shape(Polygon({{x1, y0}, {x1, y1}, {x0, y1}}), f.colours[1]);
            break;
        case looks::FlagPattern::Disc:
            e.Shape(box(x0, y0, x1, y1), f.colours[0]);
            e.Shape(Disc(0.5f, 0.5f, h * 0.3f), f.colours[1]);
            break;
    }
}

// The shapes end at v = 0.62 or higher up, which leaves the lower part of the tile to the weight
// text that Paint centres at 0.8.
void PaintTypeShape(Easel& e, looks::TypeShape shape, std::uint32_t colour) {
    switch (shape) {
        case looks::TypeShape::Sheet:
            // The page has its upper-right corner cut off, and the grey triangle after it fills
            // part of the cut as the folded corner.
            e.Shape(Polygon({{0.32f, 0.1f}, {0.58f, 0.1f}, {0.68f, 0.2f}, {0.68f, 0.6f}, {0.32f, 0.6f}}), 0xFFFFFF);
            e.Shape(Polygon({{0.58f, 0.1f}, {0.68f, 0.2f}, {0.58f, 0.2f}}), 0xB0B0B0);
            for (int i = 0; i < 4; ++i) {
                // Four ruled lines at v = 0.27, 0.35, 0.43 and 0.51, in the product's colour.
                const float y = 0.27f + 0.08f * static_cast<float>(i);
                e.Shape(Stroke(0.38f, y, 0.62f, y, 0.018f), colour);
            }
            // The outline is an outer box minus an inner one. The last condition leaves out the
            // upper-right corner, where a square outline would run round the fold.
            e.Shape([](float u, float v) {
                return (u > 0.3f && u < 0.7f && v > 0.08f && v < 0.62f) &&
                       !(u > 0.32f && u < 0.68f && v > 0.1f && v < 0.6f) && !(u > 0.56f && v < 0.22f);
            }, 0x404040);
            break;
        case looks::TypeShape::Shirt:
            e.Shape(Polygon({{0.4f, 0.1f},
                             {0.45f, 0.14f},
                             {0.55f, 0.14f},
                             {0.6f, 0.1f},
                             {0.8f, 0.2f},
                             {0.74f, 0.33f},
                             {0.66f, 0.29f},
                             {0.66f, 0.6f},
                             {0.34f, 0.6f},
                             {0.34f, 0.29f},
                             {0.26f, 0.33f},
                             {0.2f, 0.2f}}),
                    colour);
            break;
        case looks::TypeShape::Wrench:
            e.Shape(Stroke(0.34f, 0.56f, 0.6f, 0.26f, 0.05f), colour);
            e.Shape(Disc(0.64f, 0.21f, 0.12f), colour);
            // The jaw's opening is not cut out but painted over in the tile's colour. It has to
            // stay equal to the background Paint lays under product types, or the notch shows as a
            // patch.
            e.Shape(Polygon({{0.66f, 0.07f}, {0.76f, 0.1f}, {0.7f, 0.22f}, {0.62f, 0.18f}}), 0xF3E3C3);
            e.Shape(Disc(0.34f, 0.56f, 0.06f), colour);
            break;
    }
}

}  // namespace

PicturePainter::PicturePainter() : fonts_(std::make_unique<Fonts>()) {
    // Stops at the first file that loads; a file that is missing or not a font just moves on to
    // the next. Only the icon font is reported when absent, while labels are left out without a
    // message.
    for (const char* f : kIconFontFiles)
        if (fonts_->icons.Load(f)) break;
    for (const char* f : kLabelFontFiles)
        if (fonts_->text.Load(f)) break;
    if (!fonts_->icons.ok)
        engine::Debug::LogWarning("Window: the icon font is missing (install fonts-font-awesome); icons show blank");
}

// Defaulted here because Fonts is complete in this source, and destroying a unique_ptr needs the
// complete type.
PicturePainter::~PicturePainter() = default;

bool PicturePainter::hasIconFont() const { return fonts_->icons.ok; }

bool PicturePainter::HasGlyph(char32_t glyph) const {
    // stb_truetype answers 0, the font's missing-glyph slot, for a code point it does not have.
    return fonts_->icons.ok && stbtt_FindGlyphIndex(&fonts_->icons.info, static_cast<int>(glyph)) != 0;
}

// Paints from scratch on each call and remembers nothing, so a caller that needs a picture often
// should keep the result, as the atlas does. For table-driven kinds spec.index is used without a
// range check and must be a valid index, such as PictureFor supplies.
Picture PicturePainter::Paint(const PictureSpec& spec, int size) const {
    Easel e(size);
    const float n = static_cast<float>(size);
    switch (spec.kind) {
        case Kind::Icon:
            // The tile's top byte is its opacity: 0xB0202020 is dark grey at 176 / 255 = 0.69,
            // which lets what lies behind it show through.
            if (spec.tile) e.Shape(RoundRect(0.04f, 0.04f, 0.96f, 0.96f, 0.16f), spec.tile & 0xFFFFFF,
                                   static_cast<float>(spec.tile >> 24) / 255.0f);
            // On a tile the glyph is made smaller so that it keeps a margin: at size 120 it is 74
            // pixels high instead of 96.
            fonts_->Draw(e, fonts_->icons, std::u32string(1, spec.glyph), n * 0.5f, n * 0.5f,
                         n * (spec.tile ? 0.62f : 0.8f), spec.colour, n * (spec.tile ? 0.7f : 0.9f));
            break;
        case Kind::Fill:
            e.Shape([](float, float) { return true; }, spec.colour);
            break;
        case Kind::Flag:
            PaintFlag(e, looks::kFlagDrawings[static_cast<size_t>(spec.index)]);
            break;
        case Kind::ProductType: {
            // The drawing and the weight limits come from two tables read with the same index, so
            // both must list the product types in the same order.
            const looks::TypeDrawing& d = looks::kTypeDrawings[static_cast<size_t>(spec.index)];
            const looks::TypeLook& t = looks::kTypes[static_cast<size_t>(spec.index)];
            e.Shape(RoundRect(0.02f, 0.02f, 0.98f, 0.98f, 0.08f), 0xF3E3C3);
            PaintTypeShape(e, d.shape, d.colour);
            // Limits of 5 and 20 read "5-20 KG". The text shrinks if it is wider than 0.9 of the
            // tile, so longer numbers still fit.
            const std::string range = std::to_string(t.minWeight) + "-" + std::to_string(t.maxWeight) + " KG";
            fonts_->Draw(e, fonts_->text, engine::utf8::Decode(range), n * 0.5f, n * 0.8f, n * 0.26f, 0x202020,
                         n * 0.9f);
            break;
        }
        case Kind::Sticker: {
            // A white disc under a smaller coloured one leaves a white rim of 0.05 round the
            // sticker.
            e.Shape(Disc(0.5f, 0.5f, 0.46f), 0xFFFFFF);
            e.Shape(Disc(0.5f, 0.5f, 0.41f), spec.colour);
            // Index 0 gets a tick of two strokes that meet at (0.44, 0.66); any other index gets a
            // cross.
            if (spec.index == 0) {
                e.Shape(Stroke(0.3f, 0.52f, 0.44f, 0.66f, 0.06f), 0xFFFFFF);
                e.Shape(Stroke(0.44f, 0.66f, 0.72f, 0.34f, 0.06f), 0xFFFFFF);
            } else {
                e.Shape(Stroke(0.33f, 0.33f, 0.67f, 0.67f, 0.06f), 0xFFFFFF);
                e.Shape(Stroke(0.67f, 0.33f, 0.33f, 0.67f, 0.06f), 0xFFFFFF);
            }
            break;
        }
        case Kind::Address: {
            const looks::AddressLook& a = looks::kAddresses[static_cast<size_t>(spec.index)];
            // The label is a dark rounded box with a white one inside it, leaving a border of
            // 0.03.
            e.Shape(RoundRect(0.06f, 0.14f, 0.94f, 0.86f, 0.06f), 0x303030);
            e.Shape(RoundRect(0.09f, 0.17f, 0.91f, 0.83f, 0.05f), 0xFFFFFF);
            fonts_->Draw(e, fonts_->text, std::u32string(1, static_cast<char32_t>(a.letter)), n * 0.36f, n * 0.5f,
                         n * 0.5f, 0x202020, n * 0.4f);
            // An arrow pointing the address's way (north up).
            const float cx = 0.7f, cy = 0.5f;
            // Counts clockwise quarter turns from north. Any letter other than N, E or S is
            // treated as west, with three turns.
            const int turns = a.letter == 'N' ? 0 : a.letter == 'E' ? 1 : a.letter == 'S' ? 2 : 3;
            auto turn = [&](float x, float y) {
                // With v going down, (x, y) to (-y, x) is a clockwise quarter turn: the tip at (0,
                // -0.2) moves to (0.2, 0) and points east. The pair is built before either
                // variable is assigned, so x is not overwritten too early.
                for (int i = 0; i < turns; ++i) std::tie(x, y) = std::pair{-y, x};
                return std::pair{cx + x, cy + y};
            };
            e.Shape(Polygon({turn(0, -0.2f), turn(0.12f, 0.0f), turn(0.04f, 0.0f), turn(0.04f, 0.18f),
                             turn(-0.04f, 0.18f), turn(-0.04f, 0.0f), turn(-0.12f, 0.0f)}),
                    0xC0392B);
            break;
        }
        case Kind::Scene: {
            const Rgb top = ToRgb(spec.colour);
            for (int y = 0; y < size; ++y) {
                // The backdrop brightens downward, from 0.6 of the colour at the top to nearly 1.4
                // at the bottom, plus a small lift. For 0x1F3A5F, blue goes from about 0.27 to
                // 0.57. The cap at 1 holds bright colours in range.
                const float k = 0.6f + 0.8f * static_cast<float>(y) / n;
                const Rgb c{std::min(1.0f, top.r * k + 0.05f), std::min(1.0f, top.g * k + 0.05f),
                            std::min(1.0f, top.b * k + 0.05f)};
                for (int x = 0; x < size; ++x) e.Cover(x, y, c, 1.0f);
            }
            // A glyph of 0 means a bare backdrop, as the menu background uses. Otherwise the icon
            // sits a little above the middle.
            if (spec.glyph)
                fonts_->Draw(e, fonts_->icons, std::u32string(1, spec.glyph), n * 0.5f, n * 0.45f, n * 0.34f,
                             0xFFFFFF, n * 0.4f);
            break;
        }
    }
    return e.Out();
}

Picture PicturePainter::PaintSprite(std::string_view sprite, int size) const {
    if (auto spec = PictureFor(sprite)) return Paint(*spec, size);
    // An unknown name gets a question mark on a grey tile, so a sprite without a picture is
    // noticed on screen and callers receive a picture for any name.
    return Paint(Icon(fa::kQuestion, 0xFFFFFF, 0xFF808080), size);
}

// Goes from the most exact to the loosest match: the named table, then flags, product types and
// addresses by their sprite names, and last the prefixes. Empty means that none applied.
std::optional<PictureSpec> PictureFor(std::string_view sprite) {
    for (const Named& n : kNamed)
        if (n.name == sprite) return n.spec;
    // The position found here is stored as the spec's index, and Paint reads the same table with
    // it; the two must keep using the same one.
    for (size_t i = 0; i < looks::kFlagDrawings.size(); ++i)
        if (sprite == looks::kFlagDrawings[i].sprite)
            return PictureSpec{.kind = Kind::Flag, .index = static_cast<int>(i)};
    for (size_t i = 0; i < looks::kTypeDrawings.size(); ++i)
        if (sprite == looks::kTypeDrawings[i].sprite)
            return PictureSpec{.kind = Kind::ProductType, .index = static_cast<int>(i)};
    for (size_t i = 0; i < looks::kAddresses.size(); ++i)
        if (sprite == looks::kAddresses[i].sprite)
            return PictureSpec{.kind = Kind::Address, .index = static_cast<int>(i)};
    // The store's item pictures: a box or a rack on a tile whose colour tells items apart.
    auto family = [&](std::string_view prefix, char32_t glyph) -> std::optional<PictureSpec> {
        // substr stops at the end of a shorter name, so the comparison then simply fails.
        if (sprite.substr(0, prefix.size()) != prefix) return std::nullopt;
        // The whole name is hashed, not just the part after the prefix. Two names may still happen
        // to get similar or equal colours.
        const std::uint32_t h = NameHash(sprite);
        // Three bytes of the hash become red, green and blue, each between 0x30 and 0x8F, dark
        // enough for the white glyph to stand out. A hash of 0x00123456 gives 0x86, 0x44 and 0x42,
        // so the tile is 0xFF864442, with the top byte making it opaque.
        const std::uint32_t tile = 0xFF000000u | (0x30 + (h & 0x5F)) << 16 | (0x30 + ((h >> 8) & 0x5F)) << 8 |
                                   (0x30 + ((h >> 16) & 0x5F));
        return Icon(glyph, kWhite, tile);
    };
    // Staff cards: a figure of the department's own kind.
    struct Staff {
        std::string_view prefix;
        char32_t glyph;
    };
    // The prefix alone picks the figure; what follows it only changes the tile's colour, so
    // members of one department share an icon and can still be told apart.
    for (const Staff& staff : {Staff{"Sprite_Employee_SecurityGuard_", fa::kUserSecret},
                               Staff{"Sprite_Employee_Cleaner_", fa::kTrash},
                               Staff{"Sprite_Employee_Teller_", fa::kUniversity},
                               Staff{"Sprite_Employee_CashierOfficer_", fa::kMoney},
                               Staff{"Sprite_Employee_OperationsOfficer_", fa::kBriefcase},
                               Staff{"Sprite_Employee_ServiceOfficer_", fa::kIdBadge}})
        if (auto f = family(staff.prefix, staff.glyph)) return f;
    // The word may stand anywhere in the name, so a category such as "Sprite_Cat_Racks" gets the
    // rack glyph as well, though its prefix is shared with boxes.
    const bool racks = sprite.find("Racks") != std::string_view::npos;
    for (std::string_view prefix : {"Sprite_Products_", "Sprite_Racks_", "Sprite_Cat_", "Sprite_SubCat_"})
        if (auto f = family(prefix, racks ? fa::kServer : fa::kCube)) return f;
    return std::nullopt;
}

}  // namespace play
