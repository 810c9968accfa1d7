#include "play/window/WindowPlatform.h"

#include <SDL.h>
#include <backends/imgui_impl_opengl3.h>
#include <imgui.h>
#define GL_GLEXT_PROTOTYPES 1
#include <GL/gl.h>
#include <stb_image_write.h>

#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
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

namespace play {
namespace {

class SdlWindow final : public engine::IWindow {
public:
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
        if (driver == "offscreen" && config.screenshot.empty()) {
            const char* x = std::getenv("DISPLAY");
            const char* w = std::getenv("WAYLAND_DISPLAY");
            error = (x && *x) || (w && *w)
                        ? std::string("the display ") + (x && *x ? x : w) + " could not be opened for a window"
                        : "no display for a window (DISPLAY and WAYLAND_DISPLAY are unset)";
            return false;
        }
        SDL_GL_SetAttribute(SDL_GL_CONTEXT_MAJOR_VERSION, 3);
        SDL_GL_SetAttribute(SDL_GL_CONTEXT_MINOR_VERSION, 3);
        SDL_GL_SetAttribute(SDL_GL_CONTEXT_PROFILE_MASK, SDL_GL_CONTEXT_PROFILE_CORE);
        SDL_GL_SetAttribute(SDL_GL_DOUBLEBUFFER, 1);
        SDL_GL_SetAttribute(SDL_GL_DEPTH_SIZE, 24);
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
        paced_ = config.vsync && config.screenshot.empty();
        frameSeconds_ = config.frameSeconds;
        SDL_GL_SetSwapInterval(paced_ ? 1 : 0);
        IMGUI_CHECKVERSION();
        imgui_ = ImGui::CreateContext();
        ImGui::GetIO().IniFilename = nullptr;
        fonts_ = LoadHudFonts();
        ImGui_ImplOpenGL3_Init("#version 330 core");
        const char* renderer = reinterpret_cast<const char*>(glGetString(GL_RENDERER));
        const char* version = reinterpret_cast<const char*>(glGetString(GL_VERSION));
        describe_ = std::string("window ") + std::to_string(width()) + "x" + std::to_string(height()) + " (" + driver +
                    "), OpenGL " + (version ? version : "?") + " on " + (renderer ? renderer : "?");
        screenshot_ = config.screenshot;
        screenshotFrame_ = config.screenshotFrame;
        closeAfterShot_ = !config.screenshot.empty();
        return true;
    }

    std::string Describe() const override { return describe_; }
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
        screenshotFrame_ = 0;
    }
    bool screenshotPending() const override { return !screenshot_.empty(); }
    const std::string& screenshotError() const override { return screenshotError_; }

    // Called with the frame drawn into the back buffer, before it is shown.
    void EndFrame(std::int64_t frame) {
        if (!screenshot_.empty() && frame >= screenshotFrame_) {
            Capture(screenshot_);
            screenshot_.clear();
            closed_ = closeAfterShot_;
        }
        SDL_GL_SwapWindow(window_);
        if (paced_) {
            const auto next = lastSwap_ + std::chrono::duration_cast<std::chrono::steady_clock::duration>(
                                              std::chrono::duration<double>(frameSeconds_));
            const auto before = std::chrono::steady_clock::now();
            if (before < next) {
                std::this_thread::sleep_until(next);
                sleptMs_ +=
                    std::chrono::duration<double, std::milli>(std::chrono::steady_clock::now() - before).count();
            }
            lastSwap_ = std::max(next, std::chrono::steady_clock::now());
        }
    }

    // Time spent waiting for the pace since the last call.
    double TakeSleptMs() { return std::exchange(sleptMs_, 0.0); }
    const HudFonts& fonts() const { return fonts_; }
    void SetInput(DesktopInput* input) { input_ = input; }

private:
    void Capture(const std::string& path) {
        const int w = width(), h = height();
        std::vector<unsigned char> pixels(static_cast<size_t>(w) * h * 4);
        glPixelStorei(GL_PACK_ALIGNMENT, 1);
        glReadBuffer(GL_BACK);
        glReadPixels(0, 0, w, h, GL_RGBA, GL_UNSIGNED_BYTE, pixels.data());
        for (size_t i = 3; i < pixels.size(); i += 4) pixels[i] = 255;
        // Rows come bottom first; the PNG starts at the top. Written beside and renamed over.
        const std::string tmp = path + ".tmp";
        stbi_flip_vertically_on_write(1);
        if (!stbi_write_png(tmp.c_str(), w, h, 4, pixels.data(), w * 4)) {
            screenshotError_ = "could not write " + tmp;
            return;
        }
        std::error_code ec;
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
    double frameSeconds_ = 1.0 / 60.0;
    double sleptMs_ = 0.0;
    std::chrono::steady_clock::time_point lastSwap_ = std::chrono::steady_clock::now();
    DesktopInput* input_ = nullptr;
};

class WindowRenderer final : public engine::IRenderBackend {
public:
    WindowRenderer(SdlWindow& window, DesktopInput& input) : window_(window), input_(input) {}
    ~WindowRenderer() override {
        if (measured_ > 0)
            std::printf(
                "window: %ld frames drawn at %dx%d, %.2f ms a frame on average (game step, drawing and showing)\n",
                frames_, window_.width(), window_.height(), totalMs_ / static_cast<double>(measured_));
    }

