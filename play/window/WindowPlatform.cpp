/*
 * Puts the game on a desktop window: an SDL window with an OpenGL 3.3 context, a renderer that
 * draws into it, and the input and sound that go with them. For each drawn frame the renderer
 * clears, draws every camera's world and world-space canvases, lays the HUD on top, and hands over
 * to the window, which takes a due screenshot, swaps and waits for the frame pace. The renderer
 * keeps references to the window and the input, so both must outlive it. Time is booked phase by
 * phase along the way, and the wait is taken out of the averages.
 */
#include "play/window/WindowPlatform.h"

#include <SDL.h>
#include <backends/imgui_impl_opengl3.h>
#include <imgui.h>
// Has to stand before GL/gl.h, which looks at it while it is being included.
#define GL_GLEXT_PROTOTYPES 1
#include <GL/gl.h>
#include <stb_image_write.h>

#include <algorithm>
#include <chrono>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <memory>
#include <thread>
#include <utility>
#include <vector>

#include "engine/core/Debug.h"
#include "engine/media/Camera.h"
#include "engine/media/RenderList.h"
#include "engine/media/Screen.h"
#include "engine/ui/UiDrawList.h"
#include "play/window/DesktopInput.h"
#include "play/window/GlWorld.h"
#include "play/window/HudDraw.h"
#include "play/window/SdlAudio.h"
#include "play/window/PictureAtlas.h"

namespace play {
namespace {

class SdlWindow final : public engine::IWindow {
public:
    // Undoes Open in reverse and copes with an Open that stopped half way, as each handle is null
    // until it is made. ImGui's backend frees GL objects, so it goes while the GL context still
    // exists.
    ~SdlWindow() override {
        if (imgui_) {
            ImGui_ImplOpenGL3_Shutdown();
            ImGui::DestroyContext(imgui_);
        }
        if (gl_) SDL_GL_DeleteContext(gl_);
        if (window_) SDL_DestroyWindow(window_);
        SDL_Quit();
    }

    bool Open(const WindowConfig& config, std::string& error) {
        if (SDL_Init(SDL_INIT_VIDEO) != 0) {
            error = std::string("no display for a window (") + SDL_GetError() + ")";
            return false;
        }
        // Without a display SDL falls back to drawing off screen: good for a screenshot,
        // not for a player.
        const std::string driver = SDL_GetCurrentVideoDriver() ? SDL_GetCurrentVideoDriver() : "";
        // A run that is to take a screenshot may go on off screen; any other is refused here, with
        // a reason that names the display it tried. DISPLAY wins over WAYLAND_DISPLAY, and a
        // variable set to nothing counts as unset.
        if (driver == "offscreen" && config.screenshot.empty()) {
            const char* x = std::getenv("DISPLAY");
            const char* w = std::getenv("WAYLAND_DISPLAY");
            error = (x && *x) || (w && *w)
                        ? std::string("the display ") + (x && *x ? x : w) + " could not be opened for a window"
                        : "no display for a window (DISPLAY and WAYLAND_DISPLAY are unset)";
            return false;
        }
        // SDL reads these attributes when it makes the window and the context, so they must be set
        // before both.
        SDL_GL_SetAttribute(SDL_GL_CONTEXT_MAJOR_VERSION, 3);
        SDL_GL_SetAttribute(SDL_GL_CONTEXT_MINOR_VERSION, 3);
        SDL_GL_SetAttribute(SDL_GL_CONTEXT_PROFILE_MASK, SDL_GL_CONTEXT_PROFILE_CORE);
        SDL_GL_SetAttribute(SDL_GL_DOUBLEBUFFER, 1);
        SDL_GL_SetAttribute(SDL_GL_DEPTH_SIZE, 24);
        SDL_GL_SetAttribute(SDL_GL_STENCIL_SIZE, 8);
        window_ = SDL_CreateWindow("Sortline", SDL_WINDOWPOS_CENTERED, SDL_WINDOWPOS_CENTERED, config.width,
                                   config.height, SDL_WINDOW_OPENGL | SDL_WINDOW_RESIZABLE | SDL_WINDOW_SHOWN);
        if (!window_) {
            error = std::string("the window could not be made (") + SDL_GetError() + ")";
            return false;
        }
        gl_ = SDL_GL_CreateContext(window_);
        if (!gl_) {
            error = std::string("no OpenGL 3.3 core context (") + SDL_GetError() + ")";
            return false;
        }
        SDL_GL_MakeCurrent(window_, gl_);
        // A screenshot run is never paced: it gets to its frame as fast as it can.
        paced_ = config.vsync && config.screenshot.empty();
        frameSeconds_ = config.frameSeconds;
        SDL_GL_SetSwapInterval(paced_ ? 1 : 0);
        IMGUI_CHECKVERSION();
        imgui_ = ImGui::CreateContext();
        // Keeps ImGui from writing its imgui.ini into the working directory.
        ImGui::GetIO().IniFilename = nullptr;
        fonts_ = LoadHudFonts();
        ImGui_ImplOpenGL3_Init("#version 330 core");
        const char* renderer = reinterpret_cast<const char*>(glGetString(GL_RENDERER));
        const char* version = reinterpret_cast<const char*>(glGetString(GL_VERSION));
        describe_ = std::string("window ") + std::to_string(width()) + "x" + std::to_string(height()) + " (" + driver +
                    "), OpenGL " + (version ? version : "?") + " on " + (renderer ? renderer : "?");
        // Zero or a negative number counts as 1, which draws every frame.
        drawEvery_ = std::max(1, config.drawEvery);
        frameTiming_ = config.frameTiming;
        screenshot_ = config.screenshot;
        screenshotFrame_ = config.screenshotFrame;
        // Only a screenshot asked for in the config ends the run; one from RequestScreenshot alone
        // leaves the window open.
        closeAfterShot_ = !config.screenshot.empty();
        return true;
    }

