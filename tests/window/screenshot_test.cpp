// The window build under a display (Xvfb in CI): screenshots of the menu, of the game world
// with its HUD and of the counter view, read back from the PNG: not blank, the HUD's widgets
// in their colours over the world, and known objects in their materials' colours.
#include <gtest/gtest.h>
#include <stb_image.h>

#include <algorithm>
#include <cmath>
#include <cstdlib>
#include <filesystem>
#include <memory>
#include <optional>
#include <set>
#include <string>
#include <vector>

#include "content/LevelGeometry.h"
#include "engine/core/Engine.h"
#include "engine/core/GameObject.h"
#include "engine/core/Prefab.h"
#include "engine/media/Camera.h"
#include "engine/media/Material.h"
#include "engine/media/Outline.h"
#include "engine/media/Renderer.h"
#include "engine/media/Window.h"
#include "engine/physics/Collider.h"
#include "engine/physics/Physics.h"
#include "engine/physics/Rigidbody.h"
#include "engine/storage/Files.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/Graphic.h"
#include "engine/ui/Mask.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/ScrollRect.h"
#include "engine/ui/Selectable.h"
#include "engine/ui/Slider.h"
#include "engine/ui/UiDrawList.h"
#include "engine/ui/UiFactory.h"
#include "engine/ui/UiProbe.h"
#include "hud/MainMenu.h"
#include "warehouse/ParcelManager.h"
#include "play/GameScenario.h"
#include "play/HeadlessRunner.h"
#include "play/Options.h"
#include "play/ScenarioDriver.h"
#include "play/StartingProfile.h"
#include "play/window/WindowPlatform.h"
#include "support/TempDir.h"

namespace {

struct Png {
    int width = 0, height = 0;
    std::unique_ptr<unsigned char, void (*)(void*)> data{nullptr, stbi_image_free};
    bool Load(const std::string& path) {
        int n = 0;
        data.reset(stbi_load(path.c_str(), &width, &height, &n, 4));
        return data != nullptr;
    }
    // A pixel at a screen point (origin lower left, as the engine counts).
    engine::Color At(engine::Vector2 p) const {
        const int x = static_cast<int>(p.x), y = height - 1 - static_cast<int>(p.y);
        const unsigned char* px = data.get() + (static_cast<size_t>(y) * width + x) * 4;
        return engine::Color(px[0] / 255.0f, px[1] / 255.0f, px[2] / 255.0f, 1.0f);
    }
    size_t DistinctColours() const {
        std::set<unsigned> seen;
        for (int i = 0; i < width * height; i += 97) {
            const unsigned char* px = data.get() + static_cast<size_t>(i) * 4;
            seen.insert(px[0] << 16 | px[1] << 8 | px[2]);
        }
        return seen.size();
    }
};

::testing::AssertionResult Near(const engine::Color& seen, const engine::Color& want, float tolerance = 4.0f / 255) {
    if (std::fabs(seen.r - want.r) <= tolerance && std::fabs(seen.g - want.g) <= tolerance &&
        std::fabs(seen.b - want.b) <= tolerance)
        return ::testing::AssertionSuccess();
    return ::testing::AssertionFailure() << "pixel (" << seen.r * 255 << ", " << seen.g * 255 << ", " << seen.b * 255
                                         << ") where (" << want.r * 255 << ", " << want.g * 255 << ", " << want.b * 255
                                         << ") was expected";
}

bool Covers(const engine::UiDrawItem& item, engine::Vector2 p) {
    float x0 = 1e9f, y0 = 1e9f, x1 = -1e9f, y1 = -1e9f;
    for (const auto& c : item.corners) {
        x0 = std::min(x0, c.x), y0 = std::min(y0, c.y), x1 = std::max(x1, c.x), y1 = std::max(y1, c.y);
    }
    return p.x >= x0 && p.x < x1 && p.y >= y0 && p.y < y1 && (!item.clipped || item.clip.Contains(p));
}

// What the HUD's images make of a background at a point. Points are picked in corners,
// away from the letters of the texts whose boxes cover them.
engine::Color Composite(const engine::UiDrawList& list, engine::Vector2 p, engine::Color under) {
    for (int i = 0; i < list.screenItems; ++i) {
        const engine::UiDrawItem& item = list.items[i];
        if (!Covers(item, p) || item.kind == engine::UiDrawItem::Kind::Text) continue;
        const engine::Color c = item.color;
        under = engine::Color(c.r * c.a + under.r * (1 - c.a), c.g * c.a + under.g * (1 - c.a),
                              c.b * c.a + under.b * (1 - c.a), 1.0f);
    }
    return under;
}

// A game session shown in the window, stepped by a scenario driver (playing nothing unless
// asked to), its printout kept for failure messages.
struct Watched {
    Watched(int seed, engine::Platform& platform)
        : session(seed, &platform),
          driver(session.engine(), rig, [this](const std::string& l) { printout += l + "\n"; }, 1.0 / 60.0) {
        platform.input->SetPlayerControl(false);
    }
    play::HeadlessSession session;
    play::GameRig rig;
    std::string printout;
    play::ScenarioDriver driver;
};

class WindowScreenshotTest : public ::testing::Test {
protected:
    void SetUp() override {
        if (!std::getenv("DISPLAY") && !std::getenv("WAYLAND_DISPLAY"))
            GTEST_SKIP() << "no display: the window tests run under Xvfb (xvfb-run, installed by scripts/setup.sh)";
        shots = std::filesystem::path(SORTLINE_SHOTS_DIR);
        std::filesystem::create_directories(shots);
    }

