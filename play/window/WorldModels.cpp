#include "play/window/WorldModels.h"

#include <map>
#include <string>

#include "content/MeshNames.h"
#include "engine/math/Quaternion.h"
#include "engine/math/Vector3.h"

namespace play {
namespace {

using engine::Color;
using engine::PrimitiveShape;
using engine::Quaternion;
using engine::Vector3;

const Color kSteel(0.62f, 0.64f, 0.68f), kDarkSteel(0.3f, 0.31f, 0.34f), kRubber(0.1f, 0.1f, 0.11f),
    kGlass(0.16f, 0.22f, 0.3f), kHazard(0.95f, 0.78f, 0.1f), kRackBlue(0.15f, 0.3f, 0.65f),
    kBeamOrange(0.92f, 0.45f, 0.1f), kLamp(1.0f, 0.95f, 0.7f), kWhite(0.95f, 0.95f, 0.95f);

// One model under construction.
struct ModelBuilder {
    std::vector<ModelPart> parts;
    ModelBuilder& Box(Vector3 at, Vector3 size, Color c, bool own = true, Vector3 euler = Vector3()) {
        return Add(PrimitiveShape::Cube, at, size, c, own, euler);
    }
    ModelBuilder& Shaded(Vector3 at, Vector3 size, float shade) {
        return Add(PrimitiveShape::Cube, at, size, Color(shade, shade, shade, 1.0f), false, Vector3());
    }
    ModelBuilder& Add(PrimitiveShape shape, Vector3 at, Vector3 size, Color c, bool own, Vector3 euler) {
        parts.push_back({shape, engine::Matrix4x4::TRS(at, Quaternion::Euler(euler), size), own, c});
        return *this;
    }
};

// Dark belt between steel rails on legs, rollers at both ends and chevrons pointing the
// way things ride (toward +z).
std::vector<ModelPart> ConveyorBelt() {
    ModelBuilder m;
    m.Box(Vector3(0, 0.38f, 0), Vector3(0.84f, 0.22f, 0.98f), kRubber);
    for (float x : {-0.46f, 0.46f}) m.Shaded(Vector3(x, 0.3f, 0), Vector3(0.08f, 0.4f, 1.0f), 1.6f);
    for (float z : {-0.485f, 0.485f})
        m.Add(PrimitiveShape::Cylinder, Vector3(0, 0.38f, z), Vector3(0.24f, 0.86f, 0.03f), kSteel, true,
              Vector3(0, 0, 90));
    for (float x : {-0.42f, 0.42f})
        for (float z : {-0.4f, 0.0f, 0.4f}) m.Box(Vector3(x, -0.2f, z), Vector3(0.07f, 0.6f, 0.03f), kDarkSteel);
    m.Box(Vector3(0, -0.3f, 0), Vector3(0.84f, 0.05f, 0.9f), kDarkSteel);
    for (float z : {-0.3f, 0.0f, 0.3f})
        for (float side : {-1.0f, 1.0f})
            m.Box(Vector3(side * 0.13f, 0.495f, z), Vector3(0.34f, 0.02f, 0.025f), kHazard, true,
                  Vector3(0, side * 35.0f, 0));
    return m.parts;
}

// The lintel in the gate's colour with hazard stripes along its front and a lamp on top.
std::vector<ModelPart> GateFrame() {
    ModelBuilder m;
    m.Shaded(Vector3(0, 0, 0), Vector3(1, 1, 1), 1.0f);
    for (int i = 0; i < 9; ++i)
        m.Box(Vector3(-0.44f + i * 0.11f, 0, -0.52f), Vector3(0.05f, 0.75f, 0.05f), i % 2 ? kRubber : kHazard, true,
              Vector3(0, 0, 30));
    m.Box(Vector3(0, 0.62f, 0), Vector3(0.08f, 0.25f, 0.6f), kLamp);
    return m.parts;
}

// A side post in the gate's colour, banded white at its front edge.
std::vector<ModelPart> GatePost() {
    ModelBuilder m;
    m.Shaded(Vector3(0, 0, 0), Vector3(1, 1, 1), 1.0f);
    for (int i = 0; i < 6; ++i) m.Box(Vector3(0, -0.42f + i * 0.17f, -0.5f), Vector3(1.05f, 0.06f, 0.04f), kWhite);
    m.Shaded(Vector3(0, -0.49f, 0), Vector3(1.2f, 0.02f, 1.02f), 0.5f);
    return m.parts;
}

// The board in the rack's colour on orange step beams front and back.
std::vector<ModelPart> RackShelf() {
    ModelBuilder m;
    m.Shaded(Vector3(0, 0.1f, 0), Vector3(0.98f, 0.8f, 0.9f), 1.0f);
    for (float z : {-0.47f, 0.47f}) m.Box(Vector3(0, -0.35f, z), Vector3(1.0f, 1.5f, 0.06f), kBeamOrange);
    return m.parts;
}

// Blue posts front and back joined by rungs.
std::vector<ModelPart> RackUpright() {
    ModelBuilder m;
    for (float z : {-0.44f, 0.44f}) m.Box(Vector3(0, 0, z), Vector3(1.0f, 1.0f, 0.12f), kRackBlue);
    for (int i = 0; i < 7; ++i)
        m.Box(Vector3(0, -0.45f + i * 0.15f, 0), Vector3(0.5f, 0.012f, 0.8f), kRackBlue, true,
              Vector3(i % 2 ? 12.0f : -12.0f, 0, 0));
    m.Box(Vector3(0, -0.495f, 0), Vector3(2.5f, 0.01f, 1.0f), kDarkSteel);
    return m.parts;
}

// The cab faces +z: its body, windscreen, side windows, a blue band, lights and bumper.
std::vector<ModelPart> VanCab() {
    ModelBuilder m;
    m.Shaded(Vector3(0, -0.05f, 0), Vector3(1, 0.9f, 1), 1.0f);
    m.Shaded(Vector3(0, 0.45f, -0.05f), Vector3(0.96f, 0.1f, 0.9f), 0.95f);
    m.Box(Vector3(0, 0.22f, 0.47f), Vector3(0.86f, 0.36f, 0.08f), kGlass, true, Vector3(-12, 0, 0));
    for (float x : {-0.5f, 0.5f}) m.Box(Vector3(x, 0.22f, 0.15f), Vector3(0.02f, 0.3f, 0.5f), kGlass);
    for (float x : {-0.5f, 0.5f}) m.Box(Vector3(x, -0.12f, 0), Vector3(0.02f, 0.08f, 1.0f), Color(0.1f, 0.3f, 0.7f));
    m.Box(Vector3(0, -0.2f, 0.505f), Vector3(0.5f, 0.14f, 0.02f), kRubber);
    for (float x : {-0.38f, 0.38f}) m.Box(Vector3(x, -0.2f, 0.505f), Vector3(0.16f, 0.08f, 0.02f), kLamp);
    m.Box(Vector3(0, -0.45f, 0.5f), Vector3(1.04f, 0.1f, 0.08f), kRubber);
    return m.parts;
}

// The bed: its floor with dark ribs, tail lights at the back.
std::vector<ModelPart> VanBed() {
    ModelBuilder m;
    m.Shaded(Vector3(0, 0, 0), Vector3(1, 1, 1), 1.0f);
    for (int i = 0; i < 5; ++i) m.Box(Vector3(0, 0.5f, -0.4f + i * 0.2f), Vector3(0.9f, 0.04f, 0.02f), kDarkSteel);
    for (float x : {-0.42f, 0.42f}) m.Box(Vector3(x, 0.1f, -0.505f), Vector3(0.1f, 0.4f, 0.02f), Color(0.85f, 0.1f, 0.1f));
    m.Box(Vector3(0, -0.3f, -0.52f), Vector3(1.0f, 0.4f, 0.04f), kRubber);
    return m.parts;
}

// A tyre round its axis (the cylinder's y) with a steel hub on both faces.
std::vector<ModelPart> VanWheel() {
    ModelBuilder m;
    m.Add(PrimitiveShape::Cylinder, Vector3(), Vector3(1, 1, 1), Color(1, 1, 1), false, Vector3());
    m.Add(PrimitiveShape::Cylinder, Vector3(), Vector3(0.55f, 1.06f, 0.55f), kSteel, true, Vector3());
    m.Add(PrimitiveShape::Cylinder, Vector3(), Vector3(0.18f, 1.1f, 0.18f), kDarkSteel, true, Vector3());
    return m.parts;
}

// A grey pedestal under a steel plate, a foot and the meter's post at the back.
std::vector<ModelPart> Scale() {
    ModelBuilder m;
    m.Shaded(Vector3(0, -0.04f, 0), Vector3(0.9f, 0.86f, 0.9f), 1.0f);
    m.Box(Vector3(0, 0.47f, 0), Vector3(1.0f, 0.06f, 1.0f), kSteel);
    m.Shaded(Vector3(0, -0.48f, 0), Vector3(1.0f, 0.04f, 1.0f), 0.6f);
    m.Box(Vector3(0, 0.86f, 0.46f), Vector3(0.06f, 0.72f, 0.05f), kDarkSteel);
    m.Box(Vector3(0, 1.22f, 0.47f), Vector3(0.42f, 0.22f, 0.03f), kRubber);
    m.Box(Vector3(0, 0.12f, -0.46f), Vector3(0.5f, 0.16f, 0.02f), kRubber);
    return m.parts;
}

// A desk: its top in the material's colour over a darker body, a kick plate and a lighter
// front panel toward the customer (-z).
std::vector<ModelPart> Counter() {
    ModelBuilder m;
    m.Shaded(Vector3(0, 0.46f, 0), Vector3(1.0f, 0.08f, 1.0f), 1.0f);
    m.Shaded(Vector3(0, -0.04f, 0.03f), Vector3(0.96f, 0.92f, 0.9f), 0.7f);
    m.Shaded(Vector3(0, 0.0f, -0.44f), Vector3(0.9f, 0.6f, 0.03f), 1.15f);
    m.Box(Vector3(0, -0.46f, -0.42f), Vector3(0.96f, 0.08f, 0.03f), kRubber);
    return m.parts;
}

}  // namespace

const std::vector<ModelPart>* FindWorldModel(std::string_view meshName) {
    namespace n = content::mesh_names;
    static const std::map<std::string, std::vector<ModelPart>, std::less<>> models = {
        {n::kConveyorBelt, ConveyorBelt()}, {n::kGateFrame, GateFrame()}, {n::kGatePost, GatePost()},
        {n::kRackShelf, RackShelf()},       {n::kRackUpright, RackUpright()}, {n::kVanCab, VanCab()},
        {n::kVanBed, VanBed()},             {n::kVanWheel, VanWheel()},   {n::kScale, Scale()},
        {n::kCounter, Counter()}};
    const auto it = models.find(meshName);
    return it == models.end() ? nullptr : &it->second;
}

}  // namespace play
