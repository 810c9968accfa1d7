/*
 * Gives texts still at the default size a font size taken from their box height, for one subtree
 * or for every screen canvas.
 */
#include "content/HudTextSizes.h"

#include <algorithm>
#include <cmath>

#include "engine/core/Engine.h"
#include "engine/core/GameObject.h"
#include "engine/core/Transform.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/Graphic.h"
#include "engine/ui/RectTransform.h"

namespace content {
namespace {

constexpr int kDefaultTextSize = 14;
// In reference units (1920x1080): 24 is 16 pixels on a 1280x720 window.
constexpr float kSmallestText = 24.0f;
constexpr float kLargestText = 44.0f;

}  // namespace

void SizeTextsToBoxes(engine::Transform& root) {
    for (engine::Text* text : root.gameObject().GetComponentsInChildren<engine::Text>(true)) {
        // A resized text is at least 24, so a second pass leaves it alone.
        if (text->fontSize() != kDefaultTextSize) continue;
        const engine::RectTransform* rt = engine::RectTransform::From(&text->transform());
        const float height = rt ? rt->rect().height : 0.0f;
        // A box 50 high gives 30; one 100 high gives 60, cut to 44. No box or no height gives 24.
        const float size = height > 0 ? std::clamp(height * 0.6f, kSmallestText, kLargestText) : kSmallestText;
        text->SetFontSize(static_cast<int>(std::lround(size)));
    }
}

void SizeScreenTexts() {
    for (engine::Canvas* canvas : engine::FindObjectsOfType<engine::Canvas>(true))
        if (canvas->isScreenSpace() && canvas->isRootCanvas()) SizeTextsToBoxes(canvas->transform());
}

}  // namespace content
