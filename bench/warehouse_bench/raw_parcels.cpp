/*
 * Holds parcel poses in plain vectors behind an untyped pointer, so callers never see the types.
 * Make allocates the set, Step advances it by one frame in place, and Free must be given the same
 * pointer once at the end.
 */
#include "raw_parcels.h"

#include <cmath>
#include <vector>

namespace rawparcels {
namespace {

struct Pose {
    float x, y, z;
    float qx, qy, qz, qw;
};

struct Parcels {
    std::vector<Pose> resting, walking;
    std::vector<Pose> targets;
};

}  // namespace

void* Make(int resting, int walking) {
    auto* p = new Parcels;
    p->resting.assign(static_cast<size_t>(resting), Pose{35, 0.2f, 0, 0, 0, 0, 1});
    p->walking.resize(static_cast<size_t>(walking));
    p->targets.resize(static_cast<size_t>(walking));
    for (int i = 0; i < walking; ++i) {
        p->walking[static_cast<size_t>(i)] = Pose{17.0f + static_cast<float>(i % 5) * 3.5f, 0.5f, 11.4f, 0, 0, 0, 1};
        // The goal is 988.6 units away, some 5.9 million steps of 1/60 s at 0.01 units a second,
        // so the walk keeps doing its full work.
        p->targets[static_cast<size_t>(i)] = Pose{17.0f + static_cast<float>(i % 5) * 3.5f, 0.5f, 1000.0f, 0, 0.7071f, 0, 0.7071f};
    }
    return p;
}

void Step(void* parcels, float dt) {
    auto& p = *static_cast<Parcels*>(parcels);
    const float speed = 0.01f, turn = 5.0f * dt;
    for (size_t i = 0; i < p.walking.size(); ++i) {
        Pose& a = p.walking[i];
        const Pose& t = p.targets[i];
        const float dx = t.x - a.x, dy = t.y - a.y, dz = t.z - a.z;
        const float d = std::sqrt(dx * dx + dy * dy + dz * dz);
        if (d > 0.05f) {
            // Capped at 1 so that a long step lands on the target instead of passing it.
            const float s = std::fmin(1.0f, speed * dt / d);
            a.x += dx * s;
            a.y += dy * s;
            a.z += dz * s;
        }
        // A normalised linear blend stands in for the spherical one.
        float qx = a.qx + (t.qx - a.qx) * turn, qy = a.qy + (t.qy - a.qy) * turn;
        float qz = a.qz + (t.qz - a.qz) * turn, qw = a.qw + (t.qw - a.qw) * turn;
        // Blending shortens the quaternion, to about 0.977 on the first 1/60 s step, so it is
        // scaled back to unit length.
        const float n = 1.0f / std::sqrt(qx * qx + qy * qy + qz * qz + qw * qw);
        a.qx = qx * n, a.qy = qy * n, a.qz = qz * n, a.qw = qw * n;
    }
    for (Pose& r : p.resting) r.y = std::fmax(r.y, 0.2f);
}

void Free(void* parcels) { delete static_cast<Parcels*>(parcels); }

}  // namespace rawparcels
