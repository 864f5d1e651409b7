// A listener written in a scene file: an operation of a component, run through the registry.
//
//   "onClick": [{"target": "@Canvas/PausePanel:GamePlay_UI_Handler_B", "op": "OnTapPause"},
//               {"target": "@Canvas/Gun:GunHanddle", "op": "Zoom", "arg": 2}]
//
// The target and the operation are checked when the file is read. A call without "arg" passes the
// widget's value (a slider's value) when the operation takes one.
#pragma once

#include <string>

#include "platform/core/arg.h"
#include "platform/core/codec.h"
#include "platform/core/component.h"

namespace ws {

struct UiCall {
    Ref<Component> target;
    std::string op;
    Arg arg;
    bool hasArg = false;

    // Runs the operation; a removed target is skipped. `value` is what the widget passes when the
    // call has no argument of its own.
    void run(const Arg& value = {}) const;
};

template <>
struct Codec<UiCall> {
    static const char* kind() {
        return "a listener {\"target\": \"@Object:Type\", \"op\": name, \"arg\": value}";
    }
    static void read(const Json& j, UiCall& v, ReadContext& c);
    static void write(const UiCall& v, Json& out);
};

}  // namespace ws
