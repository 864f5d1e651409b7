#include "platform/host/screen_commands.h"

#include <cmath>
#include <stdexcept>

#include "platform/core/engine.h"
#include "platform/host/driver.h"
#include "platform/input/input.h"
#include "platform/render/renderer.h"
#include "platform/services/app_services.h"
#include "platform/ui/rect_transform.h"

namespace ws {

namespace {
// A screen coordinate in pixels; anything not finite or beyond any screen is refused.
float number(const Json& req, const char* key) {
    if (!req.contains(key) || !req[key].is_number())
        throw std::runtime_error(std::string("missing \"") + key + "\" (a number)");
    const double v = req[key].get<double>();
    if (!std::isfinite(v) || std::abs(v) > 1e6)
        throw std::runtime_error(std::string("\"") + key + "\" must be a number from -1000000 to 1000000");
    return static_cast<float>(v);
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
        const Json finger = req.value("finger", Json(0));
        if (!finger.is_number_integer() || finger.get<long long>() < 0 || finger.get<long long>() > 9)
            throw std::runtime_error("\"finger\" must be a whole number from 0 to 9");
        engine.service<Input>()->pointer({finger.get<int>(), p, vec2(number(req, "x"), number(req, "y"))});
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
    // Sets the quality level when "level" (a name or an index) is given, as the settings slider
    // does, and answers the level with the figures of the last drawn frame.
    driver.addCommand("quality", [&engine](const Json& req) {
        QualitySettings& q = app().quality;
        if (req.contains("level")) {
            const Json& l = req["level"];
            const int i = l.is_number_integer() ? l.get<int>() : l.is_string() ? q.find(l.get<std::string>()) : -1;
            if (i < 0 || i >= static_cast<int>(q.levels().size()))
                throw std::runtime_error("\"level\" must name a quality level or be its index");
            q.setLevel(i);
        }
        Json out{{"level", q.level()}, {"name", q.current().name}};
        if (engine.hasScene())
            if (const Renderer* r = engine.scene().system<Renderer>()) {
                out["drawCalls"] = r->drawCalls();
                out["triangles"] = r->triangles();
                out["sceneWidth"] = r->sceneWidth();
                out["sceneHeight"] = r->sceneHeight();
            }
        return out;
    });
}

}  // namespace ws
