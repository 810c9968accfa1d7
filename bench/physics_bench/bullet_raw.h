#pragma once
// Bullet's own add and remove of `count` boxes in a dynamics world, in a translation
// unit of its own: the floor the engine's body list is measured against.
namespace bulletraw {
void* MakeWorld();
void AddBoxes(void* world, int count);
void RemoveBoxes(void* world);
void FreeWorld(void* world);
// A floor with `count` parcel-sized boxes in rows of 50, stepped until they sleep; then
// one fixed step of that world at rest.
void* MakeRestingWorld(int count);
void StepWorld(void* world, float dt);
}  // namespace bulletraw
