#include "engine/ui/Graphic.h"

#include <algorithm>
#include <cmath>
#include <string>

#include "engine/core/Debug.h"
#include "engine/core/GameObject.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/Layout.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/RichText.h"

namespace engine {

void Graphic::SetColor(const Color& c) {
    if (!std::isfinite(c.r) || !std::isfinite(c.g) || !std::isfinite(c.b) || !std::isfinite(c.a)) {
        Debug::LogError("Graphic " + name() + ": colour channels must be finite");
        return;
    }
    color_ = c;
}

void Graphic::SetAlpha(float a) {
    if (!std::isfinite(a)) {
        Debug::LogError("Graphic " + name() + ": alpha must be finite");
        return;
    }
    color_.a = std::clamp(a, 0.0f, 1.0f);
}

RectTransform* Graphic::rectTransform() const { return RectTransform::From(&transform()); }

Canvas* Graphic::canvas() const {
    RectTransform* rt = rectTransform();
    return rt ? rt->canvas() : nullptr;
}

float Graphic::visibleAlpha() const { return color_.a * CanvasGroup::AlphaAt(gameObject()); }

bool Graphic::IsShown() const {
    if (!isActiveAndEnabled()) return false;
    RectTransform* rt = rectTransform();
    if (!rt) return false;
    for (const Transform* t = rt; t; t = t->parent())
        if (auto* r = RectTransform::From(t))
            if (Canvas* c = r->canvas(); c && !c->enabled()) return false;
    if (!rt->canvas()) return false;
    return visibleAlpha() > 0.0f;
}

bool Graphic::Raycast(Vector2 screenPoint) const {
    RectTransform* rt = rectTransform();
    return rt && rt->ContainsScreenPoint(screenPoint);
}

void Image::SetFillAmount(float amount) {
    if (!std::isfinite(amount)) {
        Debug::LogError("Image " + name() + ": fillAmount must be a number; kept " + std::to_string(fillAmount_));
        return;
    }
    fillAmount_ = std::clamp(amount, 0.0f, 1.0f);
}

void Image::SetFillOrigin(int origin) {
    if (origin < 0 || origin > 3) {
        Debug::LogError("Image " + name() + ": fillOrigin must be 0..3; got " + std::to_string(origin));
        return;
    }
    fillOrigin_ = origin;
}

std::string Text::visibleText() const { return supportRichText_ ? StripRichText(text_) : text_; }

// Layouts that size from their children read the text's preferred size.
void Text::SizeChanged() { LayoutNotify::SizesChanged(transform()); }

void Text::SetText(std::string value) {
    if (value == text_) return;
    text_ = std::move(value);
    SizeChanged();
}

void Text::SetSupportRichText(bool v) {
    if (v == supportRichText_) return;
    supportRichText_ = v;
    SizeChanged();
}

void Text::SetLineSpacing(float v) {
    if (v == lineSpacing_) return;
    lineSpacing_ = v;
    SizeChanged();
}

void Text::SetFontSize(int size) {
    if (size < 1) {
        Debug::LogError("Text " + name() + ": font size must be at least 1; got " + std::to_string(size));
        return;
    }
    if (size == fontSize_) return;
    fontSize_ = size;
    SizeChanged();
}

float Text::preferredWidth() const {
    const std::string shown = visibleText();
    int longest = 0, current = 0;
    for (size_t i = 0; i < shown.size(); ++i) {
        const unsigned char c = static_cast<unsigned char>(shown[i]);
        if (c == '\n') {
            longest = std::max(longest, current);
            current = 0;
        } else if ((c & 0xC0) != 0x80) {
            ++current;
        }
    }
    longest = std::max(longest, current);
    return static_cast<float>(longest) * static_cast<float>(fontSize_) * 0.5f;
}

float Text::preferredHeight() const {
    const std::string shown = visibleText();
    if (shown.empty()) return 0.0f;
    const int lines = 1 + static_cast<int>(std::count(shown.begin(), shown.end(), '\n'));
    return static_cast<float>(lines) * static_cast<float>(fontSize_) * 1.15f * lineSpacing_;
}

}  // namespace engine
