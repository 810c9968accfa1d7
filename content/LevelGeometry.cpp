#include "content/LevelGeometry.h"

#include "engine/core/GameObject.h"
#include "engine/core/Transform.h"
#include "engine/media/Material.h"
#include "engine/media/Renderer.h"
#include "engine/physics/Collider.h"

namespace content {

int LayerMask(std::initializer_list<Layer> layers) {
    int mask = 0;
    for (Layer l : layers) mask |= 1 << static_cast<int>(l);
    return mask;
}

engine::GameObject* BuildSolid(const Solid& solid) {
    engine::GameObject* go = engine::GameObject::Create(solid.name, solid.parent);
    go->SetTag(solid.tag);
    go->SetLayer(static_cast<int>(solid.layer));
    go->transform().SetLocalPosition(solid.position);
    go->transform().SetLocalRotation(solid.rotation);
    go->AddComponent<engine::BoxCollider>()->SetSize(solid.size);
    auto* renderer = go->AddComponent<engine::MeshRenderer>();
    renderer->SetShape(engine::PrimitiveShape::Cube);
    renderer->SetSize(solid.size);
    renderer->SetSharedMaterial(engine::Material::Create(solid.name, solid.color));
    return go;
}

engine::GameObject* DrawnAs(engine::GameObject* go, const char* meshName) {
    if (auto* renderer = go ? go->GetComponent<engine::MeshRenderer>() : nullptr)
        renderer->SetMesh(meshName, renderer->size());
    return go;
}

}  // namespace content
