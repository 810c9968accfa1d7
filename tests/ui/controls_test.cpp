#include <gtest/gtest.h>

#include <cmath>
#include <limits>
#include <string>
#include <vector>

#include "engine/core/Debug.h"
#include "engine/input/Input.h"
#include "engine/ui/Joystick.h"
#include "engine/ui/TouchPad.h"
#include "engine/ui/EventSystem.h"
#include "engine/ui/Graphic.h"
#include "engine/ui/Selectable.h"
#include "engine/ui/UiProbe.h"
#include "UiFixture.h"

using namespace engine;

namespace {

class ControlsTest : public test::UiTest {
protected:
    void SetUp() override {
        UiTest::SetUp();
        // The left half of the screen is the stick area; the base rests low on the left.
        stick = UiFactory::CreateJoystick("Stick", root, Vector2(960, 1080), 200, 80);
        auto& area = RectOf(stick);
        area.SetAnchoredPosition(Vector2(-480, 0));
        stick->background->SetAnchoredPosition(Vector2(-200, -300));
        stick->SetFloating(true);
        stick->SetDeadZone(0.2f);
        stick->SetOpacity(0.2f, 1.0f);
        Step();  // Start: the rest position is taken
    }
    Vector2 BaseCentre() const { return stick->background->screenRect().center(); }
    float BaseAlpha() const { return stick->background->gameObject().GetComponent<Image>()->color().a; }

