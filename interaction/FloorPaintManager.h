#pragma once
// The paint that outlives a visit: the uses left in the paint brush and the paint each
// floor tile wears, kept in the preference "SavedPaint" and written by the bought items'
// saving action right after their record (a can emptied into the brush leaves that
// record). Restored once the game has started. The first manager of a scene stays.
#include <cstdint>
#include <map>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "engine/core/Behaviour.h"
#include "engine/core/Object.h"
#include "engine/json/Json.h"
#include "engine/media/Material.h"

namespace game {

class Floor;
class PaintBrushTool;

// {"brush":{"subCatId":1,"itemId":2,"count":17},"tiles":[[0,2],[5,2]]}: the loaded
// brush (absent when empty) and, per painted tile, its index and paint id.
struct SavedPaint {
    struct Brush {
        std::int32_t subCatId = 0;
        std::int32_t itemId = 0;
        std::int32_t count = 0;
    };
    static constexpr std::size_t kMaxTiles = 65536;

    std::optional<Brush> brush;
    std::vector<std::pair<std::int32_t, std::int32_t>> tiles;

    std::string ToJson() const;
    // Nothing, with `reason` filled, for anything but that shape with whole numbers in
    // range (counts 1 to 30, tile indices 0 or more).
    static std::optional<SavedPaint> Parse(std::string_view text, std::string* reason = nullptr);
};

class FloorPaintManager : public engine::Behaviour {
public:
    static constexpr const char* kSaveKey = "SavedPaint";
    static constexpr const char* kDamagedKey = "SavedPaint.corrupt";

    static inline FloorPaintManager* instance = nullptr;

    // Every paintable tile, in a fixed order: a tile's index is its place here.
    std::vector<engine::Ref<Floor>> floors;
    // The looks of the catalogue's paints by their material name ("FloorPaint_DockBlue").
    std::map<std::string, engine::MaterialPtr> paintMaterials;

    engine::MaterialPtr MaterialOf(const std::string& name) const;
    // The look of the floor paint with that catalogue item id, or nothing.
    engine::MaterialPtr PaintMaterialOf(std::int32_t itemId) const;

    // Restores the brush and the tiles from the preference; then saving is allowed.
    void LoadPaint();
    // false when the preference file could not be written; nothing before LoadPaint.
    bool SavePaint();
    bool IsLoaded() const { return loaded_; }

protected:
    void Awake() override;
    void Start() override;
    void OnDestroy() override;

private:
    void OnGameStatus(bool started);
    static PaintBrushTool* Brush();

    bool loaded_ = false;
};

}  // namespace game
