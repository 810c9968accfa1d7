/*
 * Paints each sprite's picture on its first lookup and keeps it in a fixed cell of one shared
 * texture. Find hands out cells in order and writes the full-size pixels, while Upload later
 * rebuilds the smaller mip levels if anything changed. Cells are not given back, so the names seen
 * over the atlas's life count against its capacity.
 */
#include "play/window/PictureAtlas.h"

// Must come before the GL headers, which declare functions such as glGenerateMipmap only when it
// is defined.
#define GL_GLEXT_PROTOTYPES 1
#include <GL/gl.h>
#include <GL/glext.h>

#include <unordered_map>
#include <vector>

#include "engine/core/Debug.h"
#include "play/window/Pictures.h"

namespace play {
namespace {

constexpr int kAtlasPixels = 2048;
constexpr int kCell = 128;
constexpr int kBorder = 4;
// 2048 / 128 = 16 cells a row, so 256 in all; with the border on both sides each picture is 120
// pixels square.
constexpr int kCellsPerRow = kAtlasPixels / kCell;

}  // namespace

struct PictureAtlas::Impl {
    GLuint tex = 0;
    PicturePainter painter;
    std::unordered_map<std::string, int> cells;
    int used = 0;
    bool dirty = false;
    bool warnedFull = false;

    // Cells run row by row: cell 17 is column 1, row 1, and its corner lies at 1/16 = 0.0625 both
    // ways.
    Uv CellUv(int cell) const {
        // Half a texel inside the picture, so that filtering at its edge reads none of the
        // clear border around it.
        const float s = 1.0f / kCellsPerRow, inset = (static_cast<float>(kBorder) + 0.5f) / kAtlasPixels;
        const float u = static_cast<float>(cell % kCellsPerRow) * s, v = static_cast<float>(cell / kCellsPerRow) * s;
        return Uv{u + inset, v + inset, u + s - inset, v + s - inset};
    }
};

PictureAtlas::PictureAtlas() : impl_(std::make_unique<Impl>()) {
    glGenTextures(1, &impl_->tex);
    glBindTexture(GL_TEXTURE_2D, impl_->tex);
    std::vector<unsigned char> clear(static_cast<size_t>(kAtlasPixels) * kAtlasPixels * 4, 0);
    glTexImage2D(GL_TEXTURE_2D, 0, GL_RGBA8, kAtlasPixels, kAtlasPixels, 0, GL_RGBA, GL_UNSIGNED_BYTE, clear.data());
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, GL_LINEAR_MIPMAP_LINEAR);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAG_FILTER, GL_LINEAR);
    // At level 5 a cell still measures 4 texels; further levels would blend neighbouring cells
    // together.
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAX_LEVEL, 5);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_S, GL_CLAMP_TO_EDGE);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_T, GL_CLAMP_TO_EDGE);
    // The texture needs its mip levels before it can be sampled with this filter, so the first
    // Upload makes them even if no picture was added.
    impl_->dirty = true;
}

PictureAtlas::~PictureAtlas() { glDeleteTextures(1, &impl_->tex); }

PictureAtlas::Uv PictureAtlas::Find(const std::string& sprite) {
    Impl& a = *impl_;
    if (auto it = a.cells.find(sprite); it != a.cells.end()) return a.CellUv(it->second);
    if (a.used == kCellsPerRow * kCellsPerRow) {
        // Logged once only, as a full atlas would otherwise warn on each lookup of a new name.
        if (!a.warnedFull) engine::Debug::LogWarning("Window: the picture atlas is full; " + sprite + " shows blank");
        a.warnedFull = true;
        return a.CellUv(0);
    }
    const int cell = a.used++;
    a.cells.emplace(sprite, cell);
    const Picture p = a.painter.PaintSprite(sprite, kCell - 2 * kBorder);
    glBindTexture(GL_TEXTURE_2D, a.tex);
    glPixelStorei(GL_UNPACK_ALIGNMENT, 1);
    glTexSubImage2D(GL_TEXTURE_2D, 0, (cell % kCellsPerRow) * kCell + kBorder, (cell / kCellsPerRow) * kCell + kBorder,
                    p.size, p.size, GL_RGBA, GL_UNSIGNED_BYTE, p.rgba.data());
    a.dirty = true;
    return a.CellUv(cell);
}

unsigned PictureAtlas::texture() const { return impl_->tex; }

void PictureAtlas::Upload() {
    if (!impl_->dirty) return;
    glBindTexture(GL_TEXTURE_2D, impl_->tex);
    glGenerateMipmap(GL_TEXTURE_2D);
    // Clearing the flag makes repeated calls cheap until Find adds another picture.
    impl_->dirty = false;
}

const PicturePainter& PictureAtlas::painter() const { return impl_->painter; }

}  // namespace play
