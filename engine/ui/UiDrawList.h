#pragma once
// What the UI shows, as plain records in drawing order: canvases from the lowest sorting
// order up (creation order among equals; a nested canvas with overrideSorting is a layer
// of its own at its order, as an open drop-down's list is), and within a canvas a parent
// before its children and earlier siblings before later ones. Each record carries its corners, its
// colour after the canvas groups above, the clip rectangle of the masks above and, for
// a dimming overlay, the hole its cut-out leaves. A front-end draws these in order.
#include <memory>
#include <string>
#include <vector>

#include "engine/core/GameObject.h"
#include "engine/math/Color.h"
#include "engine/math/Geometry.h"
#include "engine/math/Vector3.h"
#include "engine/ui/Graphic.h"
#include "engine/ui/Selectable.h"

namespace engine {

// One run of rich text with one look.
struct TextRun {
    std::string text;
    Color color = Color::white();
    float size = 14.0f;  // pixels (screen canvases) or world units (world canvases)
    bool bold = false;
    bool italic = false;
};

// Splits rich-text markup into runs; tags it does not know stay as text. Sizes are font
// sizes (and <size=N> values) times `unit`, the drawn size of one canvas unit.
std::vector<TextRun> SplitRichText(const std::string& text, const Color& color, float fontSize, float unit = 1.0f);

struct UiDrawScratch;

struct UiDrawItem {
    enum class Kind { Image, Text };
    Kind kind = Kind::Image;
    const GameObject* object = nullptr;
    // Screen canvases: pixels from the lower left. World canvases: world positions.
    // Lower-left, upper-left, upper-right, lower-right.
    Vector3 corners[4];
    bool worldSpace = false;
    int canvasOrder = 0;
    Color color = Color::white();  // alpha includes the canvas groups above
    bool clipped = false;          // clip holds the masks' rectangle (screen canvases)
    Rect clip;
    // A dimming overlay's hole (screen pixels): nothing is drawn inside it.
    bool hasHole = false;
    Rect hole;
    // The look of the widget this graphic belongs to (a button's own image).
    bool selectable = false;
    Selectable::SelectionState state = Selectable::SelectionState::Normal;
    bool editing = false;  // an input field that has the keyboard
    // Images.
    std::string sprite;
    Image::Type imageType = Image::Type::Simple;
    Image::FillMethod fillMethod = Image::FillMethod::Radial360;
    int fillOrigin = 0;
    bool fillClockwise = true;
    float fillAmount = 1.0f;
    // Texts: runs at their sizes (already scaled to the corners' units).
    std::vector<TextRun> runs;
    TextAnchor alignment = TextAnchor::UpperLeft;
    float lineSpacing = 1.0f;
};

struct UiDrawList {
    std::vector<UiDrawItem> items;
    int screenItems = 0;  // how many of the first items are on screen canvases
    // The walk's own storage, kept from one build to the next (a list built again into
    // the same object reuses it, its items' strings included).
    std::shared_ptr<UiDrawScratch> scratch;
};

// Every shown graphic of every enabled root canvas: screen canvases first, then the
// world-space ones.
UiDrawList BuildUiDrawList();
// The same into `list`, reusing its storage: a front-end that keeps its list and shows
// the same UI frame after frame allocates nothing here.
void BuildUiDrawList(UiDrawList& list);

}  // namespace engine
