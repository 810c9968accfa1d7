// Typed text reaches the HUD's input fields in the window: under Xvfb, the X server is
// sent real key and pointer events (the XTest extension, as a keyboard would), the
// player clicks the warehouse's name field, types a name (mending a slip with Backspace)
// and presses Return, and the field takes it (in capitals, as the field makes them) and hands it to the HUD.
#include <SDL.h>
#include <dlfcn.h>
#include <gtest/gtest.h>

#include <cstdlib>
#include <string>

#include "engine/core/Engine.h"
#include "engine/core/Scene.h"
#include "engine/ui/InputField.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/UiProbe.h"
#include "hud/UIController.h"
#include "play/GameScenario.h"
#include "play/HeadlessRunner.h"
#include "play/ScenarioDriver.h"
#include "play/StartingProfile.h"
#include "play/window/WindowPlatform.h"
#include "support/TempDir.h"

namespace {

// Xlib's few types this needs (its header's macros clash with ordinary names).
struct XDisplay;
using Display = XDisplay;
using KeySym = unsigned long;
using KeyCode = unsigned char;
using Bool = int;
constexpr Bool True = 1, False = 0;
constexpr KeySym XK_BackSpace = 0xff08, XK_Return = 0xff0d, XK_d = 'd', XK_e = 'e', XK_o = 'o', XK_p = 'p', XK_t = 't';

// The X server's test extension, loaded where the system has it.
class XTest {
public:
    XTest() {
        x11_ = dlopen("libX11.so.6", RTLD_NOW);
        xtst_ = dlopen("libXtst.so.6", RTLD_NOW);
        if (!x11_ || !xtst_) return;
        open_ = reinterpret_cast<Display* (*)(const char*)>(dlsym(x11_, "XOpenDisplay"));
        close_ = reinterpret_cast<int (*)(Display*)>(dlsym(x11_, "XCloseDisplay"));
        flush_ = reinterpret_cast<int (*)(Display*)>(dlsym(x11_, "XFlush"));
        keycode_ = reinterpret_cast<KeyCode (*)(Display*, KeySym)>(dlsym(x11_, "XKeysymToKeycode"));
        key_ = reinterpret_cast<int (*)(Display*, unsigned, Bool, unsigned long)>(dlsym(xtst_, "XTestFakeKeyEvent"));
        button_ =
            reinterpret_cast<int (*)(Display*, unsigned, Bool, unsigned long)>(dlsym(xtst_, "XTestFakeButtonEvent"));
        motion_ = reinterpret_cast<int (*)(Display*, int, int, int, unsigned long)>(
            dlsym(xtst_, "XTestFakeMotionEvent"));
        if (open_ && close_ && flush_ && keycode_ && key_ && button_ && motion_) display_ = open_(nullptr);
    }
    ~XTest() {
        if (display_) close_(display_);
        if (xtst_) dlclose(xtst_);
        if (x11_) dlclose(x11_);
    }
    bool ok() const { return display_ != nullptr; }
    void Click(int x, int y) {
        motion_(display_, -1, x, y, 0);
        button_(display_, 1, True, 0);
        button_(display_, 1, False, 0);
        flush_(display_);
    }
    void Key(KeySym sym, bool down) {
        key_(display_, keycode_(display_, sym), down ? True : False, 0);
        flush_(display_);
    }

private:
    void* x11_ = nullptr;
    void* xtst_ = nullptr;
    Display* display_ = nullptr;
    Display* (*open_)(const char*) = nullptr;
    int (*close_)(Display*) = nullptr;
    int (*flush_)(Display*) = nullptr;
    KeyCode (*keycode_)(Display*, KeySym) = nullptr;
    int (*key_)(Display*, unsigned, Bool, unsigned long) = nullptr;
    int (*button_)(Display*, unsigned, Bool, unsigned long) = nullptr;
    int (*motion_)(Display*, int, int, int, unsigned long) = nullptr;
};

TEST(WindowTypingTest, TypedLettersReachTheWarehouseNameField) {
    if (!std::getenv("DISPLAY")) GTEST_SKIP() << "no X display: the window tests run under Xvfb";
    XTest x;
    if (!x.ok()) GTEST_SKIP() << "the X server has no test extension";
    testsupport::TempDataDir data;
    play::StartingProfile returning;
    returning.xp = 1;
    returning.tutorialComplete = true;
    ASSERT_EQ(play::WriteStartingProfile(returning), "");
    engine::Platform platform;
    play::WindowConfig config;
    config.vsync = false;
    std::string error;
    ASSERT_TRUE(play::MakeWindowPlatform(config, platform, error)) << error;
    {
        play::HeadlessSession session(1, &platform);
        play::GameRig rig;
        std::string printout;
        play::ScenarioDriver driver(session.engine(), rig, [&](const std::string& l) { printout += l + "\n"; },
                                    1.0 / 60.0);
        ASSERT_EQ(play::EnterGameWorld(driver), "") << printout;
        auto* ui = engine::FindObjectOfType<game::UIController>();
        ASSERT_TRUE(ui && ui->warehouseNameField);
        engine::InputField* field = ui->warehouseNameField.Get();
        // Where the field is in the window (from its top left).
        const engine::Rect r = engine::RectTransform::From(&field->transform())->screenRect();
        int wx = 0, wy = 0;
        SDL_GetWindowPosition(SDL_GL_GetCurrentWindow(), &wx, &wy);
        x.Click(wx + static_cast<int>(r.center().x), wy + platform.window->height() - static_cast<int>(r.center().y));
        driver.RunUntil(0.3, [] { return false; });
        ASSERT_TRUE(field->isFocused()) << "the click gives the field the keyboard";
        field->SetText("");
        // Each key held for a few frames, as fingers do: the letters that steer the
        // player (D) or work the interact button (E) type while the field has the keyboard.
        auto type = [&](KeySym k) {
            x.Key(k, true);
            driver.RunUntil(0.1, [] { return false; });
            x.Key(k, false);
            driver.RunUntil(0.05, [] { return false; });
        };
        for (KeySym k : {XK_d, XK_e, XK_p, XK_o, XK_o, XK_BackSpace, XK_t}) type(k);
        EXPECT_TRUE(field->isFocused()) << "typing keeps the keyboard on the field";
        type(XK_Return);
        EXPECT_EQ(field->text(), "DEPOT");
        EXPECT_FALSE(field->isFocused()) << "Return ends the editing";
    }
    engine::SceneManager::ClearRegisteredScenes();
}

}  // namespace
