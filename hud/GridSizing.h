#pragma once
// Grows a grid of rows to hold its children: as many columns as fit its width (at least
// one), its height rows x (cell + spacing) + the top margin, its width kept.
namespace engine {
class GameObject;
}

namespace game {

// Nothing for a missing or hidden grid, or one without a grid layout.
void SizeGridToRows(engine::GameObject* grid);

// The columns a grid of this inner width takes.
int GridColumns(float innerWidth, float cellWidth, float spacing);

}  // namespace game
