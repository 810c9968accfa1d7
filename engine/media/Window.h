#pragma once
// Where frames are shown and where the player's input comes from. Headless runs use the
// null window and the null input source; a window front-end supplies real ones. Game code
// never sees either: the window shows what the render backend draws, the input source
// feeds the engine's Input like any other source.
#include <memory>
#include <string>

#include "engine/media/RenderSystem.h"

namespace engine {

class AudioOutput;

class IWindow {
public:
    virtual ~IWindow() = default;
    // Said in the run's first lines: "headless" or what the window runs on.
    virtual std::string Describe() const = 0;
    // The drawable size in pixels; 0 for no window (the screen keeps its size).
    virtual int width() const = 0;
    virtual int height() const = 0;
    // The player closed the window (or the run asked for one screenshot and has it).
    virtual bool closeRequested() const = 0;
    // Writes a PNG of the next frame shown (the window stays open); the result is in
    // screenshotError() afterwards.
    virtual void RequestScreenshot(std::string path) = 0;
    virtual bool screenshotPending() const = 0;
    // Empty after a written screenshot, else why it failed.
    virtual const std::string& screenshotError() const = 0;
};

class IInputSource {
public:
    virtual ~IInputSource() = default;
    // Feeds what happened since the last call into Input; applied at the next frame start.
    virtual void Poll() = 0;
    // Off while something else (a scenario) plays: the source then only watches for the
    // window being closed.
    virtual void SetPlayerControl(bool on) = 0;
};

class NullWindow final : public IWindow {
public:
    std::string Describe() const override { return "headless"; }
    int width() const override { return 0; }
    int height() const override { return 0; }
    bool closeRequested() const override { return false; }
    void RequestScreenshot(std::string) override { error_ = "there is no window to take a screenshot of"; }
    bool screenshotPending() const override { return false; }
    const std::string& screenshotError() const override { return error_; }

private:
    std::string error_;
};

class NullInputSource final : public IInputSource {
public:
    void Poll() override {}
    void SetPlayerControl(bool) override {}
};

// A window, its renderer and its input source, made together.
struct Platform {
    std::unique_ptr<IWindow> window = std::make_unique<NullWindow>();
    std::unique_ptr<IRenderBackend> renderer = std::make_unique<NullRenderBackend>();
    std::unique_ptr<IInputSource> input = std::make_unique<NullInputSource>();
    // A sound device, shared by every session shown on the platform; null keeps the
    // engine's silent output. Last, so it closes before the window.
    std::shared_ptr<AudioOutput> audio;
};

}  // namespace engine