    void Open(int width, int height) {
        play::WindowConfig config;
        config.width = width;
        config.height = height;
        config.vsync = false;
        std::string error;
        ASSERT_TRUE(play::MakeWindowPlatform(config, platform, error)) << error;
        ASSERT_EQ(platform.window->width(), width);
    }

    // Draws one more frame into a PNG and reads it back.
    void Shoot(play::ScenarioDriver& driver, const std::string& name, Png& png, size_t minColours = 8) {
        const std::string path = (shots / name).string();
        std::filesystem::remove(path);
        platform.window->RequestScreenshot(path);
        driver.RunUntil(1.0, [&] { return !platform.window->screenshotPending(); });
        ASSERT_EQ(platform.window->screenshotError(), "");
        ASSERT_TRUE(png.Load(path)) << path;
        ASSERT_EQ(png.width, 1280);
        ASSERT_EQ(png.height, 720);
        EXPECT_GE(png.DistinctColours(), minColours) << name << " looks blank";
    }

    testsupport::TempDataDir data;
    std::filesystem::path shots;
    engine::Platform platform;
};

TEST_F(WindowScreenshotTest, MenuAndGameWorldWithItsHud) {
    ASSERT_NO_FATAL_FAILURE(Open(1280, 720));
    // A returning player: a new one's tutorial overlay would dim the world.
    play::StartingProfile returning;
    returning.xp = 1;
    returning.tutorialComplete = true;
    ASSERT_EQ(play::WriteStartingProfile(returning), "");
    Watched watched(7, platform);
    play::ScenarioDriver& driver = watched.driver;
    ASSERT_TRUE(play::WaitForMenu(driver));

    Png menu;
    Shoot(driver, "menu.png", menu);
    // The widget on top at the play button's corner shows its own opaque colour.
    {
        const engine::Rect r =
            engine::RectTransform::From(&engine::UiProbe::Find("PlayBtn")->transform())->screenRect();
        const engine::Vector2 p(r.xMin() + 3, r.yMin() + 3);
        const engine::Color want = Composite(engine::BuildUiDrawList(), p, engine::Color(0.08f, 0.08f, 0.09f, 1));
        EXPECT_TRUE(Near(menu.At(p), want)) << "under the play button";
    }

    ASSERT_EQ(play::EnterGameWorld(driver), "");
    // A known object in front of the view, off the HUD's widgets.
    engine::Camera* cam = engine::Camera::main();
    ASSERT_NE(cam, nullptr);
    const engine::Transform& view = cam->transform();
    engine::GameObject* crate = engine::GameObject::Create("ShotCrate");
    crate->transform().SetPosition(view.position() + view.forward() * 6.0f + view.right() * 2.0f - view.up() * 1.0f);
    auto* mesh = crate->AddComponent<engine::MeshRenderer>(engine::PrimitiveShape::Cube);
    mesh->SetSharedMaterial(engine::Material::Create("CrateRed", engine::Color(0.9f, 0.1f, 0.1f, 1)));
    // Aimed at: its outline shows around it, not over it.
    auto* outline = crate->AddComponent<engine::Outline>();
    outline->SetColor(engine::Color(1, 1, 0, 1));
    outline->SetWidth(4);

    // The round shapes in a row above, each in its colour, lit.
    const engine::PrimitiveShape round[] = {engine::PrimitiveShape::Sphere, engine::PrimitiveShape::Capsule,
                                            engine::PrimitiveShape::Cylinder};
    std::vector<engine::GameObject*> shapes;
    for (int i = 0; i < 3; ++i) {
        engine::GameObject* go = engine::GameObject::Create("ShotShape" + std::to_string(i));
        go->transform().SetPosition(view.position() + view.forward() * 8.0f + view.right() * (0.5f + 1.6f * i) +
                                    view.up() * 1.8f);
        auto* r = go->AddComponent<engine::MeshRenderer>(round[i]);
        r->SetShape(round[i]);
        r->SetSize(r->size() * 0.6f);
        r->SetSharedMaterial(engine::Material::Create("Gold", engine::Color(0.9f, 0.7f, 0.1f, 1)));
        shapes.push_back(go);
    }
    // A sign on a world-space canvas and a sprite, to the left.
    engine::Canvas* signCanvas = engine::UiFactory::CreateCanvas("ShotSign");
    signCanvas->SetRenderMode(engine::RenderMode::WorldSpace);
    auto* sign = signCanvas->rectTransform();
    sign->SetSizeDelta(engine::Vector2(200, 100));
    sign->SetLocalScale(engine::Vector3(0.01f, 0.01f, 0.01f));
    sign->SetPositionAndRotation(view.position() + view.forward() * 6.0f - view.right() * 2.0f + view.up() * 1.0f,
                                 view.rotation());
    engine::UiFactory::CreatePanel("SignFace", sign)->SetColor(engine::Color(0.1f, 0.8f, 0.2f, 1));
    auto* sprite = engine::GameObject::Create("ShotSprite")->AddComponent<engine::SpriteRenderer>();
    sprite->transform().SetPositionAndRotation(
        view.position() + view.forward() * 6.0f - view.right() * 2.0f - view.up() * 1.2f, view.rotation());
    sprite->SetColor(engine::Color(0.1f, 0.2f, 0.9f, 1));

    // A delivery parcel turned so that its address label faces the view, low in the middle.
    auto* parcels = engine::FindObjectOfType<game::ParcelManager>();
    ASSERT_TRUE(parcels && !parcels->parcelBoxes.empty());
    engine::GameObject* parcel = engine::Instantiate(
        parcels->parcelBoxes.front(), view.position() + view.forward() * 2.5f - view.up() * 0.55f,
        view.rotation() * engine::Quaternion::Euler(0, 90, 0));
    if (auto* body = parcel->GetComponent<engine::Rigidbody>()) body->SetIsKinematic(true);

    Png world;
    Shoot(driver, "game-world.png", world);
    {
        // The address label's white ground shows on the box's side, over its cardboard.
        int white = 0, samples = 0;
        for (float y = -0.12f; y <= 0.121f; y += 0.03f)
            for (float z = -0.12f; z <= 0.121f; z += 0.03f, ++samples) {
                const engine::Vector3 at =
                    cam->WorldToScreenPoint(parcel->transform().TransformPoint(engine::Vector3(0.26f, y, z)));
                const engine::Color c = world.At(engine::Vector2(at.x, at.y));
                white += c.r > 0.75f && c.g > 0.75f && c.b > 0.75f;
            }
        EXPECT_GT(white, samples / 4) << "the address label on the parcel's side";
    }
    {
        const engine::Vector3 at = cam->WorldToScreenPoint(sign->position());
        EXPECT_TRUE(Near(world.At(engine::Vector2(at.x, at.y)), engine::Color(0.1f, 0.8f, 0.2f, 1)))
            << "on the world-space sign";
        const engine::Vector3 sp = cam->WorldToScreenPoint(sprite->transform().position());
        const engine::Color seen = world.At(engine::Vector2(sp.x + 20, sp.y + 20));  // clear of its name label
        EXPECT_TRUE(Near(seen, engine::Color(0.1f, 0.2f, 0.9f, 1))) << "on the sprite";
        for (engine::GameObject* go : shapes) {
            const engine::Vector3 at = cam->WorldToScreenPoint(go->transform().position());
            const engine::Color c = world.At(engine::Vector2(at.x, at.y));
            EXPECT_GT(c.r, c.b + 0.2f) << go->name();
            EXPECT_GT(c.g, c.b + 0.1f) << go->name();
        }
    }
    const engine::UiDrawList hud = engine::BuildUiDrawList();
    const engine::Color sky = cam->backgroundColor();

    const engine::Vector3 s = cam->WorldToScreenPoint(crate->transform().position());
    const engine::Vector2 onCrate(s.x, s.y);
    const engine::Color overCrate = Composite(hud, onCrate, engine::Color(1, 1, 1, 1));
    ASSERT_TRUE(Near(overCrate, engine::Color(1, 1, 1, 1))) << "a HUD widget covers the crate";
    const engine::Color c = world.At(onCrate);
    EXPECT_GT(c.r, 0.35f);
    EXPECT_LT(c.g, 0.12f);
    EXPECT_LT(c.b, 0.12f);
    // Just right of the crate's outermost corner on screen: the outline.
    float right = 0.0f;
    for (float x : {-0.5f, 0.5f})
        for (float y : {-0.5f, 0.5f})
            for (float z : {-0.5f, 0.5f})
                right = std::max(right,
                                 cam->WorldToScreenPoint(crate->transform().position() + engine::Vector3(x, y, z)).x);
    EXPECT_TRUE(Near(world.At(engine::Vector2(right + 2.0f, s.y)), engine::Color(1, 1, 0, 1), 0.1f)) << "the outline";

    const engine::Rect cash =
        engine::RectTransform::From(&engine::UiProbe::Find("CashContainer")->transform())->screenRect();
    const engine::Vector2 inCash(cash.xMax() - 4, cash.yMin() + 4);
    const engine::Color want = Composite(hud, inCash, sky);
    EXPECT_FALSE(Near(want, sky)) << "the cash counter's box should darken the world behind it";
    EXPECT_TRUE(Near(world.At(inCash), want)) << "under the cash counter";
    EXPECT_TRUE(Near(world.At(engine::Vector2(cash.xMax() + 6, cash.yMin() + 4)), sky)) << "beside the cash counter";
}

// A returning player buys the warehouse at its lock sign, walks in to the inspection
// counter and taps it with empty hands; the wait outlasts the counter camera's 1 s glide,
// after which the counter panel shows.
constexpr const char* kCounterViewScenario = R"(
profile cash 6000 xp 10 level 1 tutorial complete
walk to "Warehouse Lock Front" within 40 s
look at "WarehouseDoor"
tap
expect toast "Warehouse Unlocked!" within 1 s
walk to "InspectionCounter" within 40 s
look at "InspectionCounter"
expect caption "Tap to Enter The Counter" within 1 s
tap
wait 1.2
)";

