// What the player sees: a window, or an offscreen surface when a picture is wanted from a
// headless run. Translates the window's events into Input and draws each frame.
#pragma once

#include <memory>
#include <string>

namespace ws {

class Engine;
class GlSurface;
class RenderDevice;
struct HostOptions;
struct DrawList2D;

class Screen {
  public:
    // A window (headless false) or an offscreen surface (headless true); throws when neither can be
    // made. `headless` without a picture never makes a Screen: the host draws nothing then.
    Screen(Engine& engine, const HostOptions& o, bool offscreen);
    ~Screen();

    // Handles window events; false once the window was closed.
    bool pumpEvents();
    // Draws the running scene and its widgets (the engine's render step).
    void render();
    // Shows the drawn frame.
    void present();
    // Writes the last drawn frame as a PNG; throws std::runtime_error naming the file.
    void screenshot(const std::string& path);
    void size(int& width, int& height) const;
    void toggleFullscreen();

  private:
    Engine& engine_;
    std::unique_ptr<GlSurface> surface_;
    std::shared_ptr<RenderDevice> device_;  // also the engine's RenderDevice service
    std::unique_ptr<DrawList2D> overlay_;
    bool offscreen_;
    bool fullscreen_ = false;
};

}  // namespace ws
