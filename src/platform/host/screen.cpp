/*
 * Joins the SDL window and the GL device to the engine. The constructor builds the surface, then
 * the device, and publishes the device as an engine service; the destructor undoes this in
 * reverse. In each frame pumpEvents() turns window events into Input calls in drawable pixels,
 * render() has the scene's Renderer draw with the widgets as an overlay, and present() swaps the
 * result into view. The surface's drawable size is read afresh on each pass, so a resized window
 * needs no extra handling.
 */
#include "platform/host/screen.h"

#include <SDL.h>

#include <stdexcept>

#include "platform/core/engine.h"
#include "platform/host/app_main.h"
#include "platform/host/platform_setup.h"
#include "platform/input/input.h"
#include "platform/render/draw_list_2d.h"
#include "platform/render/gl_surface.h"
#include "platform/render/render_device.h"
#include "platform/render/renderer.h"
#include "platform/services/app_services.h"
#include "platform/ui/ui_system.h"

namespace ws {

namespace {

// The three ranges are mapped by offset, so Key must keep A to Z, Num0 to Num9 and F1 to F12
// contiguous and in this order: SDLK_c is 2 past SDLK_a and becomes Key::A + 2. Keys without a
// match become Key::Unknown, which pumpEvents() still passes to Input.
Key translateKey(SDL_Keycode k) {
    if (k >= SDLK_a && k <= SDLK_z) return static_cast<Key>(static_cast<int>(Key::A) + (k - SDLK_a));
    if (k >= SDLK_0 && k <= SDLK_9) return static_cast<Key>(static_cast<int>(Key::Num0) + (k - SDLK_0));
    if (k >= SDLK_F1 && k <= SDLK_F12) return static_cast<Key>(static_cast<int>(Key::F1) + (k - SDLK_F1));
    switch (k) {
        case SDLK_SPACE:
            return Key::Space;
        case SDLK_RETURN:
            return Key::Enter;
        case SDLK_ESCAPE:
            return Key::Escape;
        case SDLK_TAB:
            return Key::Tab;
        case SDLK_BACKSPACE:
            return Key::Backspace;
        case SDLK_LSHIFT:
            return Key::LeftShift;
        case SDLK_RSHIFT:
            return Key::RightShift;
        case SDLK_LCTRL:
            return Key::LeftCtrl;
        case SDLK_RCTRL:
            return Key::RightCtrl;
        case SDLK_LALT:
            return Key::LeftAlt;
        case SDLK_RALT:
            return Key::RightAlt;
        case SDLK_UP:
            return Key::Up;
        case SDLK_DOWN:
            return Key::Down;
        case SDLK_LEFT:
            return Key::Left;
        case SDLK_RIGHT:
            return Key::Right;
        default:
            return Key::Unknown;
    }
}

}  // namespace

Screen::Screen(Engine& engine, const HostOptions& o, bool offscreen)
    : engine_(engine), overlay_(std::make_unique<DrawList2D>()), offscreen_(offscreen) {
    GlSurfaceDef def;
    def.width = o.width;
    def.height = o.height;
    def.gles = o.gles;
    def.offscreen = offscreen;
    // Offscreen there is no display refresh to wait for.
    def.vsync = !offscreen;
#ifdef __EMSCRIPTEN__
    // A phone has two or three device pixels to the page's pixel. Filling all of them would cost
    // four to nine times the drawing for little gain through a scope: the page draws at its own.
    def.highDpi = false;
#endif
    surface_ = createGlSurface(def);
    // The window's device is the process's only one.
    device_ = createGlRenderDevice(surface_->gles(), true);
    engine_.setService<RenderDevice>(device_);
    // A level named on the command line stands; otherwise the device picks the starting level.
    if (App* a = engine_.service<App>(); a && o.quality.empty())
        a->quality.chooseForDevice(device_->software());
    // fullscreen_ starts false, so one toggle here switches it on.
    if (o.fullscreen && !offscreen) toggleFullscreen();
}

// The engine's service shares ownership of the device, so it is cleared first; otherwise resetting
// device_ would leave the device alive after its surface is gone.
Screen::~Screen() {
    // The device's GL objects go before the context that owns them.
    engine_.setService<RenderDevice>(nullptr);
    device_.reset();
    surface_.reset();
}

void Screen::size(int& w, int& h) const {
    surface_->drawableSize(w, h);
}

void Screen::toggleFullscreen() {
    // Returns before the flag flips, so fullscreen_ stays false for an offscreen surface.
    if (offscreen_) return;
    fullscreen_ = !fullscreen_;
    SDL_SetWindowFullscreen(static_cast<SDL_Window*>(surface_->nativeWindow()),
                            fullscreen_ ? SDL_WINDOW_FULLSCREEN_DESKTOP : 0);
}

bool Screen::pumpEvents() {
    Input* input = engine_.service<Input>();
    int ww = 1, wh = 1, pw = 1, ph = 1;
    surface_->size(ww, wh);
    surface_->drawableSize(pw, ph);
    // Events come in window coordinates; widgets and the look drag work in drawable pixels.
    const vec2 toPixels(static_cast<float>(pw) / std::max(ww, 1), static_cast<float>(ph) / std::max(wh, 1));
    if (input) input->setScreenSize(pw, ph);
    bool open = true;
    SDL_Event ev;
    while (SDL_PollEvent(&ev)) {
        switch (ev.type) {
            case SDL_QUIT:
                // The loop goes on, so events queued behind the close are still handled before
                // false is returned.
                open = false;
                break;
            case SDL_APP_WILLENTERBACKGROUND:
            case SDL_APP_DIDENTERBACKGROUND:
            case SDL_APP_TERMINATING:
            case SDL_APP_LOWMEMORY:
                // The system may end the process after any of these without another chance to
                // save, so progress is written now.
                flushSavedProgress(engine_);
                break;
            case SDL_WINDOWEVENT:
                if (ev.window.event == SDL_WINDOWEVENT_MINIMIZED ||
                    ev.window.event == SDL_WINDOWEVENT_HIDDEN ||
                    ev.window.event == SDL_WINDOWEVENT_FOCUS_LOST)
                    flushSavedProgress(engine_);
                break;
            case SDL_MOUSEBUTTONDOWN:
            case SDL_MOUSEBUTTONUP:
                // SDL also reports touches as mouse events marked SDL_TOUCH_MOUSEID. Letting them
                // through would deliver one touch twice, as finger 0 and as its own finger below.
                if (ev.button.which == SDL_TOUCH_MOUSEID || ev.button.button != SDL_BUTTON_LEFT || !input)
                    break;
                input->pointer({0, ev.type == SDL_MOUSEBUTTONDOWN ? PointerPhase::Down : PointerPhase::Up,
                                vec2(ev.button.x, ev.button.y) * toPixels});
                break;
            case SDL_MOUSEMOTION:
                // Moves count only while the left button is held, so plain hovering sends nothing
                // to Input.
                if (ev.motion.which == SDL_TOUCH_MOUSEID || !(ev.motion.state & SDL_BUTTON_LMASK) || !input)
                    break;
                input->pointer({0, PointerPhase::Move, vec2(ev.motion.x, ev.motion.y) * toPixels});
                break;
            case SDL_FINGERDOWN:
            case SDL_FINGERMOTION:
            case SDL_FINGERUP: {
                if (!input) break;
                // Finger 0 is the mouse; touch fingers follow it.
                const int finger = 1 + static_cast<int>(ev.tfinger.fingerId % 9);
                const PointerPhase phase = ev.type == SDL_FINGERDOWN ? PointerPhase::Down
                                           : ev.type == SDL_FINGERUP ? PointerPhase::Up
                                                                     : PointerPhase::Move;
                // Touch positions are fractions of the window, not window coordinates, so they
                // scale by the drawable size instead of toPixels: x 0.5 on a 1920 pixel wide
                // surface gives 960.
                input->pointer({finger, phase, vec2(ev.tfinger.x * pw, ev.tfinger.y * ph)});
                break;
            }
            case SDL_KEYDOWN:
            case SDL_KEYUP:
                // A held key reaches Input as one press and one release, and holding F11 toggles
                // fullscreen once.
                if (ev.key.repeat) break;
                if (ev.type == SDL_KEYDOWN && ev.key.keysym.sym == SDLK_F11) toggleFullscreen();
                if (input) input->key(translateKey(ev.key.keysym.sym), ev.type == SDL_KEYDOWN);
                break;
            default:
                break;
        }
    }
    return open;
}

void Screen::render() {
    if (!engine_.hasScene()) return;
    Scene& scene = engine_.scene();
    int w = 0, h = 0;
    surface_->drawableSize(w, h);
    Renderer* renderer = scene.system<Renderer>();
    if (!renderer) return;
    if (UiSystem* ui = scene.system<UiSystem>()) {
        ui->buildDrawList(*overlay_, w, h);
        // The renderer is handed a plain pointer; overlay_ stays owned here and is refilled on the
        // next frame.
        renderer->setOverlay(overlay_.get());
    } else {
        // Clears the pointer set for an earlier frame, so old widgets are not drawn over a scene
        // without a UiSystem.
        renderer->setOverlay(nullptr);
    }
    renderFrame(scene, w, h);
}

void Screen::present() {
    surface_->swap();
}

void Screen::screenshot(const std::string& path) {
    if (!engine_.hasScene() || !engine_.scene().system<Renderer>())
        throw std::runtime_error("nothing to draw");
    engine_.scene().system<Renderer>()->screenshot(path);
}

}  // namespace ws
