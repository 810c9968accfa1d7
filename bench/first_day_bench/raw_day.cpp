#include "raw_day.h"

#include <cmath>
#include <cstdio>
#include <vector>

namespace rawday {
namespace {

struct Box {
    float min[3], max[3];
};

struct Day {
    double clock = 0.0;
    int minute = -1;
    char shown[16] = {};
    float pos[3] = {20.0f, 1.6f, 0.0f};
    std::size_t corner = 0;
    std::vector<float> corners;  // x, z pairs
    std::vector<Box> boxes;
};

// Slab test of a ray against a box; the distance or -1.
float Hit(const Box& b, const float o[3], const float d[3]) {
    float near = 0.0f, far = 20.0f;
    for (int a = 0; a < 3; ++a) {
        if (std::fabs(d[a]) < 1e-6f) {
            if (o[a] < b.min[a] || o[a] > b.max[a]) return -1.0f;
            continue;
        }
        float t0 = (b.min[a] - o[a]) / d[a], t1 = (b.max[a] - o[a]) / d[a];
        if (t0 > t1) std::swap(t0, t1);
        near = std::fmax(near, t0);
        far = std::fmin(far, t1);
        if (near > far) return -1.0f;
    }
    return near;
}

}  // namespace

void* Make() {
    auto* day = new Day;
    day->corners = {20.0f, 0.0f, 35.0f, -7.0f, 28.0f, 2.5f, 28.0f, -1.0f, 17.0f, 9.8f, 35.0f, 7.0f};
    for (int i = 0; i < 64; ++i) {
        const float x = 15.0f + static_cast<float>(i % 8) * 3.0f, z = -12.0f + static_cast<float>(i / 8) * 3.0f;
        day->boxes.push_back({{x, 0.0f, z}, {x + 1.0f, 2.0f, z + 1.0f}});
    }
    return day;
}

double Play(void* p, long frames, double dt) {
    Day& day = *static_cast<Day*>(p);
    double seen = 0.0;
    for (long f = 0; f < frames; ++f) {
        day.clock += dt;
        const int minute = static_cast<int>(day.clock) % (24 * 60);
        if (minute != day.minute) {
            day.minute = minute;
            std::snprintf(day.shown, sizeof day.shown, "%02d:%02d %s", (minute / 60) % 12 == 0 ? 12 : (minute / 60) % 12,
                          minute % 60, minute < 720 ? "AM" : "PM");
        }
        const std::size_t n = day.corners.size() / 2;
        const float tx = day.corners[2 * (day.corner % n)], tz = day.corners[2 * (day.corner % n) + 1];
        float d[3] = {tx - day.pos[0], 0.0f, tz - day.pos[2]};
        const float len = std::sqrt(d[0] * d[0] + d[2] * d[2]);
        if (len < 0.1f) {
            ++day.corner;
            continue;
        }
        d[0] /= len;
        d[2] /= len;
        const float step = static_cast<float>(4.5 * dt);
        day.pos[0] += d[0] * step;
        day.pos[2] += d[2] * step;
        float nearest = 20.0f;
        for (const Box& b : day.boxes)
            if (const float t = Hit(b, day.pos, d); t >= 0.0f && t < nearest) nearest = t;
        seen += nearest + day.shown[1];
    }
    return seen;
}

void Free(void* day) { delete static_cast<Day*>(day); }

}  // namespace rawday