    std::string Describe() const override { return describe_; }
    // Asked of SDL afresh on each call, in pixels rather than window units, so a resize shows at
    // once and the number fits GL viewports and read-backs.
    int width() const override {
        int w = 0, h = 0;
        SDL_GL_GetDrawableSize(window_, &w, &h);
        return w;
    }
    int height() const override {
        int w = 0, h = 0;
        SDL_GL_GetDrawableSize(window_, &w, &h);
        return h;
    }
    bool closeRequested() const override { return closed_ || (input_ && input_->closeRequested()); }
    void RequestScreenshot(std::string path) override {
        screenshot_ = std::move(path);
        // Frame 0 is never ahead of the current frame, so the next drawn frame is captured. A
        // request still waiting is replaced.
        screenshotFrame_ = 0;
    }
    bool screenshotPending() const override { return !screenshot_.empty(); }
    const std::string& screenshotError() const override { return screenshotError_; }

    // Called with the frame drawn into the back buffer, before it is shown.
    void EndFrame(std::int64_t frame) {
        // The capture comes before the swap, because the back buffer's contents are undefined
        // after it. The path is cleared whether or not the file was written, so a failure is tried
        // once and left in screenshotError_.
        if (!screenshot_.empty() && frame >= screenshotFrame_) {
            Capture(screenshot_);
            screenshot_.clear();
            closed_ = closeAfterShot_;
        }
        SDL_GL_SwapWindow(window_);
        if (paced_) {
            // With 1/60 s a frame, a last swap at 100 ms makes the next due at about 116.7 ms;
            // arriving at 110 sleeps the 6.7 ms between.
            const auto next = lastSwap_ + std::chrono::duration_cast<std::chrono::steady_clock::duration>(
                                              std::chrono::duration<double>(frameSeconds_));
            const auto before = std::chrono::steady_clock::now();
            if (before < next) {
                std::this_thread::sleep_until(next);
                sleptMs_ +=
                    std::chrono::duration<double, std::milli>(std::chrono::steady_clock::now() - before).count();
            }
            // A late frame starts the schedule anew: due at 116.7 ms but here at 130, the next is
            // due at 146.7, so the game does not rush to catch up.
            lastSwap_ = std::max(next, std::chrono::steady_clock::now());
        }
    }

