#pragma once
// A floor tile the loaded paint brush paints: tapped, or swept over by the aim while
// automatic painting is on. Its itemId is the catalogue id of the paint it wears.
#include "interaction/InteractableObjects.h"
#include "interaction/ItemPickandPlace.h"

namespace game {

class PaintBrushTool;

class Floor : public ItemPickandPlace, public InteractableObjects {
public:
    // The catalogue sub-category of floor paint.
    static constexpr int kFloorPaintSubCat = 1;
    // A tile that wears no paint yet.
    static constexpr int kNoPaint = -1;

    static constexpr const char* kSelectBrushText = "Select Paint Brush To Paint Floors!";
    static constexpr const char* kTapToPaintText = "Tap To Paint Floors!";
    static constexpr const char* kBuyFloorPaintText = "Buy Floor Paint To Paint Floors!";
    static constexpr const char* kNoToolText = "Pick relevant tool to paint";
    static constexpr const char* kNoBrushText = "Pick brush to paint";
    static constexpr const char* kAlreadyPaintedText = "Already Painted";

    void OnHoverItems() override;
    void OnInteract() override;
    void TurnOffOutline() override;
    void ApplyColor(PaintBrushTool& paintBrushTool);
    // The look of the paint the tile wears, from the paint table; unchanged for one the
    // table lacks.
    void ChangePaintMaterial();
    void OnSpawnItem(const ItemData& _data) override;

private:
    void SetOutline(bool on);
};

}  // namespace game
