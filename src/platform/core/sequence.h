// Sequences: routines that run over several frames, written as C++20 coroutines.
//
//   Sequence Door::Open() {
//       co_await waitSeconds(2);      // game time, stretched by the time scale
//       co_await waitRealtime(1);     // real time
//       co_await nextFrame();
//   }
//
// A sequence belongs to the component that started it and stops when that component is deactivated
// or removed, or its scene unloads.
#pragma once

#include <exception>
#include <utility>
#include "platform/core/coroutine.h"

namespace ws {

enum class WaitKind { None, NextFrame, GameSeconds, RealSeconds };

struct SequenceWait {
    WaitKind kind = WaitKind::None;
    double seconds = 0;  // the length asked for; the scheduler turns it into a due time
};

class Sequence {
  public:
    struct promise_type {
        SequenceWait wait;
        std::exception_ptr error;
        Sequence get_return_object() {
            return Sequence(co::coroutine_handle<promise_type>::from_promise(*this));
        }
        co::suspend_always initial_suspend() noexcept { return {}; }
        co::suspend_always final_suspend() noexcept { return {}; }
        void return_void() {}
        void unhandled_exception() { error = std::current_exception(); }
    };
    using Handle = co::coroutine_handle<promise_type>;

    Sequence() = default;
    explicit Sequence(Handle h) : h_(h) {}
    Sequence(Sequence&& o) noexcept : h_(std::exchange(o.h_, {})) {}
    Sequence& operator=(Sequence&& o) noexcept {
        if (this != &o) {
            destroy();
            h_ = std::exchange(o.h_, {});
        }
        return *this;
    }
    Sequence(const Sequence&) = delete;
    Sequence& operator=(const Sequence&) = delete;
    ~Sequence() { destroy(); }

    bool valid() const { return static_cast<bool>(h_); }
    bool done() const { return !h_ || h_.done(); }
    // Runs until the next wait or the end; rethrows what the routine threw.
    void resume();
    const SequenceWait& wait() const { return h_.promise().wait; }

  private:
    void destroy() {
        if (h_) h_.destroy();
        h_ = {};
    }
    Handle h_;
};

struct WaitAwaitable {
    SequenceWait wait;
    bool await_ready() const noexcept { return false; }
    void await_suspend(Sequence::Handle h) const noexcept { h.promise().wait = wait; }
    void await_resume() const noexcept {}
};

inline WaitAwaitable nextFrame() {
    return {{WaitKind::NextFrame, 0}};
}
inline WaitAwaitable waitSeconds(double seconds) {
    return {{WaitKind::GameSeconds, seconds}};
}
inline WaitAwaitable waitRealtime(double seconds) {
    return {{WaitKind::RealSeconds, seconds}};
}

}  // namespace ws