    // Time spent waiting for the pace since the last call.
    double TakeSleptMs() { return std::exchange(sleptMs_, 0.0); }
    const HudFonts& fonts() const { return fonts_; }
    int drawEvery() const { return drawEvery_; }
    bool frameTiming() const { return frameTiming_; }
    // Not owned. Until it is set, closeRequested goes by the window's own flag alone.
    void SetInput(DesktopInput* input) { input_ = input; }

private:
    void Capture(const std::string& path) {
        const int w = width(), h = height();
        // The cast comes first so that the product is worked out in size_t and not in int.
        std::vector<unsigned char> pixels(static_cast<size_t>(w) * h * 4);
        glPixelStorei(GL_PACK_ALIGNMENT, 1);
        glReadBuffer(GL_BACK);
        glReadPixels(0, 0, w, h, GL_RGBA, GL_UNSIGNED_BYTE, pixels.data());
        // Blending can leave any alpha in the back buffer, which would make the PNG see-through in
        // places.
        for (size_t i = 3; i < pixels.size(); i += 4) pixels[i] = 255;
        // Rows come bottom first; the PNG starts at the top. Written beside and renamed over.
        const std::string tmp = path + ".tmp";
        stbi_flip_vertically_on_write(1);
        if (!stbi_write_png(tmp.c_str(), w, h, 4, pixels.data(), w * 4)) {
            screenshotError_ = "could not write " + tmp;
            return;
        }
        std::error_code ec;
        // Renaming only a finished file means nobody finds a half-written PNG under the real name.
        // The error code form reports a failure instead of throwing.
        std::filesystem::rename(tmp, path, ec);
        screenshotError_ = ec ? "could not write " + path + ": " + ec.message() : "";
    }

    SDL_Window* window_ = nullptr;
    SDL_GLContext gl_ = nullptr;
    ImGuiContext* imgui_ = nullptr;
    HudFonts fonts_;
    std::string describe_;
    std::string screenshot_;
    long screenshotFrame_ = 0;
    std::string screenshotError_;
    bool closed_ = false;
    bool closeAfterShot_ = false;
    bool paced_ = false;
    int drawEvery_ = 1;
    bool frameTiming_ = false;
    double frameSeconds_ = 1.0 / 60.0;
    double sleptMs_ = 0.0;
    std::chrono::steady_clock::time_point lastSwap_ = std::chrono::steady_clock::now();
    DesktopInput* input_ = nullptr;
};

// Where a drawn frame's time goes, summed over the frames drawn: our code (the game's
// step, the scene walk and culling, the HUD's lists, the GL calls we make) against the
// driver's (glFinish after the submits: the rasteriser's work; the swap).
struct FrameTimes {
    // The order carries meaning: kNames follows it, and Print sorts phases into groups by
    // comparing with Clear and Finish.
    enum Phase { Step, RenderList, UiList, HudLayout, Clear, WorldSubmit, HudSubmit, Finish, Swap, kPhases };
    static constexpr const char* kNames[kPhases] = {
        "ours: game step",          "ours: render list (scene walk, culling)", "ours: UI draw list",
        "ours: HUD layout (ImGui)", "GL calls: clears, ImGui frame",          "GL calls: world submit",
        "GL calls: HUD submit",     "driver: glFinish after the calls",       "driver: swap"};
    double ms[kPhases] = {};
    long frames = 0;

