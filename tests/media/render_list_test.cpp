// What a camera's render list hands a front-end: shapes with their world box, material
// colour and emission, the outline of aimed objects, culling by layer and by the view,
// and the order solids, then sprites and lines by sorting order.
#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <vector>

#include "engine/core/Engine.h"
#include "engine/core/GameObject.h"
#include "engine/core/Transform.h"
#include "engine/media/Camera.h"
#include "engine/media/Material.h"
#include "engine/media/Outline.h"
#include "engine/media/RenderList.h"
#include "engine/media/Renderer.h"
#include "support/EngineFixture.h"

using namespace engine;

namespace {

class RenderListTest : public test::EngineTest {
protected:
    void SetUp() override {
        EngineTest::SetUp();
        camera = GameObject::Create("Camera")->AddComponent<Camera>();
        camera->transform().SetPosition(Vector3(0, 0, -10));  // the shapes at the origin in view
    }
    MeshRenderer* Cube(const char* name, Vector3 at, Color color) {
        GameObject* go = GameObject::Create(name);
        go->transform().SetPosition(at);
        auto* r = go->AddComponent<MeshRenderer>(PrimitiveShape::Cube);
        r->SetSharedMaterial(Material::Create(std::string(name) + "Mat", color));
        return r;
    }
    Camera* camera = nullptr;
};

TEST_F(RenderListTest, MeshesCarryTheirBoxAndLook) {
    MeshRenderer* crate = Cube("Crate", Vector3(1, 2, 3), Color(0.8f, 0.2f, 0.1f, 1));
    crate->SetSize(Vector3(2, 1, 4));
    crate->transform().SetLocalScale(Vector3(2, 2, 2));
    crate->material()->SetMainTexture("wood");
    crate->material()->EnableKeyword("_EMISSION");
    crate->material()->SetEmissionColor(Color(0, 0.5f, 0, 1));
    Step();

    const auto items = BuildRenderList(*camera);
    ASSERT_EQ(items.size(), 1u);
    const RenderItem& i = items[0];
    EXPECT_EQ(i.name, "Crate");
    EXPECT_EQ(i.kind, RenderItem::Kind::Mesh);
    EXPECT_EQ(i.color, Color(0.8f, 0.2f, 0.1f, 1));
    EXPECT_EQ(i.texture, "wood");
    EXPECT_EQ(i.emission, Color(0, 0.5f, 0, 1));
    // The unit shape's far corner lands at the centre plus half the scaled size.
    const Vector3 corner = i.model.MultiplyPoint3x4(Vector3(0.5f, 0.5f, 0.5f));
    EXPECT_FLOAT_EQ(corner.x, 1 + 2.0f);
    EXPECT_FLOAT_EQ(corner.y, 2 + 1.0f);
    EXPECT_FLOAT_EQ(corner.z, 3 + 4.0f);
    EXPECT_FALSE(i.outlined);
}

TEST_F(RenderListTest, EmissionNeedsTheKeyword) {
    MeshRenderer* lamp = Cube("Lamp", Vector3(), Color::white());
    lamp->material()->SetEmissionColor(Color::red());
    Step();
    EXPECT_EQ(BuildRenderList(*camera).at(0).emission, Color::black());
}

TEST_F(RenderListTest, AnAimedObjectIsOutlined) {
    MeshRenderer* box = Cube("Box", Vector3(), Color::white());
    auto* outline = box->gameObject().AddComponent<Outline>();
    outline->SetColor(Color::yellow());
    outline->SetWidth(4);
    Step();
    EXPECT_TRUE(BuildRenderList(*camera).at(0).outlined);
    EXPECT_EQ(BuildRenderList(*camera).at(0).outlineColor, Color::yellow());
    outline->SetEnabled(false);
    EXPECT_FALSE(BuildRenderList(*camera).at(0).outlined);
}

TEST_F(RenderListTest, CullingMaskAndVisibilityDecide) {
    Cube("Seen", Vector3(), Color::white());
    Cube("OtherLayer", Vector3(), Color::white())->gameObject().SetLayer(5);
    Cube("Off", Vector3(), Color::white())->SetEnabled(false);
    camera->SetCullingMask(~(1 << 5));
    Step();
    const auto items = BuildRenderList(*camera);
    ASSERT_EQ(items.size(), 1u);
    EXPECT_EQ(items[0].name, "Seen");
}

// What lies wholly outside the view is left out; what the view's edge cuts stays in.
TEST_F(RenderListTest, OnlyWhatMayShowInTheViewIsListed) {
    Cube("Ahead", Vector3(0, 0, 0), Color::white());
    Cube("Behind", Vector3(0, 0, -20), Color::white());
    Cube("FarLeft", Vector3(-500, 0, 0), Color::white());
    Cube("PastTheFarPlane", Vector3(0, 0, camera->farClipPlane() + 20), Color::white());
    MeshRenderer* edge = Cube("OnTheEdge", Vector3(-10, 0, 0), Color::white());
    edge->SetSize(Vector3(12, 1, 1));  // its centre outside the view, its right end inside
    auto* sign = GameObject::Create("SignBehind")->AddComponent<SpriteRenderer>();
    sign->transform().SetPosition(Vector3(0, 0, -20));
    Step();
    std::vector<RenderItem> items;
    BuildRenderList(*camera, items);
    std::vector<std::string> names;
    for (const RenderItem& i : items) names.push_back(i.name);
    EXPECT_EQ(names, (std::vector<std::string>{"Ahead", "OnTheEdge"}));
    // Walking past brings it back, into the same kept list.
    camera->transform().SetPosition(Vector3(0, 0, -30));
    BuildRenderList(*camera, items);
    names.clear();
    for (const RenderItem& i : items) names.push_back(i.name);
    EXPECT_EQ(names, (std::vector<std::string>{"Ahead", "Behind", "OnTheEdge", "SignBehind"}));
}

// A box's world place is kept from list to list; every change that moves it shows in the
// next list: its own pose, a parent's, a new parent, its local box.
TEST_F(RenderListTest, TheKeptBoxFollowsWhatMovesIt) {
    struct Case {
        const char* what;
        bool seenBefore;
        std::function<void(MeshRenderer&)> change;
    };
    const std::vector<Case> cases = {
        {"its own move", true, [](MeshRenderer& r) { r.transform().SetPosition(Vector3(-500, 0, 0)); }},
        {"its parent's move", true, [](MeshRenderer& r) { r.transform().parent()->SetPosition(Vector3(-500, 0, 0)); }},
        {"its grandparent's turn", true,
         [](MeshRenderer& r) { r.transform().parent()->parent()->SetEulerAngles(Vector3(0, 180, 0)); }},
        {"its parent's growth", false,
         [](MeshRenderer& r) { r.transform().parent()->SetLocalScale(Vector3(30, 1, 1)); }},
        {"a new parent far off", true,
         [](MeshRenderer& r) {
             GameObject* far = GameObject::Create("FarShelf");
             far->transform().SetPosition(Vector3(-500, 0, 0));
             r.transform().SetParent(&far->transform(), false);
         }},
        {"letting go of its parent", false,
         [](MeshRenderer& r) { r.transform().SetParent(nullptr, false); }},
        {"its own size", false, [](MeshRenderer& r) { r.SetSize(Vector3(40, 1, 1)); }},
        {"its model", false, [](MeshRenderer& r) { r.SetMesh("Long bench", Vector3(40, 1, 1)); }},
        {"its centre", true, [](MeshRenderer& r) { r.SetCenter(Vector3(-500, 0, 0)); }},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        // The box under a parent under a grandparent at the camera, 10 ahead of it: in view,
        // or out of it to the left when the case starts unseen.
        GameObject* grand = GameObject::Create("Pivot");
        grand->transform().SetPosition(Vector3(0, 0, -10));
        GameObject* parent = GameObject::Create("Holder");
        parent->transform().SetParent(&grand->transform(), false);
        parent->transform().SetLocalPosition(Vector3(c.seenBefore ? 0.0f : -15.0f, 0, 10));
        MeshRenderer* box = Cube("Box", Vector3(), Color::white());
        box->transform().SetParent(&parent->transform(), false);
        Step();
        std::vector<RenderItem> items;
        BuildRenderList(*camera, items);
        EXPECT_EQ(items.size(), c.seenBefore ? 1u : 0u);
        c.change(*box);
        BuildRenderList(*camera, items);
        EXPECT_EQ(items.size(), c.seenBefore ? 0u : 1u);
        Transform& root = box->transform().root();
        engine::Destroy(&root.gameObject());
        if (&root != &grand->transform()) engine::Destroy(grand);
        Step();
    }
}

TEST_F(RenderListTest, SpritesAndLinesComeAfterSolidsBySortingOrder) {
    auto* sprite = GameObject::Create("Sign")->AddComponent<SpriteRenderer>();
    sprite->SetSprite("arrow");
    sprite->SetColor(Color::green());
    sprite->SetSortingOrder(2);
    auto* line = GameObject::Create("Path")->AddComponent<LineRenderer>();
    line->SetPositions({Vector3(0, 0, 0), Vector3(1, 0, 0), Vector3(1, 0, 1)});
    line->SetLoop(true);
    line->SetColors(Color::red(), Color::blue());
    line->SetSortingOrder(1);
    Cube("Solid", Vector3(), Color::white());
    Step();
    const auto items = BuildRenderList(*camera);
    ASSERT_EQ(items.size(), 3u);
    EXPECT_EQ(items[0].name, "Solid");
    EXPECT_EQ(items[1].name, "Path");
    EXPECT_EQ(items[1].points.size(), 4u);  // the loop closes back on the first point
    EXPECT_EQ(items[1].endColor, Color::blue());
    EXPECT_EQ(items[2].name, "Sign");
    EXPECT_EQ(items[2].sprite, "arrow");
    EXPECT_EQ(items[2].color, Color::green());
}

}  // namespace
