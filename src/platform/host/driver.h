// The automation driver: JSON commands on standard input, one a line, each answered with one JSON
// line on standard output. Every request may carry an "id", echoed back. A bad line, an unknown
// command, object, component, field or operation is an error answer and the game goes on.
//
//   load {scene|position}          scene {}                 step {frames|seconds}
//   find {path|name|tag|component, all}                     get/set {path, component, field, value}
//   static {class, field, value?}  call {path, component, op, arg?}
//   tap {path}  where {path}  touch {phase, x, y, finger}  screenshot {file}
//   prefs {key, int?|string?}      clock {timeScale?}       events {since?}      quit {}
//   quality {level?}
#pragma once

#include <functional>
#include <map>
#include <stdexcept>
#include <string>
#include <vector>

#include "platform/core/json.h"

namespace ws {

class Engine;
class SceneObject;

// A refused request; its text becomes the answer's "error".
struct DriverError : std::runtime_error {
    using std::runtime_error::runtime_error;
};

// One request, with readers that refuse a missing or wrong field by its name and what it must be.
class Request {
  public:
    explicit Request(const Json& json) : json_(json) {}
    const Json& json() const { return json_; }
    bool has(const char* key) const { return json_.contains(key); }
    const Json& at(const char* key) const;  // present, of any kind
    std::string string(const char* key) const;
    bool boolean(const char* key) const;
    // A whole number from `lo` to `hi`; anything outside is refused with the range, never wrapped.
    long long wholeNumber(const char* key, long long lo, long long hi) const;
    // A finite number from `lo` to `hi`.
    double number(const char* key, double lo, double hi) const;

  private:
    const Json& json_;
};

class Driver {
  public:
    // `stepFrame` runs one frame of the host (headless: a fixed 1/60 s of virtual time).
    Driver(Engine& engine, std::function<void()> stepFrame, float frameSeconds);

    // Answers one request line; sets quit() when asked to stop.
    std::string handle(const std::string& line);
    bool quit() const { return quit_; }

    // One command: its name, the fields every request of it carries (checked before it runs) and
    // what it does. Commands that need the screen (tap, touch, screenshot) come from the host.
    struct Command {
        std::string name;
        std::vector<const char*> required;
        std::function<Json(const Request&)> run;
    };
    void addCommand(Command c);
    std::vector<std::string> commandNames() const;  // in name order

  private:
    void addEngineCommands();
    Json dispatch(const Json& req);
    Engine& engine_;
    std::function<void()> stepFrame_;
    float frameSeconds_;
    bool quit_ = false;
    std::map<std::string, Command> commands_;
};

}  // namespace ws