    using Clock = std::chrono::steady_clock;
    Clock::time_point mark = Clock::now();
    // Books the time since the last mark to `phase`.
    void Book(Phase phase) {
        // One reading of the clock ends this phase and starts the next, so no time falls between
        // two phases.
        const Clock::time_point now = Clock::now();
        ms[phase] += std::chrono::duration<double, std::milli>(now - mark).count();
        mark = now;
    }
    void Print() const {
        if (frames <= 0) return;
        const auto n = static_cast<double>(frames);
        double ours = 0, calls = 0, driver = 0;
        // The conditional picks which sum to add to: HudLayout lies before Clear and goes to ours,
        // WorldSubmit to calls, Swap to driver.
        for (int i = 0; i < kPhases; ++i) (i >= Finish ? driver : i >= Clear ? calls : ours) += ms[i];
        std::printf("frame timing: %ld drawn frames, ms a frame on average\n", frames);
        for (int i = 0; i < kPhases; ++i) std::printf("  %-42s %8.3f\n", kNames[i], ms[i] / n);
        std::printf("  %-42s %8.3f\n  %-42s %8.3f\n  %-42s %8.3f\n", "ours in all", ours / n,
                    "in our GL calls (queued by the driver)", calls / n, "driver after the calls", driver / n);
    }
};

class WindowRenderer final : public engine::IRenderBackend {
public:
    WindowRenderer(SdlWindow& window, DesktopInput& input) : window_(window), input_(input) {}
    // Asks the window for its flags and size, so the window must still be there.
    ~WindowRenderer() override {
        if (window_.frameTiming()) times_.Print();
        if (measured_ > 0)
            std::printf(
                "window: %ld frames drawn at %dx%d, %.2f ms a frame on average (game step, drawing and showing)\n",
                frames_, window_.width(), window_.height(), totalMs_ / static_cast<double>(measured_));
    }

