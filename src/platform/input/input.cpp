/*
 * Turns queued raw events into one settled picture per frame and answers the game's questions from
 * it. Lasting state (held keys, counted holders, virtual axes) is kept apart from the frame's
 * transitions (presses, releases, touch deltas), and only the transitions are wiped when a frame
 * ends. Keys and on-screen controls meet in heldNow: each change samples it before and after, and
 * noteButton records the difference. beginFrame must therefore run before the game reads input for
 * the frame.
 */
#include "platform/input/input.h"

#include <algorithm>
#include <array>
#include <stdexcept>

#include "platform/core/engine.h"

namespace ws {

namespace {
// Several rows may share a name: for a button any one key holds it, for an axis the values of the
// held keys add up.
constexpr std::array kBindings = {
    KeyBinding{Key::Space, "Fire"},       KeyBinding{Key::E, "ZoomIn"},
    KeyBinding{Key::Q, "ZoomOut"},        KeyBinding{Key::R, "Reload"},
    KeyBinding{Key::LeftShift, "Breath"}, KeyBinding{Key::RightShift, "Breath"},
    KeyBinding{Key::Escape, "Pause"},     KeyBinding{Key::F11, "Fullscreen"},
    KeyBinding{Key::W, "Vertical", 1},    KeyBinding{Key::Up, "Vertical", 1},
    KeyBinding{Key::S, "Vertical", -1},   KeyBinding{Key::Down, "Vertical", -1},
    KeyBinding{Key::D, "Horizontal", 1},  KeyBinding{Key::Right, "Horizontal", 1},
    KeyBinding{Key::A, "Horizontal", -1}, KeyBinding{Key::Left, "Horizontal", -1},
};
}  // namespace

const std::span<const KeyBinding> kKeyMap{kBindings};

void Input::setScreenSize(int width, int height) {
    // At least 1, because getAxis divides by the height.
    screenWidth_ = std::max(width, 1);
    screenHeight_ = std::max(height, 1);
}

void Input::endFrame() {
    // Lifted fingers go first: the loop below sets every remaining phase to Stationary, which
    // would keep them listed for good.
    std::erase_if(touches_, [](const Touch& t) {
        return t.phase == TouchPhase::Ended || t.phase == TouchPhase::Canceled;
    });
    for (Touch& t : touches_) {
        t.delta = vec2(0);
        t.phase = TouchPhase::Stationary;
    }
    // held_ is left alone, since a key stays down across frames until its own up event.
    std::fill(std::begin(pressed_), std::end(pressed_), false);
    std::fill(std::begin(released_), std::end(released_), false);
    buttonsDown_.clear();
    buttonsUp_.clear();
}

void Input::beginFrame() {
    endFrame();
    // A router may feed more events (a test, the driver); take this frame's batch first.
    std::vector<PointerEvent> pointers;
    // Events queued by the router during the loops land in the emptied member and wait for the
    // next frame, so the vector being walked never grows.
    pointers.swap(queuedPointers_);
    std::vector<QueuedKey> keys;
    keys.swap(queuedKeys_);
    for (const QueuedKey& k : keys) applyKey(k.key, k.down);
    for (const PointerEvent& e : pointers) applyPointer(e);
}

void Input::applyPointer(const PointerEvent& e) {
    auto it =
        std::find_if(touches_.begin(), touches_.end(), [&](const Touch& t) { return t.finger == e.finger; });
    if (e.phase == PointerPhase::Down) {
        // A finger that goes down again without having lifted (a lost event) starts afresh.
        if (it != touches_.end()) touches_.erase(it);
        Touch t;
        t.finger = e.finger;
        t.position = t.startPosition = e.position;
        t.phase = TouchPhase::Began;
        // The router runs before the touch is listed, so touch() does not find this finger yet.
        t.onWidget = router_ && router_(e);
        touches_.push_back(t);
        return;
    }
    // Moves and lifts of a finger we never saw go down (it went down before the game started, or
    // a hover of the mouse) are not touches.
    if (it == touches_.end() || it->phase == TouchPhase::Ended || it->phase == TouchPhase::Canceled) return;
    // Adds up over the frame's events: moves from x 100 to 104 to 110 leave a delta of 10.
    it->delta += e.position - it->position;
    it->position = e.position;
    if (e.phase == PointerPhase::Move) {
        // Began outlasts moves in the same frame, so readers still see the start.
        if (it->phase != TouchPhase::Began) it->phase = TouchPhase::Moved;
    } else {
        it->phase = e.phase == PointerPhase::Up ? TouchPhase::Ended : TouchPhase::Canceled;
    }
    // The answer is ignored here: onWidget stays as the Down decided, even when the finger slides
    // off the widget.
    if (router_) router_(e);
}

void Input::applyKey(Key k, bool down) {
    if (k == Key::Unknown || k == Key::Count || held_[index(k)] == down) return;  // key repeat
    // Sampled before held_ changes. With LeftShift already down, pressing RightShift finds
    // "Breath" held before and after, so no second press is recorded.
    std::vector<std::pair<std::string, bool>> buttons;
    for (const KeyBinding& b : kKeyMap)
        if (b.key == k && b.axisValue == 0) buttons.emplace_back(b.name, heldNow(b.name));
    held_[index(k)] = down;
    (down ? pressed_ : released_)[index(k)] = true;
    for (auto& [name, was] : buttons) noteButton(name, was);
}

const Touch* Input::touch(int finger) const {
    for (const Touch& t : touches_)
        if (t.finger == finger) return &t;
    return nullptr;
}

bool Input::getButton(std::string_view name) const {
    return heldNow(name) || getButtonDown(name);
}

bool Input::heldNow(std::string_view name) const {
    // A released control leaves its entry behind with a count of 0, so finding the name is not
    // enough.
    if (auto it = virtualHolders_.find(std::string(name)); it != virtualHolders_.end() && it->second > 0)
        return true;
    for (const KeyBinding& b : kKeyMap)
        if (b.axisValue == 0 && b.name == name && held_[index(b.key)]) return true;
    return false;
}

bool Input::getButtonDown(std::string_view name) const {
    return buttonsDown_.count(std::string(name)) != 0;
}

bool Input::getButtonUp(std::string_view name) const {
    return buttonsUp_.count(std::string(name)) != 0;
}

float Input::getAxis(std::string_view name) const {
    const bool lookX = name == "Mouse X";
    if (lookX || name == "Mouse Y") {
        // At 1440 pixels high this is 0.1 * 720 / 1440 = 0.05, so a 20-pixel drag gives 1. Look
        // values are not clamped.
        const float unitsPerPixel = kLookUnitsPerPixel * kReferenceHeight / static_cast<float>(screenHeight_);
        float sum = 0;
        for (const Touch& t : touches_)
            if (!t.onWidget) sum += lookX ? t.delta.x : -t.delta.y;  // window y runs down
        return sum * unitsPerPixel;
    }
    float v = 0;
    if (auto it = virtualAxes_.find(std::string(name)); it != virtualAxes_.end()) v = it->second;
    for (const KeyBinding& b : kKeyMap)
        if (b.axisValue != 0 && b.name == name && held_[index(b.key)]) v += b.axisValue;
    // W and S together cancel to 0; W and Up sum to 2 and are cut to 1.
    return std::clamp(v, -1.0f, 1.0f);
}

void Input::noteButton(const std::string& name, bool wasHeld) {
    const bool now = heldNow(name);
    if (now && !wasHeld) buttonsDown_.insert(name);
    if (!now && wasHeld) buttonsUp_.insert(name);
}

void Input::pressVirtualButton(std::string_view name) {
    std::string n(name);
    const bool was = heldNow(n);
    ++virtualHolders_[n];
    noteButton(n, was);
}

void Input::releaseVirtualButton(std::string_view name) {
    std::string n(name);
    auto it = virtualHolders_.find(n);
    // An unmatched release is dropped; a count of -1 would swallow the next press.
    if (it == virtualHolders_.end() || it->second == 0) return;
    const bool was = heldNow(n);
    --it->second;
    noteButton(n, was);
}

void Input::setVirtualAxis(std::string_view name, float value) {
    // The value stays until it is set again, as endFrame does not reset it.
    virtualAxes_[std::string(name)] = value;
}

Input& gameInput() {
    Input* in = Engine::current().service<Input>();
    if (!in) throw std::logic_error("the Input service is missing: installInput has not run");
    return *in;
}

}  // namespace ws
