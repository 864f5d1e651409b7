#include "platform/host/screen_commands.h"

#include <stdexcept>

#include "platform/core/engine.h"
#include "platform/host/driver.h"
#include "platform/input/input.h"
#include "platform/ui/rect_transform.h"

namespace ws {

namespace {
float number(const Json& req, const char* key) {
    if (!req.contains(key) || !req[key].is_number())
        throw std::runtime_error(std::string("missing \"") + key + "\" (a number)");
    return req[key].get<float>();
}
// The centre, in pixels, of the active widget at the request's "path".
vec2 widgetCentre(Engine& engine, const Json& req) {
    if (!req.contains("path") || !req["path"].is_string())
        throw std::runtime_error("missing \"path\" (a string)");
    const std::string path = req["path"].get<std::string>();
    SceneObject* o = engine.scene().find(path);
    if (!o) throw std::runtime_error("no object at \"" + path + "\"");
    if (!o->activeInHierarchy())
        throw std::runtime_error("\"" + path + "\" is not active, so it cannot be tapped");
    RectTransform* rt = o->getComponent<RectTransform>();
    if (!rt) throw std::runtime_error("\"" + path + "\" is not a widget (no RectTransform)");
    return rt->pixelRect().centre();
}
}  // namespace

void addScreenCommands(Driver& driver, Engine& engine, const std::function<void()>& frame) {
    // A finger event, applied at the start of the next frame as a real one would be.
    driver.addCommand("touch", [&engine](const Json& req) {
        const std::string phase = req.value("phase", std::string());
        PointerPhase p;
        if (phase == "down")
            p = PointerPhase::Down;
        else if (phase == "move")
            p = PointerPhase::Move;
        else if (phase == "up")
            p = PointerPhase::Up;
        else
            throw std::runtime_error("\"phase\" must be down, move or up");
        const int finger = req.value("finger", 0);
        if (finger < 0 || finger > 9) throw std::runtime_error("\"finger\" must be from 0 to 9");
        engine.service<Input>()->pointer({finger, p, vec2(number(req, "x"), number(req, "y"))});
        return Json::object();
    });
    // Presses and lifts a finger at the centre of a widget, a frame each, as a player's tap.
    driver.addCommand("tap", [&engine, frame](const Json& req) {
        const vec2 at = widgetCentre(engine, req);
        Input& in = *engine.service<Input>();
        in.pointer({0, PointerPhase::Down, at});
        frame();
        in.pointer({0, PointerPhase::Up, at});
        frame();
        return Json{{"x", at.x}, {"y", at.y}};
    });
    // Where a tap on a widget would land, in pixels, for a test that taps through the window.
    driver.addCommand("where", [&engine](const Json& req) {
        const vec2 at = widgetCentre(engine, req);
        return Json{{"x", at.x}, {"y", at.y}};
    });
}

}  // namespace ws
