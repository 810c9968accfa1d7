#include "engine/media/RenderList.h"

#include <algorithm>
#include <cstdint>
#include <typeinfo>

#include "engine/core/GameObject.h"
#include "engine/core/Transform.h"
#include "engine/media/Camera.h"
#include "engine/media/Outline.h"
#include "engine/media/RenderSystem.h"

namespace engine {
namespace {

void ReadMaterial(const Renderer& r, RenderItem& item) {
    // Read in place: no count taken on the material, no copy of its texture's name.
    const std::vector<MaterialPtr>& materials = r.sharedMaterials();
    const Material* m = materials.empty() ? nullptr : materials.front().get();
    if (!m) return;
    item.color = m->color();
    item.texture.assign(m->mainTextureName());
    if (m->IsKeywordEnabled("_EMISSION")) item.emission = m->emissionColor();
}

// The nearest outline up the active chain, as GetComponentInParent<Outline> finds it. The
// type is compared once per component (nothing derives from an outline); a failing cast
// would compare the names of every base.
const Outline* NearestOutline(const GameObject& go) {
    for (const Transform* t = &go.transform(); t; t = t->parent()) {
        const GameObject& g = t->gameObject();
        if (!g.activeInHierarchy()) continue;
        for (const auto& owned : g.components()) {
            const Component& c = *owned;
            if (!c.isDestroying() && typeid(c) == typeid(Outline)) return static_cast<const Outline*>(&c);
        }
    }
    return nullptr;
}

void ReadOutline(const Renderer& r, RenderItem& item) {
    const Outline* o = NearestOutline(r.gameObject());
    if (!o || !o->isShown()) return;
    item.outlined = true;
    item.outlineColor = o->color();
    item.outlineWidth = o->width();
}

Matrix4x4 ObjectMatrix(const Renderer& r) {
    const Transform& t = r.transform();
    return Matrix4x4::TRS(t.position(), t.rotation(), t.lossyScale());
}

// The list's next record, reused as it stands: its texts and points keep their room.
RenderItem& NextItem(std::vector<RenderItem>& list, size_t& used) {
    if (used == list.size()) list.emplace_back();
    RenderItem& item = list[used++];
    item.kind = RenderItem::Kind::Mesh;
    item.shape = PrimitiveShape::Cube;
    item.model = Matrix4x4::identity();
    item.color = Color::white();
    item.emission = Color::black();
    item.texture.clear();
    item.sprite.clear();
    item.outlined = false;
    item.outlineColor = Color::white();
    item.outlineWidth = 0.0f;
    item.points.clear();
    item.startWidth = 0.0f;
    item.endWidth = 0.0f;
    item.endColor = Color::white();
    item.sortingOrder = 0;
    return item;
}

// Kept between frames, so a steady view allocates nothing.
struct RenderListScratch {
    std::vector<Renderer*> visible;
    std::vector<RenderItem> flats;
    std::vector<std::uint32_t> order;
};

RenderListScratch& Scratch() {
    static RenderListScratch* scratch = new RenderListScratch;  // never destroyed: see RenderSystem
    return *scratch;
}

void FillCommon(const Renderer& r, RenderItem& item) {
    item.renderer = &r;
    item.name = r.gameObject().name();
    item.sortingOrder = r.sortingOrder();
}

void FillMesh(const MeshRenderer& mesh, RenderItem& item) {
    FillCommon(mesh, item);
    item.kind = RenderItem::Kind::Mesh;
    item.shape = mesh.shape();
    item.model = ObjectMatrix(mesh) * Matrix4x4::Translate(mesh.center()) * Matrix4x4::Scale(mesh.size());
    ReadMaterial(mesh, item);
    ReadOutline(mesh, item);
}

void FillSprite(const SpriteRenderer& sprite, RenderItem& item) {
    FillCommon(sprite, item);
    item.kind = RenderItem::Kind::Sprite;
    item.shape = PrimitiveShape::Quad;
    const Vector2 size = sprite.size();
    item.model = ObjectMatrix(sprite) * Matrix4x4::Scale(Vector3(sprite.flipX() ? -size.x : size.x,
                                                                 sprite.flipY() ? -size.y : size.y, 1.0f));
    ReadMaterial(sprite, item);
    item.color = item.color * sprite.color();
    item.sprite = sprite.sprite();
    ReadOutline(sprite, item);
}

void FillLine(const LineRenderer& line, RenderItem& item) {
    FillCommon(line, item);
    item.kind = RenderItem::Kind::Line;
    const Matrix4x4 toWorld = ObjectMatrix(line);
    for (const Vector3& p : line.positions())
        item.points.push_back(line.useWorldSpace() ? p : toWorld.MultiplyPoint3x4(p));
    if (line.loop() && item.points.size() > 2) item.points.push_back(item.points.front());
    item.startWidth = line.startWidth();
    item.endWidth = line.endWidth();
    item.color = line.startColor();
    item.endColor = line.endColor();
}

}  // namespace

void BuildRenderList(const Camera& camera, std::vector<RenderItem>& out) {
    RenderListScratch& s = Scratch();
    RenderSystem::CollectVisible(camera, s.visible);
    size_t solids = 0, flats = 0;
    // One look at each renderer's kind: a cast that fails compares type names.
    for (Renderer* r : s.visible) {
        if (const auto* mesh = dynamic_cast<const MeshRenderer*>(r)) FillMesh(*mesh, NextItem(out, solids));
        else if (const auto* sprite = dynamic_cast<const SpriteRenderer*>(r)) FillSprite(*sprite, NextItem(s.flats, flats));
        else if (const auto* line = dynamic_cast<const LineRenderer*>(r)) FillLine(*line, NextItem(s.flats, flats));
    }
    // Flats by sorting order, equals in the order they came: an insertion sort of their
    // places needs no buffer, and a scene's flats are few and mostly in order already.
    s.order.clear();
    for (size_t i = 0; i < flats; ++i) {
        s.order.push_back(static_cast<std::uint32_t>(i));
        for (size_t j = i; j > 0 && s.flats[s.order[j]].sortingOrder < s.flats[s.order[j - 1]].sortingOrder; --j)
            std::swap(s.order[j], s.order[j - 1]);
    }
    size_t used = solids;
    for (std::uint32_t k : s.order) {
        RenderItem& item = NextItem(out, used);
        std::swap(item, s.flats[k]);  // the flat's texts move over; the old record's room goes back to the scratch
    }
    out.resize(used);
}

std::vector<RenderItem> BuildRenderList(const Camera& camera) {
    std::vector<RenderItem> out;
    BuildRenderList(camera, out);
    return out;
}

}  // namespace engine
