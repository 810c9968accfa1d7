#include "engine/media/RenderList.h"

#include <algorithm>

#include "engine/core/GameObject.h"
#include "engine/media/Camera.h"
#include "engine/media/Outline.h"
#include "engine/media/RenderSystem.h"

namespace engine {
namespace {

void ReadMaterial(const Renderer& r, RenderItem& item) {
    const MaterialPtr m = r.sharedMaterial();
    if (!m) return;
    item.color = m->color();
    item.texture = m->mainTexture();
    if (m->IsKeywordEnabled("_EMISSION")) item.emission = m->emissionColor();
}

void ReadOutline(const Renderer& r, RenderItem& item) {
    const Outline* o = r.gameObject().GetComponentInParent<Outline>();
    if (!o || !o->isShown()) return;
    item.outlined = true;
    item.outlineColor = o->color();
    item.outlineWidth = o->width();
}

Matrix4x4 ObjectMatrix(const Renderer& r) {
    const Transform& t = r.transform();
    return Matrix4x4::TRS(t.position(), t.rotation(), t.lossyScale());
}

}  // namespace

std::vector<RenderItem> BuildRenderList(const Camera& camera) {
    std::vector<RenderItem> solids;
    std::vector<RenderItem> flats;
    for (Renderer* r : RenderSystem::VisibleRenderers(camera.cullingMask())) {
        RenderItem item;
        item.renderer = r;
        item.name = r->gameObject().name();
        item.sortingOrder = r->sortingOrder();
        if (auto* mesh = dynamic_cast<MeshRenderer*>(r)) {
            item.kind = RenderItem::Kind::Mesh;
            item.shape = mesh->shape();
            item.model = ObjectMatrix(*r) * Matrix4x4::Translate(mesh->center()) * Matrix4x4::Scale(mesh->size());
            ReadMaterial(*r, item);
            ReadOutline(*r, item);
            solids.push_back(std::move(item));
        } else if (auto* sprite = dynamic_cast<SpriteRenderer*>(r)) {
            item.kind = RenderItem::Kind::Sprite;
            item.shape = PrimitiveShape::Quad;
            const Vector2 size = sprite->size();
            item.model = ObjectMatrix(*r) * Matrix4x4::Scale(Vector3(sprite->flipX() ? -size.x : size.x,
                                                                     sprite->flipY() ? -size.y : size.y, 1.0f));
            ReadMaterial(*r, item);
            item.color = item.color * sprite->color();
            item.sprite = sprite->sprite();
            ReadOutline(*r, item);
            flats.push_back(std::move(item));
        } else if (auto* line = dynamic_cast<LineRenderer*>(r)) {
            item.kind = RenderItem::Kind::Line;
            const Matrix4x4 toWorld = ObjectMatrix(*r);
            for (const Vector3& p : line->positions())
                item.points.push_back(line->useWorldSpace() ? p : toWorld.MultiplyPoint3x4(p));
            if (line->loop() && item.points.size() > 2) item.points.push_back(item.points.front());
            item.startWidth = line->startWidth();
            item.endWidth = line->endWidth();
            item.color = line->startColor();
            item.endColor = line->endColor();
            flats.push_back(std::move(item));
        }
    }
    std::stable_sort(flats.begin(), flats.end(),
                     [](const RenderItem& a, const RenderItem& b) { return a.sortingOrder < b.sortingOrder; });
    solids.insert(solids.end(), std::make_move_iterator(flats.begin()), std::make_move_iterator(flats.end()));
    return solids;
}

}  // namespace engine