// A top face's point of an object's box, fx and fz across it from -1 to 1.
engine::Vector3 OnTop(const engine::MeshRenderer& mesh, float fx, float fz) {
    const engine::Bounds b = mesh.localBounds();
    return mesh.transform().TransformPoint(b.center + engine::Vector3(fx * b.extents.x, b.extents.y, fz * b.extents.z));
}

// A lit surface of a material: its colour scaled alike in every channel by a light between
// the ambient term and full sun (the light is white).
::testing::AssertionResult LitAs(const engine::Color& seen, const engine::Color& albedo) {
    const float k = (seen.r + seen.g + seen.b) / (albedo.r + albedo.g + albedo.b);
    if (k < 0.4f || k > 1.05f) return ::testing::AssertionFailure() << "lit " << k << " times its material's colour";
    return Near(seen, engine::Color(albedo.r * k, albedo.g * k, albedo.b * k, 1), 6.0f / 255);
}

TEST_F(WindowScreenshotTest, TheCounterViewThroughTheCounterCamera) {
    ASSERT_NO_FATAL_FAILURE(Open(1280, 720));
    const auto parsed = play::ParseScenario(kCounterViewScenario, "counter-view");
    ASSERT_TRUE(parsed.scenario);
    ASSERT_EQ(play::WriteStartingProfile(parsed.scenario->profile), "");
    Watched watched(7, platform);
    play::ScenarioDriver& driver = watched.driver;
    ASSERT_EQ(play::EnterGameWorld(driver), "") << watched.printout;
    ASSERT_TRUE(driver.Run(*parsed.scenario, 3.0).passed) << watched.printout;

    engine::GameObject* counterView = engine::GameObject::Find("CounterCamera");
    ASSERT_NE(counterView, nullptr);
    engine::Camera* counterCam = counterView->GetComponent<engine::Camera>();
    ASSERT_TRUE(counterCam && counterView->activeInHierarchy()) << "the counter view is on";
    EXPECT_EQ(counterCam->cullingMask() & content::LayerMask({content::Layer::Player}), 0)
        << "the player's body stands between the counter camera and the desk";
    engine::GameObject* leave = engine::UiProbe::Find("LeaveCounterButton");
    ASSERT_TRUE(leave && leave->activeInHierarchy()) << "the glide has ended and the counter panel shows";
    // The player's camera comes on again, after the counter's: only the cameras' depth order
    // (not the order they came on) puts the counter view on top.
    engine::Camera* eye = engine::Camera::main();
    ASSERT_TRUE(eye && eye != counterCam);
    ASSERT_LT(eye->depth(), counterCam->depth());
    eye->SetEnabled(false);
    eye->SetEnabled(true);
    ASSERT_EQ(engine::Camera::allCameras().back(), eye);

    Png png;
    Shoot(driver, "counter-view.png", png);
    const engine::UiDrawList hud = engine::BuildUiDrawList();

    // The leave button: its face in a corner, away from its label, and its label's colour
    // among the pixels inside.
    const engine::Rect button = engine::RectTransform::From(&leave->transform())->screenRect();
    const engine::Vector2 corner(button.xMin() + 3, button.yMin() + 3);
    const engine::Color face = Composite(hud, corner, engine::Color(0, 0, 0, 1));
    ASSERT_TRUE(Near(face, Composite(hud, corner, engine::Color(1, 1, 1, 1)))) << "the button's face is opaque";
    EXPECT_TRUE(Near(png.At(corner), face)) << "under the leave button";
    const auto* label = leave->GetComponentInChildren<engine::Text>();
    ASSERT_NE(label, nullptr);
    int inked = 0;
    for (float x = button.xMin() + 1; x < button.xMax() - 1; x += 1)
        for (float y = button.yMin() + 1; y < button.yMax() - 1; y += 1)
            inked += Near(png.At(engine::Vector2(x, y)), label->color(), 0.08f);
    EXPECT_GE(inked, 20) << "the label in its colour on the button";

    // What the counter camera looks down on, each in its material's colour, at a point of
    // its top clear of the HUD: the counter's where the player's own view shows something
    // else (so only the counter view drawn on top puts it there), and the sticker printer's.
    const int playersView = ~content::LayerMask({content::Layer::Player});
    for (const auto& [name, onlyCounterView] : {std::pair{"InspectionCounter", true}, {"StickerPrinter", false}}) {
        SCOPED_TRACE(name);
        engine::GameObject* go = engine::GameObject::Find(name);
        ASSERT_NE(go, nullptr);
        const auto* mesh = go->GetComponent<engine::MeshRenderer>();
        ASSERT_TRUE(mesh && mesh->sharedMaterial());
        std::optional<engine::Vector2> shown;
        for (float fx = -0.8f; fx < 0.9f && !shown; fx += 0.4f)
            for (float fz = -0.8f; fz < 0.9f && !shown; fz += 0.4f) {
                const engine::Vector3 at = counterCam->WorldToScreenPoint(OnTop(*mesh, fx, fz));
                const engine::Vector2 p(at.x, at.y);
                if (at.z <= 0 || p.x < 0 || p.y < 0 || p.x >= png.width || p.y >= png.height) continue;
                if (!Near(Composite(hud, p, engine::Color(1, 1, 1, 1)), engine::Color(1, 1, 1, 1))) continue;
                const auto hit = engine::Physics::Raycast(eye->ScreenPointToRay(engine::Vector3(p.x, p.y, 0)),
                                                          engine::Physics::Infinity, playersView);
                if (!onlyCounterView || !hit || !hit->collider || &hit->collider->gameObject() != go) shown = p;
            }
        ASSERT_TRUE(shown) << "no point of its top to look at";
        EXPECT_TRUE(LitAs(png.At(*shown), mesh->sharedMaterial()->color()));
    }
}

