#pragma once
// The floor a played day is measured against, in its own translation unit so the compiler
// cannot see through it: per frame, a day clock advanced and shown as "hh:mm AM" when its
// minute changes, one pose walked toward the next corner of a loop through the warehouse,
// and a ray tested against the boxes of its walls and stations.
namespace rawday {
void* Make();
// Plays `frames` frames of `dt` seconds; returns a figure the caller keeps.
double Play(void* day, long frames, double dt);
void Free(void* day);
}  // namespace rawday
