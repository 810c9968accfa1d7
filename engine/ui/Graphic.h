#pragma once
// Visible widgets: the Graphic base (colour, hit target), Image and Text.
#include <string>

#include "engine/core/Behaviour.h"
#include "engine/math/Color.h"
#include "engine/math/Vector3.h"
#include "engine/ui/UiTypes.h"

namespace engine {

class Canvas;
class RectTransform;

class Graphic : public Behaviour {
public:
    const Color& color() const { return color_; }
    void SetColor(const Color& c);
    // Only the colour's alpha (0..1).
    void SetAlpha(float a);

    // Pointer hits stop at raycast targets; a shown panel with one blocks what is below.
    bool raycastTarget() const { return raycastTarget_; }
    void SetRaycastTarget(bool v) { raycastTarget_ = v; }

    RectTransform* rectTransform() const;
    Canvas* canvas() const;

    // Colour alpha times the canvas groups above.
    float visibleAlpha() const;
    // Active, enabled, under an enabled canvas and not fully transparent.
    bool IsShown() const;

    // Inside this widget's rectangle. The event system's hit test also applies the
    // raycast filters (masks, cut-outs) on this object and above; shape a hit area
    // with an IRaycastFilter component.
    bool Raycast(Vector2 screenPoint) const;

private:
    Color color_ = Color::white();
    bool raycastTarget_ = true;
};

class Image : public Graphic {
public:
    enum class Type { Simple, Sliced, Tiled, Filled };
    enum class FillMethod { Horizontal, Vertical, Radial90, Radial180, Radial360 };
    // fillOrigin values by method: Horizontal 0 left / 1 right; Vertical 0 bottom / 1 top;
    // radial ones 0..3 bottom, right, top, left (Radial90 corners bottom-left first).

    // Sprites are named pictures; the empty name shows no picture.
    const std::string& sprite() const { return sprite_; }
    void SetSprite(std::string name) { sprite_ = std::move(name); }

    // Clamped to 0..1; a non-finite value is refused with a logged error.
    float fillAmount() const { return fillAmount_; }
    void SetFillAmount(float amount);

    Type type() const { return type_; }
    void SetType(Type t) { type_ = t; }
    FillMethod fillMethod() const { return fillMethod_; }
    void SetFillMethod(FillMethod m) { fillMethod_ = m; }
    int fillOrigin() const { return fillOrigin_; }
    void SetFillOrigin(int origin);
    bool fillClockwise() const { return fillClockwise_; }
    void SetFillClockwise(bool v) { fillClockwise_ = v; }
    bool preserveAspect() const { return preserveAspect_; }
    void SetPreserveAspect(bool v) { preserveAspect_ = v; }

private:
    std::string sprite_;
    float fillAmount_ = 1.0f;
    Type type_ = Type::Simple;
    FillMethod fillMethod_ = FillMethod::Radial360;
    int fillOrigin_ = 0;
    bool fillClockwise_ = true;
    bool preserveAspect_ = false;
};

enum class FontStyle { Normal, Bold, Italic, BoldAndItalic };

class Text : public Graphic {
public:
    const std::string& text() const { return text_; }
    void SetText(std::string value);
    // The text as a reader sees it: markup removed when rich text is on.
    std::string visibleText() const;

    bool supportRichText() const { return supportRichText_; }
    void SetSupportRichText(bool v);
    // At least 1; smaller values are refused with a logged error.
    int fontSize() const { return fontSize_; }
    void SetFontSize(int size);
    TextAnchor alignment() const { return alignment_; }
    void SetAlignment(TextAnchor a) { alignment_ = a; }
    FontStyle fontStyle() const { return fontStyle_; }
    void SetFontStyle(FontStyle s) { fontStyle_ = s; }
    const std::string& font() const { return font_; }
    void SetFont(std::string name) { font_ = std::move(name); }
    float lineSpacing() const { return lineSpacing_; }
    void SetLineSpacing(float v);

    // Estimated size of the visible text (half a font size per character, 1.15 font
    // sizes per line); layouts and size fitters use it.
    float preferredWidth() const;
    float preferredHeight() const;

protected:
    void OnEnable() override { SizeChanged(); }
    void OnDisable() override { SizeChanged(); }

private:
    void SizeChanged();

    std::string text_;
    bool supportRichText_ = true;
    int fontSize_ = 14;
    TextAnchor alignment_ = TextAnchor::UpperLeft;
    FontStyle fontStyle_ = FontStyle::Normal;
    std::string font_ = "Arial";
    float lineSpacing_ = 1.0f;
};

}  // namespace engine