// The window changes nothing the game does: the same scenario and seed print the same run
// and end on the same state checksum with and without it (the headless screen has the
// window's size, since the HUD's objects sit where the screen puts them).
TEST_F(WindowScreenshotTest, AScenarioPlaysTheSameInTheWindowAsHeadless) {
    ASSERT_NO_FATAL_FAILURE(Open(play::kScreenWidth, play::kScreenHeight));
    const auto text = engine::Files::ReadAll(std::string(SORTLINE_SOURCE_DIR) + "/scenarios/walk-and-look");
    ASSERT_TRUE(text);
    const auto parsed = play::ParseScenario(*text, "walk-and-look");
    ASSERT_TRUE(parsed.scenario);
    auto run = [&](engine::Platform* shownOn) {
        testsupport::TempDataDir own;
        EXPECT_EQ(play::WriteStartingProfile(parsed.scenario->profile), "");
        std::string printout;
        {
            play::HeadlessSession session(3, shownOn);
            if (shownOn) shownOn->input->SetPlayerControl(false);
            play::GameRig rig;
            play::ScenarioDriver driver(
                session.engine(), rig, [&](const std::string& l) { printout += l + "\n"; }, 1.0 / 60.0);
            EXPECT_EQ(play::EnterGameWorld(driver), "") << printout;
            // Until the player is built the run ends waiting for the controls; either way
            // both runs must end alike.
            driver.Run(*parsed.scenario, 3.0);
        }
        engine::SceneManager::ClearRegisteredScenes();
        return printout;
    };
    const std::string headless = run(nullptr);
    const std::string windowed = run(&platform);
    EXPECT_NE(headless.find("state checksum"), std::string::npos) << headless;
    EXPECT_EQ(windowed, headless);
}