    Joystick* stick = nullptr;
};

TEST_F(ControlsTest, StickBaseLandsUnderTheThumbAndReadsItsOffset) {
    const Vector2 rest = BaseCentre();
    EXPECT_NEAR(rest.x, 280.0f, 1e-3f);
    EXPECT_NEAR(rest.y, 240.0f, 1e-3f);
    EXPECT_FLOAT_EQ(BaseAlpha(), 0.2f);

    EventSystem& es = EventSystem::Get();
    const Vector2 thumb(400, 600);
    es.ProcessPointerDown(3, thumb);
    EXPECT_TRUE(stick->isPressed());
    EXPECT_NEAR(BaseCentre().x, thumb.x, 1e-3f);
    EXPECT_NEAR(BaseCentre().y, thumb.y, 1e-3f);
    EXPECT_FLOAT_EQ(BaseAlpha(), 1.0f);
    EXPECT_FLOAT_EQ(stick->Horizontal(), 0.0f);

    struct Move {
        Vector2 offset;
        Vector2 input;
        Vector2 handle;
    };
    // Radius 100: inside 20 reads zero; past the rim reads length 1, the knob stops at the rim.
    const Move moves[] = {
        {{50, 0}, {0.5f, 0}, {50, 0}},
        {{10, 10}, {0, 0}, {0, 0}},
        {{0, -60}, {0, -0.6f}, {0, -60}},
        {{300, 0}, {1, 0}, {100, 0}},
        {{300, 400}, {0.6f, 0.8f}, {60, 80}},
    };
    for (const Move& m : moves) {
        es.ProcessPointerMove(3, thumb + m.offset);
        EXPECT_NEAR(stick->Horizontal(), m.input.x, 1e-4f) << m.offset.x << "," << m.offset.y;
        EXPECT_NEAR(stick->Vertical(), m.input.y, 1e-4f) << m.offset.x << "," << m.offset.y;
        EXPECT_NEAR(stick->handle->anchoredPosition().x, m.handle.x, 1e-3f);
        EXPECT_NEAR(stick->handle->anchoredPosition().y, m.handle.y, 1e-3f);
    }
    stick->SetHandleRange(0.5f);
    es.ProcessPointerMove(3, thumb + Vector2(0, 200));
    EXPECT_NEAR(stick->handle->anchoredPosition().y, 50.0f, 1e-3f);
    EXPECT_NEAR(stick->Direction().y, 1.0f, 1e-4f);

    es.ProcessPointerUp(3, thumb);
    EXPECT_FALSE(stick->isPressed());
    EXPECT_FLOAT_EQ(stick->Vertical(), 0.0f);
    EXPECT_NEAR(BaseCentre().x, rest.x, 1e-3f);
    EXPECT_FLOAT_EQ(BaseAlpha(), 0.2f);
}

TEST_F(ControlsTest, ForcedReleaseZeroesTheStickUntilTheNextPress) {
    EventSystem& es = EventSystem::Get();
    es.ProcessPointerDown(0, Vector2(400, 600));
    es.ProcessPointerMove(0, Vector2(480, 600));
    EXPECT_NEAR(stick->Horizontal(), 0.8f, 1e-4f);

    stick->ForceRelease();
    EXPECT_FALSE(stick->isPressed());
    EXPECT_EQ(stick->Direction(), Vector2::zero());
    EXPECT_NEAR(BaseCentre().x, 280.0f, 1e-3f);
    es.ProcessPointerMove(0, Vector2(500, 600));  // the same finger keeps moving
    EXPECT_EQ(stick->Direction(), Vector2::zero());
    es.ProcessPointerUp(0, Vector2(500, 600));

    // Hiding the stick releases it too.
    es.ProcessPointerDown(1, Vector2(300, 300));
    es.ProcessPointerMove(1, Vector2(300, 380));
    EXPECT_NEAR(stick->Vertical(), 0.8f, 1e-4f);
    stick->gameObject().SetActive(false);
    EXPECT_EQ(stick->Direction(), Vector2::zero());
    EXPECT_FALSE(stick->isPressed());
    stick->gameObject().SetActive(true);
    es.ProcessPointerMove(1, Vector2(300, 420));
    EXPECT_EQ(stick->Direction(), Vector2::zero());

    // A hand-built release (the game's own) works without a pointer id of its own.
    es.ProcessPointerUp(1, Vector2(300, 420));
    es.ProcessPointerDown(2, Vector2(300, 300));
    PointerEventData release;
    release.position = stick->background->anchoredPosition();
    stick->OnPointerUp(release);
    EXPECT_FALSE(stick->isPressed());
}

TEST_F(ControlsTest, SecondFingerOnTheStickIsIgnored) {
    EventSystem& es = EventSystem::Get();
    es.ProcessPointerDown(0, Vector2(400, 600));
    es.ProcessPointerMove(0, Vector2(450, 600));
    es.ProcessPointerDown(1, Vector2(100, 100));
    es.ProcessPointerUp(1, Vector2(100, 100));
    EXPECT_TRUE(stick->isPressed());
    EXPECT_NEAR(stick->Horizontal(), 0.5f, 1e-4f);
}

class TouchPadTest : public test::UiTest {
protected:
    void SetUp() override {
        UiTest::SetUp();
        RectTransform* right = UiFactory::CreateRect("Look", root, Vector2(960, 1080), Vector2(480, 0));
        pad = UiFactory::CreateTouchPad("TouchPad", right);
        pad->SetSensitivity(2.0f);
        Step();
    }
    TouchPad* pad = nullptr;
};

TEST_F(TouchPadTest, DragTimesSensitivityFeedsTheAxisForOneFrame) {
    EXPECT_EQ(Input::GetAxis2D("Touchpad"), Vector2::zero());
    Input::InjectPointerDown(4, Vector2(1400, 500));
    Input::InjectPointerMove(4, Vector2(1410, 505));
    Input::InjectPointerMove(4, Vector2(1413, 505));
    Step();
    EXPECT_NEAR(Input::GetAxis("Touchpad X"), 26.0f, 1e-4f);
    EXPECT_NEAR(Input::GetAxis("Touchpad Y"), 10.0f, 1e-4f);

    Step();  // held still: nothing this frame
    EXPECT_EQ(Input::GetAxis2D("Touchpad"), Vector2::zero());

    pad->SetSensitivity(8.0f);
    Input::InjectPointerMove(4, Vector2(1403, 505));
    Step();
    EXPECT_NEAR(Input::GetAxis2D("Touchpad").x, -80.0f, 1e-4f);

    // Switched off mid-drag: the axis is zero at once and the finger is dropped.
    pad->gameObject().SetActive(false);
    EXPECT_EQ(Input::GetAxis2D("Touchpad"), Vector2::zero());
    pad->gameObject().SetActive(true);
    Input::InjectPointerMove(4, Vector2(1500, 505));
    Step();
    EXPECT_EQ(Input::GetAxis2D("Touchpad"), Vector2::zero());
    Input::InjectPointerUp(4, Vector2(1500, 505));
    Step();

    // A drag that starts on the stick side does not look around.
    Input::InjectPointerDown(5, Vector2(100, 500));
    Input::InjectPointerMove(5, Vector2(150, 500));
    Step();
    EXPECT_EQ(Input::GetAxis2D("Touchpad"), Vector2::zero());
}

// The game's touch layer: records what reaches it.
class WorldTouch : public Behaviour,
                   public IPointerDownHandler,
                   public IPointerUpHandler,
                   public IPointerClickHandler,
                   public IBeginDragHandler,
                   public IDragHandler,
                   public IEndDragHandler {
public:
    std::vector<std::string> seen;
    void OnPointerDown(PointerEventData& e) override { seen.push_back("down" + std::to_string(e.pointerId)); }
    void OnPointerUp(PointerEventData&) override { seen.push_back("up"); }
    void OnPointerClick(PointerEventData&) override { seen.push_back("click"); }
    void OnBeginDrag(PointerEventData&) override { seen.push_back("begin"); }
    void OnDrag(PointerEventData&) override { seen.push_back("drag"); }
    void OnEndDrag(PointerEventData&) override { seen.push_back("end"); }
};

class RoutingTest : public test::UiTest {
protected:
    void SetUp() override {
        UiTest::SetUp();
        button = UiFactory::CreateButton("Interact", root, "Interact", Vector2(200, 200));
        button->onClick.Add([this] { ++clicks; });
        touch = GameObject::Create("EnvInteract")->AddComponent<WorldTouch>();
        EventSystem::Get().RegisterWorldHandler(*touch);
    }
    Button* button = nullptr;
    WorldTouch* touch = nullptr;
    int clicks = 0;
};

TEST_F(RoutingTest, UiTakesThePressFirstAndTheRestGoesToTheWorld) {
    // On the button: the UI has it; the world hears nothing, also of the release.
    Input::InjectPointerDown(0, Vector2(960, 540));
    Step();
    EXPECT_TRUE(EventSystem::Get().IsPointerOverGameObject(0));
    Input::InjectPointerUp(0, Vector2(960, 540));
    Step();
    EXPECT_EQ(clicks, 1);
    EXPECT_TRUE(touch->seen.empty());
    EXPECT_FALSE(EventSystem::Get().IsPointerOverGameObject(0));

    // Off the UI: a tap reaches the world handler, even when it ends over the button.
    Input::InjectPointerDown(1, Vector2(100, 100));
    Step();
    EXPECT_FALSE(EventSystem::Get().IsPointerOverGameObject(1));
    Input::InjectPointerUp(1, Vector2(103, 100));
    Step();
    EXPECT_EQ(touch->seen, (std::vector<std::string>{"down1", "up", "click"}));

    // A swipe past the drag threshold is a drag, not a click.
    touch->seen.clear();
    Input::InjectPointerDown(2, Vector2(100, 100));
    Input::InjectPointerMove(2, Vector2(105, 100));
    Input::InjectPointerMove(2, Vector2(140, 100));
    Input::InjectPointerUp(2, Vector2(960, 540));
    Step();
    EXPECT_EQ(touch->seen, (std::vector<std::string>{"down2", "begin", "drag", "up", "end"}));
    EXPECT_EQ(clicks, 1);

    // An inactive or unregistered handler hears nothing; a destroyed one drops out.
    touch->seen.clear();
    touch->gameObject().SetActive(false);
    UiProbe::ClickAt(Vector2(100, 100));
    touch->gameObject().SetActive(true);
    EventSystem::Get().UnregisterWorldHandler(*touch);
    UiProbe::ClickAt(Vector2(100, 100));
    EXPECT_TRUE(touch->seen.empty());
    EventSystem::Get().RegisterWorldHandler(*touch);
    Destroy(&touch->gameObject());
    Step();
    EXPECT_EQ(EventSystem::Get().worldHandlerCount(), 0u);
    UiProbe::ClickAt(Vector2(100, 100));
}

TEST_F(RoutingTest, BadPointerInputIsLoggedAndDropped) {
    LogCapture log;
    const float nan = std::numeric_limits<float>::quiet_NaN();
    Input::InjectPointerDown(0, Vector2(nan, 5));
    EventSystem::Get().ProcessPointerDown(0, Vector2(5, nan));
    Input::InjectPointerDown(-9, Vector2(1, 1));
    Input::InjectPointerUp(7, Vector2(1, 1));  // never went down
    Step();
    EXPECT_TRUE(log.Contains(LogType::Error, "non-finite position"));
    EXPECT_TRUE(log.Contains(LogType::Error, "neither a touch nor a mouse button"));
    EXPECT_TRUE(log.Contains(LogType::Warning, "lifted without going down"));
    EXPECT_TRUE(touch->seen.empty());
    EXPECT_EQ(Input::touchCount(), 0);
    EventSystem::Get().RegisterWorldHandler(*GameObject::Create("Plain")->AddComponent<Behaviour>());
    EXPECT_TRUE(log.Contains(LogType::Error, "implements no pointer handler"));
}

TEST_F(RoutingTest, KeysReadAsPressedForTheFrameAfterTheyWentDown) {
    Input::InjectKeyDown(KeyCode::J);
    EXPECT_FALSE(Input::GetKey(KeyCode::J));  // applied at the next frame start
    Step();
    EXPECT_TRUE(Input::GetKeyDown(KeyCode::J));
    EXPECT_TRUE(Input::GetKey(KeyCode::J));
    EXPECT_FLOAT_EQ(Input::GetAxis("Horizontal"), 0.0f);
    Input::InjectKeyDown(KeyCode::J);  // a repeat is no new press
    Input::InjectKeyDown(KeyCode::D);
    Step();
    EXPECT_FALSE(Input::GetKeyDown(KeyCode::J));
    EXPECT_TRUE(Input::GetKey(KeyCode::J));
    EXPECT_FLOAT_EQ(Input::GetAxis("Horizontal"), 1.0f);
    Input::InjectKeyUp(KeyCode::J);
    Step();
    EXPECT_TRUE(Input::GetKeyUp(KeyCode::J));
    EXPECT_FALSE(Input::GetKey(KeyCode::J));
    Step();
    EXPECT_FALSE(Input::GetKeyUp(KeyCode::J));

    // Press and release between two frames: both edges in one frame.
    Input::InjectKeyDown(KeyCode::Space);
    Input::InjectKeyUp(KeyCode::Space);
    Step();
    EXPECT_TRUE(Input::GetKeyDown(KeyCode::Space));
    EXPECT_TRUE(Input::GetKeyUp(KeyCode::Space));
    EXPECT_FALSE(Input::GetKey(KeyCode::Space));

    EXPECT_EQ(ParseKeyCode("space"), KeyCode::Space);
    EXPECT_EQ(KeyCodeName(KeyCode::Alpha1), "Alpha1");
    EXPECT_FALSE(ParseKeyCode("NoSuchKey").has_value());

    LogCapture log;
    EXPECT_FLOAT_EQ(Input::GetAxis("Jump"), 0.0f);
    EXPECT_FLOAT_EQ(Input::GetAxis("Jump"), 0.0f);
    EXPECT_EQ(log.Count(LogType::Error), 1u);
}

TEST_F(RoutingTest, TouchesAndTheMouseReportTheirFramePhases) {
    Input::InjectPointerDown(0, Vector2(10, 10));
    Step();
    ASSERT_EQ(Input::touchCount(), 1);
    EXPECT_EQ(Input::GetTouch(0).phase, TouchPhase::Began);
    Input::InjectPointerMove(0, Vector2(30, 10));
    Step();
    EXPECT_EQ(Input::GetTouch(0).phase, TouchPhase::Moved);
    EXPECT_EQ(Input::GetTouch(0).deltaPosition, Vector2(20, 0));
    Step();
    EXPECT_EQ(Input::GetTouch(0).phase, TouchPhase::Stationary);
    Input::InjectPointerUp(0, Vector2(30, 10));
    Step();
    EXPECT_EQ(Input::GetTouch(0).phase, TouchPhase::Ended);
    Step();
    EXPECT_EQ(Input::touchCount(), 0);

    Input::InjectPointerDown(Input::kMouseLeft, Vector2(960, 540));
    Step();
    EXPECT_TRUE(Input::GetMouseButtonDown(0));
    EXPECT_EQ(Input::mousePosition(), Vector3(960, 540, 0));
    EXPECT_TRUE(EventSystem::Get().IsPointerOverGameObject());
    Input::InjectPointerUp(Input::kMouseLeft, Vector2(960, 540));
    Step();
    EXPECT_TRUE(Input::GetMouseButtonUp(0));
    EXPECT_EQ(clicks, 1);
    // The mouse keeps hovering after the release.
    EXPECT_TRUE(EventSystem::Get().IsPointerOverGameObject(Input::kMouseLeft));
}

}  // namespace
