// A window (or an offscreen surface) with a current GL context: desktop GL 3.3 core, or GLES 3.0
// when asked. The host owns the event loop; this only creates, sizes and presents the surface.
#pragma once

#include <memory>
#include <stdexcept>
#include <string>

namespace ws {

struct GlSurfaceDef {
    std::string title = "Wildscope";
    int width = 1280, height = 720;  // window size in screen coordinates
    bool gles = false;               // GLES 3.0 instead of GL 3.3 core
    bool offscreen = false;          // SDL's offscreen video driver (EGL, no display needed)
    bool vsync = true;
    bool resizable = true;
    bool highDpi = true;
};

// Thrown when no window or context can be made; the message says what SDL reported.
class GlSurfaceError : public std::runtime_error {
  public:
    using std::runtime_error::runtime_error;
};

class GlSurface {
  public:
    virtual ~GlSurface() = default;
    virtual bool gles() const = 0;
    // Window size in screen coordinates, and the drawable size in pixels (larger on high-DPI).
    virtual void size(int& width, int& height) const = 0;
    virtual void drawableSize(int& width, int& height) const = 0;
    virtual void setSize(int width, int height) = 0;
    virtual void makeCurrent() = 0;
    virtual void swap() = 0;
    // The SDL_Window*, for the host's event handling; kept opaque so SDL stays in this file pair.
    virtual void* nativeWindow() const = 0;
};

// Creates the surface and makes its context current; throws GlSurfaceError on failure.
std::unique_ptr<GlSurface> createGlSurface(const GlSurfaceDef& def);

}  // namespace ws
