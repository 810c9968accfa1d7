/*
 * Turns the paint on the brush and the floor tiles into one JSON preference string and back. A
 * game-status signal of true triggers LoadPaint once; it parses the string, finds the brush's
 * material through the catalogue and hands the paint to the brush and the tiles. SavePaint gathers
 * the live state in the other direction and writes nothing until loaded_ is set, so the load has
 * to come first. Parse accepts a record whole or not at all, and a refused one is moved aside
 * under a second key.
 */
#include "interaction/FloorPaintManager.h"

#include <algorithm>
#include <limits>

#include "core/GameController.h"
#include "core/GameManager.h"
#include "engine/core/Debug.h"
#include "engine/core/Engine.h"
#include "engine/core/GameObject.h"
#include "engine/core/Transform.h"
#include "engine/storage/PlayerPrefs.h"
#include "interaction/Floor.h"
#include "interaction/HandTools.h"
#include "interaction/PaintBox.h"

namespace game {
namespace {

// A whole number in [lo, hi], else nothing.
std::optional<std::int32_t> PaintInt(const engine::Json& v, std::int64_t lo, std::int64_t hi) {
    if (!v.is_number_integer()) return std::nullopt;
    // Unsigned values are compared in 64 unsigned bits first, since one above the int64 range
    // would turn negative in get<std::int64_t>. With hi = 2147483647, 4294967297 gives nothing
    // instead of being cut to 1. The cast needs hi to be 0 or more.
    if (v.is_number_unsigned()) {
        const auto u = v.get<std::uint64_t>();
        if (u > static_cast<std::uint64_t>(hi)) return std::nullopt;
        if (static_cast<std::int64_t>(u) < lo) return std::nullopt;
        return static_cast<std::int32_t>(u);
    }
    const auto i = v.get<std::int64_t>();
    if (i < lo || i > hi) return std::nullopt;
    return static_cast<std::int32_t>(i);
}

constexpr std::int64_t kPaintIntMax = std::numeric_limits<std::int32_t>::max();
constexpr std::int64_t kPaintIntMin = std::numeric_limits<std::int32_t>::min();

}  // namespace

// The comma after the brush needs no condition, because the tiles array follows even when empty:
// no brush and no tiles gives {"tiles":[]}, which Parse accepts.
std::string SavedPaint::ToJson() const {
    std::string out = "{";
    if (brush)
        out += "\"brush\":{\"subCatId\":" + std::to_string(brush->subCatId) + ",\"itemId\":" +
               std::to_string(brush->itemId) + ",\"count\":" + std::to_string(brush->count) + "},";
    out += "\"tiles\":[";
    for (std::size_t i = 0; i < tiles.size(); ++i) {
        if (i) out += ',';
        out += "[" + std::to_string(tiles[i].first) + "," + std::to_string(tiles[i].second) + "]";
    }
    out += "]}";
    return out;
}

// Stops at the first problem and returns nothing, so a caller does not get a half-read record.
// Members with other names are ignored, and a null brush counts as an absent one.
std::optional<SavedPaint> SavedPaint::Parse(std::string_view text, std::string* reason) {
    auto fail = [reason](const std::string& why) -> std::optional<SavedPaint> {
        if (reason) *reason = why;
        return std::nullopt;
    };
    std::string parseReason;
    const std::optional<engine::Json> json = engine::TryParseJson(text, &parseReason);
    if (!json) return fail("not JSON: " + parseReason);
    if (!json->is_object()) return fail("not a JSON object");
    SavedPaint out;
    if (const auto b = json->find("brush"); b != json->end() && !b->is_null()) {
        if (!b->is_object()) return fail("\"brush\" is not an object");
        const auto sub = b->find("subCatId"), item = b->find("itemId"), count = b->find("count");
        if (sub == b->end() || item == b->end() || count == b->end()) return fail("the brush lacks a member");
        // A count of 0 is refused: an empty brush is expressed by leaving the member out, as
        // SavePaint does.
        const auto s = PaintInt(*sub, kPaintIntMin, kPaintIntMax), i = PaintInt(*item, kPaintIntMin, kPaintIntMax),
                   c = PaintInt(*count, 1, PaintBox::kFullCount);
        if (!s || !i || !c) return fail("a brush value out of range");
        out.brush = Brush{*s, *i, *c};
    }
    const auto tiles = json->find("tiles");
    if (tiles == json->end()) return fail("no \"tiles\"");
    if (!tiles->is_array()) return fail("\"tiles\" is not an array");
    if (tiles->size() > kMaxTiles) return fail("too many tiles");
    for (const engine::Json& t : *tiles) {
        if (!t.is_array() || t.size() != 2) return fail("a tile that is not a pair");
        // The index has no scene-related limit here; LoadPaint drops those past the end of floors.
        const auto index = PaintInt(t[0], 0, kPaintIntMax), paint = PaintInt(t[1], kPaintIntMin, kPaintIntMax);
        if (!index || !paint) return fail("a tile value out of range");
        out.tiles.emplace_back(*index, *paint);
    }
    return out;
}

void FloorPaintManager::Awake() {
    // A second manager destroys its whole game object and leaves instance alone; the test in
    // OnDestroy then keeps its end from clearing the first one's pointer.
    if (instance && instance != this) {
        engine::Destroy(&gameObject());
        return;
    }
    instance = this;
}

void FloorPaintManager::Start() {
    // The brush and the tiles come back once the start-up has ended.
    if (GameController* gc = GameController::instance) gc->changeGameStatus.Add(this, &FloorPaintManager::OnGameStatus);
}

void FloorPaintManager::OnDestroy() {
    if (instance == this) instance = nullptr;
}

void FloorPaintManager::OnGameStatus(bool started) {
    // A later start signal is ignored, as reading the preference again would put old paint over
    // tiles painted since.
    if (!started || loaded_) return;
    LoadPaint();
}

engine::MaterialPtr FloorPaintManager::MaterialOf(const std::string& name) const {
    const auto it = paintMaterials.find(name);
    return it == paintMaterials.end() ? nullptr : it->second;
}

engine::MaterialPtr FloorPaintManager::PaintMaterialOf(std::int32_t itemId) const {
    const GameManager* gm = GameManager::instance;
    const ItemData* item = gm ? gm->GetItem(CategoryName::Products, Floor::kFloorPaintSubCat, itemId) : nullptr;
    return item ? MaterialOf(item->PaintMaterial) : nullptr;
}

PaintBrushTool* FloorPaintManager::Brush() {
    const GameController* gc = GameController::instance;
    engine::GameObject* tools = gc ? gc->toolParent.Get() : nullptr;
    if (!tools) return nullptr;
    for (engine::Transform* child : tools->transform().children())
        if (child->gameObject().name() == kPaintBrushToolName)
            if (auto* brush = child->gameObject().GetComponent<PaintBrushTool>()) return brush;
    return nullptr;
}

void FloorPaintManager::LoadPaint() {
    // Set before the early returns, so a missing or damaged record still lets SavePaint write.
    loaded_ = true;
    if (!engine::PlayerPrefs::HasKey(kSaveKey)) return;
    const std::string text = engine::PlayerPrefs::GetString(kSaveKey);
    std::string reason;
    std::optional<SavedPaint> saved = SavedPaint::Parse(text, &reason);
    if (!saved) {
        // The text is copied before its key is deleted, so the unreadable record survives the next
        // SavePaint, which writes kSaveKey afresh.
        engine::PlayerPrefs::SetString(kDamagedKey, text);
        engine::PlayerPrefs::DeleteKey(kSaveKey);
        engine::PlayerPrefs::Save();
        engine::Debug::LogError(std::string("FloorPaintManager: \"") + kSaveKey + "\" is damaged (" + reason +
                                "); kept it as \"" + kDamagedKey + "\", the brush and the floors start unpainted");
        return;
    }
    if (saved->brush) {
        if (PaintBrushTool* brush = Brush()) {
            const ItemData* item = GameManager::instance ? GameManager::instance->GetItem(
                                                               CategoryName::Products, saved->brush->subCatId,
                                                               saved->brush->itemId)
                                                         : nullptr;
            brush->SetPaintProperties(item ? MaterialOf(item->PaintMaterial) : nullptr, saved->brush->count,
                                      CategoryName::Products, saved->brush->subCatId, saved->brush->itemId);
        }
    }
    for (const auto& [index, paint] : saved->tiles) {
        // With 5 floors, a saved index of 5 is skipped. If an index appears twice, the later pair
        // wins.
        if (index < 0 || static_cast<std::size_t>(index) >= floors.size()) continue;
        if (Floor* floor = floors[static_cast<std::size_t>(index)].Get()) {
            floor->itemId = paint;
            floor->ChangePaintMaterial();
        }
    }
}

bool FloorPaintManager::SavePaint() {
    // Before the load the brush and tiles do not yet show the stored paint, and writing them would
    // replace it. The answer is true because no write has failed.
    if (!loaded_) return true;
    SavedPaint record;
    // The count is capped at kFullCount, the highest Parse takes; a larger one would make it
    // refuse the whole record, tiles included.
    if (const PaintBrushTool* brush = Brush(); brush && brush->paintCount > 0)
        record.brush = SavedPaint::Brush{brush->subCatIdOfPaint, brush->ItemId,
                                         std::min<std::int32_t>(brush->paintCount, PaintBox::kFullCount)};
    // The position in floors is the saved key, so reordering that list moves stored paint to other
    // tiles.
    for (std::size_t i = 0; i < floors.size(); ++i)
        if (const Floor* floor = floors[i].Get(); floor && floor->itemId != Floor::kNoPaint)
            record.tiles.emplace_back(static_cast<std::int32_t>(i), floor->itemId);
    engine::PlayerPrefs::SetString(kSaveKey, record.ToJson());
    return engine::PlayerPrefs::Save();
}

}  // namespace game