    void Render(const engine::RenderFrame& frame) override {
        const int w = window_.width(), h = window_.height();
        // Done before the skip below, so the game learns of a resize even on frames that are not
        // drawn. An empty size is not passed on.
        if (w > 0 && h > 0 && (w != engine::Screen::width() || h != engine::Screen::height()))
            engine::Screen::SetResolution(w, h);
        input_.SetScreenHeight(h);
        // With drawEvery 3, frames 0, 3 and 6 are drawn. A skipped frame never reaches EndFrame,
        // so it neither swaps nor waits, and its game step counts towards the next drawn one. A
        // waiting screenshot has every frame drawn until it is taken.
        if (window_.drawEvery() > 1 && frame.frame % window_.drawEvery() != 0 && !window_.screenshotPending()) return;
        const bool timing = window_.frameTiming();
        times_.Book(FrameTimes::Step);  // from the last frame shown: the game's step
        if (times_.frames == 0) times_.ms[FrameTimes::Step] = 0;  // not the start-up before it
        // glClear obeys the scissor box, so a box left on would keep parts of the last frame.
        glDisable(GL_SCISSOR_TEST);
        glViewport(0, 0, w, h);
        glClearColor(0.08f, 0.08f, 0.09f, 1.0f);
        glClear(GL_COLOR_BUFFER_BIT | GL_DEPTH_BUFFER_BIT);
        ImGuiIO& io = ImGui::GetIO();
        io.DisplaySize = ImVec2(static_cast<float>(w), static_cast<float>(h));
        // A fixed step, as ImGui asserts that the time between frames is above zero.
        io.DeltaTime = 1.0f / 60.0f;
        ImGui_ImplOpenGL3_NewFrame();
        ImGui::NewFrame();
        times_.Book(FrameTimes::Clear);
        engine::BuildUiDrawList(ui_);  // the list is kept: its items and strings are reused
        const engine::UiDrawList& ui = ui_;
        times_.Book(FrameTimes::UiList);
        lastItems_.clear();
        for (engine::Camera* cam : frame.cameras) {
            const engine::Rect r = cam->pixelRect();
            // The rectangle goes to GL as it is, since both count y from the bottom.
            const GLint x = static_cast<GLint>(r.x), y = static_cast<GLint>(r.y);
            const GLsizei cw = static_cast<GLsizei>(r.width), ch = static_cast<GLsizei>(r.height);
            if (cw <= 0 || ch <= 0) continue;
            glViewport(x, y, cw, ch);
            // The viewport alone does not limit glClear; without the scissor each camera would
            // wipe what earlier ones drew elsewhere in the window.
            glEnable(GL_SCISSOR_TEST);
            glScissor(x, y, cw, ch);
            const engine::Color bg = cam->backgroundColor();
            glClearColor(bg.r, bg.g, bg.b, 1.0f);
            glClear(GL_COLOR_BUFFER_BIT | GL_DEPTH_BUFFER_BIT | GL_STENCIL_BUFFER_BIT);
            times_.Book(FrameTimes::Clear);
            engine::BuildRenderList(*cam, lastItems_);  // the list is kept: its records are reused
            times_.Book(FrameTimes::RenderList);
            world_.Draw(lastItems_, cam->worldToCameraMatrix(), cam->projectionMatrix(), &pictures_);
            times_.Book(FrameTimes::WorldSubmit);
            DrawWorldCanvases(ui, *cam);
            glDisable(GL_SCISSOR_TEST);
        }
        // The last camera left its own viewport behind, and the overlay covers the whole window.
        glViewport(0, 0, w, h);
        DrawOverlay(ui, h);
        // Only when timing, since glFinish holds the CPU until the GPU is done. Without it that
        // work would be booked to the swap.
        if (timing) {
            // What the driver still has to do of this frame's calls.
            glFinish();
            times_.Book(FrameTimes::Finish);
        }
        window_.EndFrame(frame.frame);
        // From one shown frame to the next: the game's step and the drawing, not the wait.
        const auto now = std::chrono::steady_clock::now();
        const double slept = window_.TakeSleptMs();
        times_.Book(FrameTimes::Swap);
        // EndFrame slept inside this phase: 12 ms booked with 10 ms slept leaves 2 ms for the
        // swap.
        times_.ms[FrameTimes::Swap] -= slept;
        ++times_.frames;
        // The first frame has no earlier end to measure from, so ten drawn frames give nine
        // intervals.
        if (frames_++ > 0) {
            totalMs_ += std::chrono::duration<double, std::milli>(now - lastEnd_).count() - slept;
            ++measured_;
        }
        lastEnd_ = now;
    }

private:
    // The world-space canvases seen by a camera, behind whatever is nearer: each item laid
    // flat at about the pixel size it shows at, then carried onto its place.
    void DrawWorldCanvases(const engine::UiDrawList& ui, const engine::Camera& cam) {
        if (!scratch_) scratch_ = std::make_unique<ImDrawList>(ImGui::GetDrawListSharedData());
        const engine::Matrix4x4 vp = cam.projectionMatrix() * cam.worldToCameraMatrix();
        const ImTextureID fontTexture = ImGui::GetIO().Fonts->TexID;
        // Items before screenItems belong to the overlay, the rest to the world.
        for (size_t i = static_cast<size_t>(ui.screenItems); i < ui.items.size(); ++i) {
            const engine::UiDrawItem& item = ui.items[i];
            engine::Vector3 s[4];
            bool inFront = true;
            for (int k = 0; k < 4 && inFront; ++k) {
                s[k] = cam.WorldToScreenPoint(item.corners[k]);
                // One corner at or behind the near plane drops the whole item, as such a point has
                // no usable place on screen. The loop then stops, leaving the later corners unset.
                inFront = s[k].z > cam.nearClipPlane();
            }
            if (!inFront) continue;
            // Wholly off one side of the view: nothing to lay out.
            const engine::Rect view = cam.pixelRect();
            auto allOff = [&s](auto outside) { return outside(s[0]) && outside(s[1]) && outside(s[2]) && outside(s[3]); };
            // All four corners must lie beyond the same edge. An item larger than the view has
            // corners past different edges and is kept.
            if (allOff([&](const engine::Vector3& p) { return p.x < view.xMin(); }) ||
                allOff([&](const engine::Vector3& p) { return p.x > view.xMax(); }) ||
                allOff([&](const engine::Vector3& p) { return p.y < view.yMin(); }) ||
                allOff([&](const engine::Vector3& p) { return p.y > view.yMax(); }))
                continue;
            auto span = [](const engine::Vector3& a, const engine::Vector3& b) {
                return std::hypot(a.x - b.x, a.y - b.y);
            };
            const float worldH = (item.corners[1] - item.corners[0]).magnitude();
            // Corners 0 to 1 run along the height and 0 to 3 along the width. Of two opposite
            // edges the longer, nearer one sets the size, so it is not laid out too coarsely.
            const float pxH = std::max(span(s[0], s[1]), span(s[3], s[2]));
            const float pxW = std::max(span(s[0], s[3]), span(s[1], s[2]));
            if (worldH <= 0 || pxH < 1 || pxW < 1) continue;
            // Very near items are laid out coarser: the glyphs' sizes top out anyway.
            const float shrink = std::min(1.0f, 2048.0f / std::max(pxW, pxH));
            // An item 4096 by 1024 pixels shrinks by 0.5 to 2048 by 512, keeping its proportions.
            const float w = pxW * shrink, h = pxH * shrink;
            scratch_->_ResetForNewFrame();
            scratch_->PushClipRect(ImVec2(0, 0), ImVec2(w, h), false);
            scratch_->PushTextureID(fontTexture);
            // h / worldH is pixels per world unit: 200 pixels for a height of 0.5 gives 400. The
            // check on worldH above keeps this from dividing by zero.
            DrawFlatItem(item, w, h, h / worldH, *scratch_, window_.fonts(), &pictures_);
            times_.Book(FrameTimes::HudLayout);
            // The layout was handed the atlas, so the upload waits until it is done and comes
            // before the draw that uses the texture.
            pictures_.Upload();
            world_.DrawDecal(*scratch_, w, h, item.corners, vp);
            times_.Book(FrameTimes::HudSubmit);
        }
        // Books the time spent on items skipped since the last draw.
        times_.Book(FrameTimes::HudLayout);
    }