    void Render(const engine::RenderFrame& frame) override {
        const int w = window_.width(), h = window_.height();
        if (w > 0 && h > 0 && (w != engine::Screen::width() || h != engine::Screen::height()))
            engine::Screen::SetResolution(w, h);
        input_.SetScreenHeight(h);
        glDisable(GL_SCISSOR_TEST);
        glViewport(0, 0, w, h);
        glClearColor(0.08f, 0.08f, 0.09f, 1.0f);
        glClear(GL_COLOR_BUFFER_BIT | GL_DEPTH_BUFFER_BIT);
        lastItems_.clear();
        for (engine::Camera* cam : frame.cameras) {
            const engine::Rect r = cam->pixelRect();
            const GLint x = static_cast<GLint>(r.x), y = static_cast<GLint>(r.y);
            const GLsizei cw = static_cast<GLsizei>(r.width), ch = static_cast<GLsizei>(r.height);
            if (cw <= 0 || ch <= 0) continue;
            glViewport(x, y, cw, ch);
            glEnable(GL_SCISSOR_TEST);
            glScissor(x, y, cw, ch);
            const engine::Color bg = cam->backgroundColor();
            glClearColor(bg.r, bg.g, bg.b, 1.0f);
            glClear(GL_COLOR_BUFFER_BIT | GL_DEPTH_BUFFER_BIT);
            engine::BuildRenderList(*cam, lastItems_);  // the list is kept: its records are reused
            world_.Draw(lastItems_, cam->worldToCameraMatrix(), cam->projectionMatrix());
            glDisable(GL_SCISSOR_TEST);
        }
        glViewport(0, 0, w, h);
        DrawOverlay(frame, w, h);
        window_.EndFrame(frame.frame);
        // From one shown frame to the next: the game's step and the drawing, not the wait.
        const auto now = std::chrono::steady_clock::now();
        const double slept = window_.TakeSleptMs();
        if (frames_++ > 0) {
            totalMs_ += std::chrono::duration<double, std::milli>(now - lastEnd_).count() - slept;
            ++measured_;
        }
        lastEnd_ = now;
    }

private:
    void DrawOverlay(const engine::RenderFrame& frame, int w, int h) {
        ImGuiIO& io = ImGui::GetIO();
        io.DisplaySize = ImVec2(static_cast<float>(w), static_cast<float>(h));
        io.DeltaTime = 1.0f / 60.0f;
        ImGui_ImplOpenGL3_NewFrame();
        ImGui::NewFrame();
        const engine::UiDrawList ui = engine::BuildUiDrawList();
        const float fh = static_cast<float>(h);
        // World canvases and sprite names through the camera that draws last.
        if (!frame.cameras.empty()) {
            const engine::Camera& cam = *frame.cameras.back();
            auto project = [&cam, fh](const engine::Vector3& p, float& x, float& y) {
                const engine::Vector3 s = cam.WorldToScreenPoint(p);
                x = s.x;
                y = fh - s.y;
                return s.z > cam.nearClipPlane();
            };
            DrawUiItems(ui, ui.screenItems, static_cast<int>(ui.items.size()), *ImGui::GetBackgroundDrawList(),
                        window_.fonts(), project, fh);
            for (const engine::RenderItem& item : lastItems_) {
                if (item.kind != engine::RenderItem::Kind::Sprite || item.sprite.empty()) continue;
                float x = 0, y = 0;
                if (!project(item.model.GetPosition(), x, y)) continue;
                ImGui::GetBackgroundDrawList()->AddText(window_.fonts().regular, 16.0f, ImVec2(x, y),
                                                        IM_COL32(20, 20, 20, 255), item.sprite.c_str());
            }
        }
        auto flip = [fh](const engine::Vector3& p, float& x, float& y) {
            x = p.x;
            y = fh - p.y;
            return true;
        };
        DrawUiItems(ui, 0, ui.screenItems, *ImGui::GetForegroundDrawList(), window_.fonts(), flip, fh);
        ImGui::Render();
        ImGui_ImplOpenGL3_RenderDrawData(ImGui::GetDrawData());
    }

    SdlWindow& window_;
    DesktopInput& input_;
    GlWorld world_;
    std::vector<engine::RenderItem> lastItems_;  // what the camera drawn last saw
    long frames_ = 0;
    long measured_ = 0;
    double totalMs_ = 0.0;
    std::chrono::steady_clock::time_point lastEnd_;
};

}  // namespace

bool MakeWindowPlatform(const WindowConfig& config, engine::Platform& out, std::string& error) {
    auto window = std::make_unique<SdlWindow>();
    if (!window->Open(config, error)) return false;
    auto input = std::make_unique<DesktopInput>(window->height());
    window->SetInput(input.get());
    out.renderer = std::make_unique<WindowRenderer>(*window, *input);
    out.input = std::move(input);
    out.window = std::move(window);
    std::string sound;
    out.audio = OpenSdlAudio(sound);
    engine::Debug::Log("sound: " + sound);
    return true;
}

}  // namespace play
