#include "platform/host/screen_commands.h"

#include "platform/core/engine.h"
#include "platform/host/driver.h"
#include "platform/input/input.h"
#include "platform/render/renderer.h"
#include "platform/services/app_services.h"
#include "platform/ui/rect_transform.h"

namespace ws {

namespace {
// The rect, in pixels, of the active widget at the request's "path".
UiRect widgetRect(Engine& engine, const Request& req) {
    const std::string path = req.string("path");
    SceneObject* o = engine.scene().find(path);
    if (!o) throw DriverError("no object at \"" + path + "\"");
    if (!o->activeInHierarchy()) throw DriverError("\"" + path + "\" is not active, so it cannot be tapped");
    RectTransform* rt = o->getComponent<RectTransform>();
    if (!rt) throw DriverError("\"" + path + "\" is not a widget (no RectTransform)");
    return rt->pixelRect();
}
vec2 widgetCentre(Engine& engine, const Request& req) {
    return widgetRect(engine, req).centre();
}
}  // namespace

void addScreenCommands(Driver& driver, Engine& engine, const std::function<void()>& frame) {
    // A finger event, applied at the start of the next frame as a real one would be.
    driver.addCommand({"touch", {"phase", "x", "y"}, [&engine](const Request& req) {
                           const std::string phase = req.string("phase");
                           PointerPhase p;
                           if (phase == "down")
                               p = PointerPhase::Down;
                           else if (phase == "move")
                               p = PointerPhase::Move;
                           else if (phase == "up")
                               p = PointerPhase::Up;
                           else
                               throw DriverError("\"phase\" must be down, move or up");
                           // A screen coordinate in pixels; anything beyond any screen is refused.
                           const int finger =
                               req.has("finger") ? static_cast<int>(req.wholeNumber("finger", 0, 9)) : 0;
                           const vec2 at(static_cast<float>(req.number("x", -1e6, 1e6)),
                                         static_cast<float>(req.number("y", -1e6, 1e6)));
                           engine.service<Input>()->pointer({finger, p, at});
                           return Json::object();
                       }});
    // Presses and lifts a finger at the centre of a widget, a frame each, as a player's tap.
    driver.addCommand({"tap", {"path"}, [&engine, frame](const Request& req) {
                           const vec2 at = widgetCentre(engine, req);
                           Input& in = *engine.service<Input>();
                           in.pointer({0, PointerPhase::Down, at});
                           frame();
                           in.pointer({0, PointerPhase::Up, at});
                           frame();
                           return Json{{"x", at.x}, {"y", at.y}};
                       }});
    // Where a tap on a widget would land, in pixels, for a test that taps through the window.
    // Its rect too: left, top, width and height in pixels.
    driver.addCommand(
        {"where", {"path"}, [&engine](const Request& req) {
             const UiRect r = widgetRect(engine, req);
             const vec2 at = r.centre();
             return Json{{"x", at.x}, {"y", at.y}, {"rect", {r.min.x, r.min.y, r.size.x, r.size.y}}};
         }});
    // Sets the quality level when "level" (a name or an index) is given, as the settings slider
    // does, and answers the level with the figures of the last drawn frame.
    driver.addCommand({"quality", {}, [&engine](const Request& req) {
                           QualitySettings& q = app().quality;
                           if (req.has("level")) {
                               const Json& l = req.at("level");
                               const int i = l.is_number_integer() ? l.get<int>()
                                             : l.is_string()       ? q.find(l.get<std::string>())
                                                                   : -1;
                               if (i < 0 || i >= static_cast<int>(q.levels().size()))
                                   throw DriverError("\"level\" must name a quality level or be its index");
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
                       }});
}

}  // namespace ws
