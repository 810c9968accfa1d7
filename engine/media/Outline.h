#pragma once
// The highlight drawn around an object while the player aims at it. Game code
// switches it on and off with SetEnabled; colour, width and mode are authored.
#include <algorithm>
#include <cmath>

#include "engine/core/Behaviour.h"
#include "engine/math/Color.h"

namespace engine {

class Outline final : public Behaviour {
public:
    enum class Mode { OutlineAll, OutlineVisible, OutlineHidden, OutlineAndSilhouette, SilhouetteOnly };

    const Color& color() const { return color_; }
    void SetColor(const Color& color) { color_ = color; }
    float width() const { return width_; }
    void SetWidth(float width) { width_ = std::isfinite(width) ? std::clamp(width, 0.0f, 10.0f) : 2.0f; }
    Mode mode() const { return mode_; }
    void SetMode(Mode mode) { mode_ = mode; }

    // Drawn this frame: enabled, on an active object.
    bool isShown() const { return isActiveAndEnabled(); }

private:
    Color color_ = Color::white();
    float width_ = 2.0f;
    Mode mode_ = Mode::OutlineAll;
};

}  // namespace engine
