// Pointers, touches, keys and the virtual controls the game reads.
//
// The host feeds raw events (pointer(), key()) whenever it receives them; they queue up and are
// applied at the start of the next frame by beginFrame(), so a whole frame sees one consistent
// state. The mouse is finger 0 on desktop.
//
// Presses latch: a key or button that went down during a frame reads as held for that frame even
// when it came up again before the frame began (a tap quicker than a frame), so every reader, the
// held ones too, sees it once.
//
// Virtual controls are named: buttons ("Fire", "Reload", ...) and axes ("Horizontal",
// "Vertical", "Mouse X", "Mouse Y"). On-screen widgets press and release them (HoldButton,
// Joystick in ui/), desktop keys drive them through kKeyMap, and the look drag drives "Mouse X" and
// "Mouse Y".
#pragma once

#include <functional>
#include <span>
#include <string>
#include <string_view>
#include <unordered_map>
#include <unordered_set>
#include <vector>

#include "platform/core/math.h"

namespace ws {

class Engine;

// The keys the game knows; the host translates its own key codes into these.
enum class Key {
    Unknown,
    A,
    B,
    C,
    D,
    E,
    F,
    G,
    H,
    I,
    J,
    K,
    L,
    M,
    N,
    O,
    P,
    Q,
    R,
    S,
    T,
    U,
    V,
    W,
    X,
    Y,
    Z,
    Num0,
    Num1,
    Num2,
    Num3,
    Num4,
    Num5,
    Num6,
    Num7,
    Num8,
    Num9,
    Space,
    Enter,
    Escape,
    Tab,
    Backspace,
    LeftShift,
    RightShift,
    LeftCtrl,
    RightCtrl,
    LeftAlt,
    RightAlt,
    Up,
    Down,
    Left,
    Right,
    F1,
    F2,
    F3,
    F4,
    F5,
    F6,
    F7,
    F8,
    F9,
    F10,
    F11,
    F12,
    Count
};

enum class PointerPhase { Down, Move, Up, Cancel };

// One raw pointer event. Positions are window pixels from the top-left corner, y down.
struct PointerEvent {
    int finger = 0;
    PointerPhase phase = PointerPhase::Down;
    vec2 position{0};
};

enum class TouchPhase { Began, Moved, Stationary, Ended, Canceled };

// A finger as this frame sees it. Fingers that lifted this frame are still listed, with phase
// Ended or Canceled, until the next frame.
struct Touch {
    int finger = 0;
    vec2 position{0};       // window pixels, y down
    vec2 delta{0};          // pixels moved this frame
    vec2 startPosition{0};  // where it went down
    TouchPhase phase = TouchPhase::Began;
    bool onWidget = false;  // it went down on a widget, so it does not turn the view
};

// A desktop shortcut: a key drives a virtual button, or pushes a virtual axis by axisValue.
struct KeyBinding {
    Key key;
    const char* name;
    float axisValue = 0;  // 0: a button
};

// Every desktop shortcut of the game, in one place.
extern const std::span<const KeyBinding> kKeyMap;

class Input {
  public:
    // The look drag reports pixels × kLookUnitsPerPixel, scaled so that the same share of the screen
    // height gives the same value at every resolution: at 720 pixels high, a 10-pixel drag is 1.
    static constexpr float kLookUnitsPerPixel = 0.1f;
    static constexpr float kReferenceHeight = 720.0f;

    // [SECTION] fed by the host
    void pointer(const PointerEvent& e) { queuedPointers_.push_back(e); }
    void key(Key k, bool down) { queuedKeys_.push_back({k, down}); }
    // The window's size in pixels; the look axes scale by its height.
    void setScreenSize(int width, int height);
    int screenWidth() const { return screenWidth_; }
    int screenHeight() const { return screenHeight_; }

    // Decides, for each pointer event in order, whether it lands on a widget (the UI's event
    // system). Returning true from a Down marks the touch as onWidget.
    using PointerRouter = std::function<bool(const PointerEvent&)>;
    void setPointerRouter(PointerRouter r) { router_ = std::move(r); }

    // Start of a frame (the engine's input step): ends the previous frame (endFrame), then applies
    // the events queued since, routing each pointer event through the router as it goes.
    void beginFrame();
    // Forgets what happened during the frame: deltas, presses and releases, lifted fingers.
    // beginFrame calls it, so values stay readable between frames (tests, the automation driver).
    void endFrame();

    // [SECTION] read by the game
    const std::vector<Touch>& touches() const { return touches_; }
    const Touch* touch(int finger) const;

    bool keyHeld(Key k) const { return held_[index(k)] || pressed_[index(k)]; }
    bool keyPressed(Key k) const { return pressed_[index(k)]; }    // went down this frame
    bool keyReleased(Key k) const { return released_[index(k)]; }  // went up this frame

    // A virtual button is held while any key bound to it or any on-screen control holding it is,
    // and in the frame it went down.
    bool getButton(std::string_view name) const;
    bool getButtonDown(std::string_view name) const;  // became held this frame (taps included)
    bool getButtonUp(std::string_view name) const;    // stopped being held this frame

    // "Mouse X" / "Mouse Y": the look drag this frame in look units (see kLookUnitsPerPixel),
    // positive to the right and up. Other axes: on-screen controls plus bound keys, -1..1.
    float getAxis(std::string_view name) const;

    // [SECTION] fed by on-screen controls
    // Holders are counted, so two controls (or two fingers) can hold the same button.
    void pressVirtualButton(std::string_view name);
    void releaseVirtualButton(std::string_view name);
    void setVirtualAxis(std::string_view name, float value);

  private:
    static size_t index(Key k) { return static_cast<size_t>(k); }
    void applyPointer(const PointerEvent& e);
    void applyKey(Key k, bool down);
    // Records a press or release of `name` when its held state differs from wasHeld.
    void noteButton(const std::string& name, bool wasHeld);
    bool heldNow(std::string_view name) const;  // held at this moment, presses of the frame aside

    struct QueuedKey {
        Key key;
        bool down;
    };
    std::vector<PointerEvent> queuedPointers_;
    std::vector<QueuedKey> queuedKeys_;
    PointerRouter router_;
    int screenWidth_ = 1280, screenHeight_ = 720;

    std::vector<Touch> touches_;
    bool held_[static_cast<size_t>(Key::Count)] = {};
    bool pressed_[static_cast<size_t>(Key::Count)] = {};
    bool released_[static_cast<size_t>(Key::Count)] = {};

    std::unordered_map<std::string, int> virtualHolders_;
    std::unordered_map<std::string, float> virtualAxes_;
    std::unordered_set<std::string> buttonsDown_, buttonsUp_;  // this frame
};

// The running engine's Input service; throws std::logic_error when installInput has not run.
Input& gameInput();

}  // namespace ws