// The HUD's widgets as the layout places them: a slider's fill, a toggle's check mark, a
// scroll view clipping its content, and the tutorial's dimming overlay with its hole.
TEST_F(WindowScreenshotTest, WidgetsMasksAndTheCutOut) {
    ASSERT_NO_FATAL_FAILURE(Open(1280, 720));
    Watched watched(1, platform);
    play::ScenarioDriver& driver = watched.driver;
    driver.RunUntil(0.1, [] { return false; });

    // Over everything else, on a plain grey ground; canvas units are pixels here.
    engine::Canvas* canvas = engine::UiFactory::CreateCanvas("ShotWidgets", 1000);
    engine::RectTransform* root = canvas->rectTransform();
    const engine::Color ground(0.5f, 0.5f, 0.5f, 1);
    engine::UiFactory::CreatePanel("Ground", root)->SetColor(ground);
    auto place = [](engine::Component* c, engine::Vector2 at) {
        static_cast<engine::RectTransform&>(c->transform()).SetAnchoredPosition(at);
    };
    engine::Slider* slider = engine::UiFactory::CreateSlider("Volume", root, engine::Vector2(400, 40));
    place(slider, engine::Vector2(-300, 200));
    slider->gameObject().GetComponent<engine::Image>()->SetColor(engine::Color(0.1f, 0.1f, 0.3f, 1));
    engine::UiProbe::FindWidget<engine::Image>("ShotWidgets/Volume/Fill Area/Fill")
        ->SetColor(engine::Color(0.1f, 0.9f, 0.2f, 1));
    slider->SetValue(0.5f);
    engine::Toggle* toggle = engine::UiFactory::CreateToggle("Music", root, "Music", engine::Vector2(200, 40));
    place(toggle, engine::Vector2(200, 200));
    toggle->gameObject().GetComponent<engine::Image>()->SetColor(engine::Color(0.3f, 0.1f, 0.1f, 1));
    toggle->graphic->SetColor(engine::Color(1, 0.9f, 0.1f, 1));
    toggle->SetIsOn(true);
    engine::ScrollRect* scroll = engine::UiFactory::CreateScrollView("List", root, engine::Vector2(200, 200));
    place(scroll, engine::Vector2(-300, -150));
    engine::Image* tall = engine::UiFactory::CreateImage("Tall", scroll->content.Get(), engine::Vector2(180, 1000));
    tall->SetColor(engine::Color(0.9f, 0.3f, 0.1f, 1));
    // The overlay dims all but the hole over the target.
    engine::Image* target = engine::UiFactory::CreateImage("Target", root, engine::Vector2(160, 80));
    place(target, engine::Vector2(300, -150));
    target->SetColor(engine::Color(0.2f, 0.9f, 0.9f, 1));
    engine::Image* dim = engine::UiFactory::CreatePanel("Dim", root);
    dim->SetColor(engine::Color(0, 0, 0, 0.5f));
    dim->gameObject().AddComponent<engine::CutoutMask>()->SetHole(
        static_cast<engine::RectTransform*>(&target->transform()));
    driver.RunUntil(0.1, [] { return false; });

    Png png;
    Shoot(driver, "widgets.png", png, 6);
    const engine::UiDrawList list = engine::BuildUiDrawList();
    auto rectOf = [](const std::string& path) {
        return engine::RectTransform::From(&engine::UiProbe::Find(path)->transform())->screenRect();
    };
    auto expectComposite = [&](engine::Vector2 p, const char* what) {
        EXPECT_TRUE(Near(png.At(p), Composite(list, p, engine::Color(0.08f, 0.08f, 0.09f, 1)))) << what;
    };
    const engine::Rect hole = rectOf("Target");
    EXPECT_TRUE(Near(png.At(hole.center()), engine::Color(0.2f, 0.9f, 0.9f, 1)))
        << "the hole shows the target undimmed";
    EXPECT_TRUE(
        Near(png.At(engine::Vector2(hole.xMax() + 10, hole.center().y)), ground * 0.5f + engine::Color(0, 0, 0, 0.5f)))
        << "beside the hole the ground is dimmed";
    const engine::Rect fill = rectOf("ShotWidgets/Volume/Fill Area/Fill");
    expectComposite(engine::Vector2(fill.xMin() + 4, fill.center().y), "the slider's fill");
    const engine::Rect bar = rectOf("ShotWidgets/Volume");
    EXPECT_LT(fill.xMax(), bar.xMax() - 100) << "half way";
    EXPECT_FALSE(Near(png.At(engine::Vector2(fill.xMin() + 4, fill.center().y)),
                      png.At(engine::Vector2(bar.xMax() - 4, fill.center().y))))
        << "the fill stands out";
    const engine::Rect check = rectOf("ShotWidgets/Music/Checkmark");
    expectComposite(engine::Vector2(check.xMin() + 3, check.yMin() + 3), "the toggle's check mark");
    EXPECT_FALSE(Near(png.At(engine::Vector2(check.xMin() + 3, check.yMin() + 3)),
                      png.At(engine::Vector2(check.xMax() + 40, check.yMin() + 3))))
        << "the check mark shows";
    // The list's content runs far below its view, but nothing shows past the view's edge.
    const engine::Rect view = rectOf("ShotWidgets/List");
    const engine::Color below = png.At(engine::Vector2(view.center().x, view.yMin() - 6));
    EXPECT_TRUE(Near(below, ground * 0.5f + engine::Color(0, 0, 0, 0.5f))) << "the scroll view clips its content";
}

}  // namespace