    void DrawOverlay(const engine::UiDrawList& ui, int h) {
        const float fh = static_cast<float>(h);
        auto flip = [fh](const engine::Vector3& p, float& x, float& y) {
            x = p.x;
            // The engine counts y from the bottom, ImGui from the top: at a height of 1080, y 1000
            // becomes 80.
            y = fh - p.y;
            return true;
        };
        DrawUiItems(ui, 0, ui.screenItems, *ImGui::GetForegroundDrawList(), window_.fonts(), flip, fh, &pictures_);
        // Closes the ImGui frame that Render began; the draw data exists only after this.
        ImGui::Render();
        times_.Book(FrameTimes::HudLayout);
        pictures_.Upload();
        ImGui_ImplOpenGL3_RenderDrawData(ImGui::GetDrawData());
        times_.Book(FrameTimes::HudSubmit);
    }

    SdlWindow& window_;
    DesktopInput& input_;
    GlWorld world_;
    PictureAtlas pictures_;
    std::unique_ptr<ImDrawList> scratch_;  // a world canvas item laid flat
    std::vector<engine::RenderItem> lastItems_;  // what the camera drawn last saw
    engine::UiDrawList ui_;                      // the HUD's list, rebuilt in place each frame
    FrameTimes times_;
    long frames_ = 0;
    long measured_ = 0;
    double totalMs_ = 0.0;
    // Unset until the first frame ends, and not read before then.
    std::chrono::steady_clock::time_point lastEnd_;
};

}  // namespace

// On failure it returns false with the reason in error and leaves out as it was; the half-opened
// window cleans up after itself.
bool MakeWindowPlatform(const WindowConfig& config, engine::Platform& out, std::string& error) {
    auto window = std::make_unique<SdlWindow>();
    if (!window->Open(config, error)) return false;
    auto input = std::make_unique<DesktopInput>(window->height());
    window->SetInput(input.get());
    // The renderer keeps plain references. Moving the unique_ptrs below does not move the objects,
    // so the references stay good.
    out.renderer = std::make_unique<WindowRenderer>(*window, *input);
    out.input = std::move(input);
    out.window = std::move(window);
    std::string sound;
    // Null when no device opens. That does not fail the platform: the reason is logged and the
    // game runs without sound.
    out.audio = OpenSdlAudio(sound);
    engine::Debug::Log("sound: " + sound);
    return true;
}

}  // namespace play
