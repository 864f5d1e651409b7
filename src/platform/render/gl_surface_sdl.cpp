/*
 * Opens an SDL window with an OpenGL or OpenGL ES context and hands it out as a GlSurface. The
 * constructor does the whole setup in order: SDL video, context attributes, window, context, then
 * making that context current. The window, the context and the video flag record how far it got,
 * so release can undo just that much, whether a failed setup or the destructor calls it.
 */
#include <SDL.h>
#include "platform/render/gl_api.h"

#include "platform/render/gl_surface.h"

namespace ws {
namespace {

class SdlGlSurface final : public GlSurface {
  public:
    explicit SdlGlSurface(const GlSurfaceDef& def) : gles_(def.gles) {
        // SDL reads this hint while the video subsystem starts, so setting it after the next call
        // would have no effect.
        if (def.offscreen) SDL_SetHint(SDL_HINT_VIDEODRIVER, "offscreen");
        if (SDL_InitSubSystem(SDL_INIT_VIDEO) != 0)
            throw GlSurfaceError(std::string("cannot start SDL video: ") + SDL_GetError());
        videoStarted_ = true;
        // SDL keeps GL attributes between windows, so values left by an earlier surface are
        // dropped first. The new ones must be in place before SDL_CreateWindow, which already
        // picks a pixel format from them.
        SDL_GL_ResetAttributes();
        SDL_GL_SetAttribute(SDL_GL_CONTEXT_PROFILE_MASK,
                            def.gles ? SDL_GL_CONTEXT_PROFILE_ES : SDL_GL_CONTEXT_PROFILE_CORE);
        SDL_GL_SetAttribute(SDL_GL_CONTEXT_MAJOR_VERSION, 3);
        SDL_GL_SetAttribute(SDL_GL_CONTEXT_MINOR_VERSION, def.gles ? 0 : 3);
        SDL_GL_SetAttribute(SDL_GL_DOUBLEBUFFER, 1);
        SDL_GL_SetAttribute(SDL_GL_DEPTH_SIZE, 24);
        SDL_GL_SetAttribute(SDL_GL_RED_SIZE, 8);
        SDL_GL_SetAttribute(SDL_GL_GREEN_SIZE, 8);
        SDL_GL_SetAttribute(SDL_GL_BLUE_SIZE, 8);
        SDL_GL_SetAttribute(SDL_GL_ALPHA_SIZE, 8);
        Uint32 flags = SDL_WINDOW_OPENGL;
        if (def.resizable) flags |= SDL_WINDOW_RESIZABLE;
        if (def.highDpi) flags |= SDL_WINDOW_ALLOW_HIGHDPI;
        if (def.offscreen) flags |= SDL_WINDOW_HIDDEN;
        window_ = SDL_CreateWindow(def.title.c_str(), SDL_WINDOWPOS_CENTERED, SDL_WINDOWPOS_CENTERED,
                                   def.width, def.height, flags);
        if (!window_) fail("cannot create the window");
        context_ = SDL_GL_CreateContext(window_);
        if (!context_)
            fail(def.gles ? "cannot create a GLES 3.0 context" : "cannot create a GL 3.3 core context");
        if (SDL_GL_MakeCurrent(window_, context_) != 0) fail("cannot make the GL context current");
        // Some drivers refuse swap control offscreen; a missing vsync is not worth failing for.
        SDL_GL_SetSwapInterval(def.vsync ? 1 : 0);
    }

    ~SdlGlSurface() override { release(); }

    bool gles() const override { return gles_; }
    void size(int& w, int& h) const override { SDL_GetWindowSize(window_, &w, &h); }
    // Counts pixels, where size counts window units; with highDpi the two can differ.
    void drawableSize(int& w, int& h) const override { SDL_GL_GetDrawableSize(window_, &w, &h); }
    void setSize(int w, int h) override { SDL_SetWindowSize(window_, w, h); }
    void makeCurrent() override { SDL_GL_MakeCurrent(window_, context_); }
    void swap() override { SDL_GL_SwapWindow(window_); }
    void* nativeWindow() const override { return window_; }

  private:
    // A constructor that throws never has its destructor run, so the cleanup happens here. The SDL
    // error text is copied first because the calls in release could replace it.
    [[noreturn]] void fail(const std::string& what) {
        std::string msg = what + ": " + SDL_GetError();
        release();
        throw GlSurfaceError(msg);
    }
    void release() {
        // Undone in reverse order of creation.
        if (context_) SDL_GL_DeleteContext(context_);
        if (window_) SDL_DestroyWindow(window_);
        if (videoStarted_) SDL_QuitSubSystem(SDL_INIT_VIDEO);
        context_ = nullptr;
        window_ = nullptr;
        videoStarted_ = false;
    }

    bool gles_;
    bool videoStarted_ = false;
    SDL_Window* window_ = nullptr;
    SDL_GLContext context_ = nullptr;
};

}  // namespace

std::unique_ptr<GlSurface> createGlSurface(const GlSurfaceDef& def) {
    return std::make_unique<SdlGlSurface>(def);
}

}  // namespace ws
