#pragma once
// The pictures the window shows for sprite names, all from one table: the HUD's buttons,
// tools and marks as glyphs of an icon font Debian packages (fonts-font-awesome), the
// parcel's flags, product types, stickers and address labels drawn from simple shapes and
// colours (the drawings beside the parcel's own list of pictures), bars and panels as
// plain fills. Painted on the CPU into RGBA squares, so the HUD, the world and tests see
// the same pixels. Needs no GL.
#include <cstdint>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace play {

struct PictureSpec {
    enum class Kind {
        Icon,        // a glyph of the icon font, on an optional rounded tile
        Fill,        // a flat rounded panel (bars, tab faces): the image's colour tints it
        Flag,        // content::parcel_looks::kFlagDrawings[index]
        ProductType, // content::parcel_looks::kTypeDrawings[index], with its range as text
        Sticker,     // approved (index 0) or denied (1)
        Address,     // content::parcel_looks::kAddresses[index]
        Scene,       // a loading or menu picture: an icon on a tall gradient
    };
    Kind kind = Kind::Fill;
    int index = 0;
    char32_t glyph = 0;            // Icon, Scene
    std::uint32_t colour = 0xFFFFFF;  // the glyph's or the shape's colour
    std::uint32_t tile = 0;        // the tile behind an icon, 0xAARRGGBB; 0 = none
};

// The table's entry for a sprite name (exact names first, then name families such as the
// store's item pictures); nothing when the table has no picture for it.
std::optional<PictureSpec> PictureFor(std::string_view sprite);

struct Picture {
    int size = 0;
    std::vector<unsigned char> rgba;  // size * size * 4, rows from the top, straight alpha
};

// Paints pictures; loads the icon font and DejaVu Sans Bold once. Without the icon font
// (not installed) icons paint as their tiles only, with a logged warning.
class PicturePainter {
public:
    PicturePainter();
    ~PicturePainter();
    PicturePainter(const PicturePainter&) = delete;
    PicturePainter& operator=(const PicturePainter&) = delete;

    bool hasIconFont() const;
    // True when the icon font has a glyph for the code point.
    bool HasGlyph(char32_t glyph) const;
    Picture Paint(const PictureSpec& spec, int size) const;
    // The picture for a sprite name; a grey tile with a question mark for a name the
    // table lacks.
    Picture PaintSprite(std::string_view sprite, int size) const;

private:
    struct Fonts;
    std::unique_ptr<Fonts> fonts_;
};

}  // namespace play
