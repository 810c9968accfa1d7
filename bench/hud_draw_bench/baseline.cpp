// The raw walk the draw list is measured against: every active object of the HUD's
// canvases visited in drawing order, reading its screen corners and nothing else.
#include "engine/core/GameObject.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/UiSystem.h"

namespace hudbench {

namespace {
void Visit(engine::Transform& t, float& sink) {
    if (auto* rt = engine::RectTransform::From(&t)) {
        engine::Vector2 c[4];
        rt->GetScreenCorners(c);
        sink += c[2].x;
    }
    for (engine::Transform* child : t.children())
        if (child->gameObject().activeSelf()) Visit(*child, sink);
}
}  // namespace

float RawWalk() {
    float sink = 0.0f;
    for (engine::Canvas* c : engine::UiSystem::Get().canvases())
        if (c->isRootCanvas() && c->gameObject().activeInHierarchy()) Visit(c->gameObject().transform(), sink);
    return sink;
}

}  // namespace hudbench
