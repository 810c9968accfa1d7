#include "services/Rotatereward.h"

#include "engine/core/Time.h"
#include "engine/core/Transform.h"

namespace game {

void Rotatereward::Update() {
    engine::Transform& t = transform();
    t.SetLocalRotation(t.localRotation() *
                       engine::Quaternion::Euler(0.0f, rotationSpeed * engine::Time::deltaTime(), 0.0f));
}

}  // namespace game
