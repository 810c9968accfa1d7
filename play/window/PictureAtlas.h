#pragma once
// The window's pictures in one OpenGL texture: each sprite name's picture is painted the
// first time it is drawn and kept in a cell of its own (with a clear border, so shrunk
// copies do not bleed into their neighbours). The HUD and the world sample the same
// texture. Needs a current GL context.
#include <memory>
#include <string>

namespace play {

class PicturePainter;

class PictureAtlas {
public:
    struct Uv {
        float u0 = 0, v0 = 0, u1 = 1, v1 = 1;  // v0 at the picture's top
    };

    PictureAtlas();
    ~PictureAtlas();
    PictureAtlas(const PictureAtlas&) = delete;
    PictureAtlas& operator=(const PictureAtlas&) = delete;

    // Where the sprite's picture lies in the texture.
    Uv Find(const std::string& sprite);
    // The GL texture name.
    unsigned texture() const;
    // Remakes the smaller copies when pictures were added: once before drawing with it.
    void Upload();
    const PicturePainter& painter() const;

private:
    struct Impl;
    std::unique_ptr<Impl> impl_;
};

}  // namespace play
