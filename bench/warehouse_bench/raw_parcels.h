#pragma once
// The floor a warehouse frame is measured against, in its own translation unit so the
// compiler cannot see through it: plain arrays of parcel poses, the walking ones moved
// toward their next point and turned toward it as a gate walks them, the others left.
namespace rawparcels {
void* Make(int resting, int walking);
void Step(void* parcels, float dt);
void Free(void* parcels);
}  // namespace rawparcels
