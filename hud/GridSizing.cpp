/*
 * Works out how many columns fit a grid's width and sets its height to the rows its children then
 * need.
 */
#include "hud/GridSizing.h"

#include <algorithm>

#include "engine/core/GameObject.h"
#include "engine/ui/Layout.h"
#include "engine/ui/RectTransform.h"

namespace game {

int GridColumns(float innerWidth, float cellWidth, float spacing) {
    // With width 320, cell 100 and spacing 10, the pitch is 110 and n is 2; a third cell needs 100
    // + 220 = 320, which fits, so the result is 3.
    const float pitch = cellWidth + spacing;
    const int n = pitch > 0.0f && innerWidth > 0.0f ? static_cast<int>(innerWidth / pitch) : 0;
    // A last cell fits without its trailing spacing; a grid narrower than a cell still has one.
    return std::max(1, innerWidth >= cellWidth + pitch * static_cast<float>(n) ? n + 1 : n);
}

void SizeGridToRows(engine::GameObject* grid) {
    if (!grid || !grid->activeInHierarchy()) return;
    auto* layout = grid->GetComponent<engine::GridLayoutGroup>();
    engine::RectTransform* rect = engine::RectTransform::From(&grid->transform());
    if (!layout || !rect) return;
    const engine::RectOffset& pad = layout->padding();
    const engine::Vector2 cell = layout->cellSize(), spacing = layout->spacing();
    const float width = rect->sizeDelta().x;
    const float inner = width - static_cast<float>(pad.left) - static_cast<float>(pad.right);
    const int columns = GridColumns(inner, cell.x, spacing.x);
    // Rounds up: 7 children in 3 columns give (7 + 2) / 3 = 3 rows, and no children give 0.
    const int rows = (grid->transform().childCount() + columns - 1) / columns;
    rect->SetSizeDelta(
        engine::Vector2(width, static_cast<float>(rows) * (cell.y + spacing.y) + static_cast<float>(pad.top)));
}

}  // namespace game
