#pragma once
// The four hand tools the player can hold: the dust bin, the mop (its object is named
// "Brush"), the hammer and the paint brush. Each answers the interact button with its
// own action; the paint brush also takes one step of automatic painting per floor.
#include <cstdint>

#include "engine/core/Behaviour.h"
#include "engine/core/Object.h"
#include "engine/media/AudioClip.h"
#include "engine/media/Material.h"
#include "store/ItemData.h"

namespace engine {
class GameObject;
}

namespace game {

// Tool objects are recognised by these names, compared exactly.
inline constexpr const char* kDustBinToolName = "Dust Bin";
inline constexpr const char* kMopToolName = "Brush";
inline constexpr const char* kHammerToolName = "Hammer";
inline constexpr const char* kPaintBrushToolName = "Paint Brush";
inline constexpr const char* kToolTag = "Tool";

class IToolAction {
public:
    virtual ~IToolAction() = default;
    // The interact button with the tool in hand.
    virtual void PerformAction() = 0;
    // One step of automatic use.
    virtual void AutoPerformAction() = 0;
};

class DustBinTool : public engine::Behaviour, public IToolAction {
public:
    engine::AudioClipPtr toolSound;
    void PerformAction() override;
    void AutoPerformAction() override {}
};

class BrushTool : public engine::Behaviour, public IToolAction {
public:
    engine::AudioClipPtr brushToolSound;
    void PerformAction() override;
    void AutoPerformAction() override {}
};

class HammerTool : public engine::Behaviour, public IToolAction {
public:
    engine::AudioClipPtr toolSound;
    void PerformAction() override;
    void AutoPerformAction() override {}
};

class PaintBrushTool : public engine::Behaviour, public IToolAction {
public:
    static constexpr const char* kEmptyText = "Paint is empty, buy a new one";
    static constexpr int kPaintSlot = 1;  // the brush mesh's material that shows the paint

    engine::Ref<engine::GameObject> brushMesh;
    engine::MaterialPtr defaultMaterial;
    engine::MaterialPtr currentMaterial;
    std::int32_t paintCount = 0;
    CategoryName mainId = CategoryName::Products;
    std::int32_t subCatIdOfPaint = 0;
    std::int32_t ItemId = 0;
    engine::AudioClipPtr toolSound;  // not played
    bool isAutoPaintedOnce = false;

    void PerformAction() override;
    void AutoPerformAction() override;
    void SetPaintProperties(engine::MaterialPtr _mat, std::int32_t _count, CategoryName _mainId, std::int32_t _subId,
                            std::int32_t _itemId);
    void ResetPaintBrushMaterial();
    void SetPaintBrushAnim();

private:
    void ShowPaint(const engine::MaterialPtr& material);
    void RefuseEmpty();
};

}  // namespace game
