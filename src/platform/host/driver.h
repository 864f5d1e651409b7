// The automation driver: JSON commands on standard input, one a line, each answered with one JSON
// line on standard output. Every request may carry an "id", echoed back. A bad line, an unknown
// command, object, component, field or operation is an error answer and the game goes on.
//
//   load {scene|position}          scene {}                 step {frames|seconds}
//   find {path|name|tag|component, all}                     get/set {path, component, field, value}
//   static {class, field, value?}  call {path, component, op, arg?}
//   tap {path}  where {path}  touch {phase, x, y, finger}  screenshot {file}
//   prefs {key, int?|string?}      clock {timeScale?}       events {since?}      quit {}
#pragma once

#include <functional>
#include <string>

#include "platform/core/json.h"

namespace ws {

class Engine;

class Driver {
  public:
    // `stepFrame` runs one frame of the host (headless: a fixed 1/60 s of virtual time).
    Driver(Engine& engine, std::function<void()> stepFrame, float frameSeconds);

    // Answers one request line; sets quit() when asked to stop.
    std::string handle(const std::string& line);
    bool quit() const { return quit_; }

    // Commands that need the screen (tap, touch, screenshot) come from the host that has one.
    using Command = std::function<Json(const Json& request)>;
    void addCommand(const std::string& name, Command c);

  private:
    Json dispatch(const Json& req);
    Engine& engine_;
    std::function<void()> stepFrame_;
    float frameSeconds_;
    bool quit_ = false;
    std::unordered_map<std::string, Command> extra_;
};

}  // namespace ws
