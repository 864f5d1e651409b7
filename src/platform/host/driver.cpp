#include "platform/host/driver.h"

#include <climits>
#include <cmath>
#include <cstdio>

#include "platform/core/codec.h"
#include "platform/core/engine.h"
#include "platform/core/registry.h"
#include "platform/scene/scene_loader.h"
#include "platform/services/analytics.h"
#include "platform/store/pref_store.h"

namespace ws {

namespace {

// Errors that become {"ok": false, "error": ...} answers.
struct DriverError : std::runtime_error {
    using std::runtime_error::runtime_error;
};

const Json& need(const Json& req, const char* key, Json::value_t type, const char* what) {
    auto it = req.find(key);
    if (it == req.end()) throw DriverError(std::string("missing \"") + key + "\" (" + what + ")");
    const bool numberOk = type == Json::value_t::number_float && it->is_number();
    if (it->type() != type && !numberOk &&
        !(type == Json::value_t::number_integer && it->is_number_unsigned()))
        throw DriverError(std::string("\"") + key + "\" must be " + what);
    return *it;
}

// A whole number from `lo` to `hi`; anything outside is refused with the range, never wrapped.
long long wholeNumber(const Json& req, const char* key, long long lo, long long hi) {
    const Json& v = need(req, key, Json::value_t::number_integer, "a whole number");
    const bool inside = v.is_number_unsigned()
                            ? v.get<unsigned long long>() <= static_cast<unsigned long long>(hi)
                            : v.get<long long>() >= lo && v.get<long long>() <= hi;
    if (!inside)
        throw DriverError(std::string("\"") + key + "\" must be a whole number from " + std::to_string(lo) +
                          " to " + std::to_string(hi));
    return v.get<long long>();
}

// A finite number from `lo` to `hi`.
double number(const Json& req, const char* key, double lo, double hi) {
    const double v = need(req, key, Json::value_t::number_float, "a number").get<double>();
    if (!std::isfinite(v) || v < lo || v > hi) {
        char range[64];
        std::snprintf(range, sizeof range, "from %g to %g", lo, hi);
        throw DriverError(std::string("\"") + key + "\" must be a number " + range);
    }
    return v;
}

std::string str(const Json& req, const char* key) {
    return need(req, key, Json::value_t::string, "a string").get<std::string>();
}

SceneObject& objectAt(Engine& e, const std::string& path) {
    SceneObject* o = e.scene().find(path);
    if (!o) throw DriverError("no object at \"" + path + "\"");
    return *o;
}

Component& componentOn(SceneObject& o, const std::string& type) {
    Component* c = o.getComponent(type);
    if (!c) {
        std::string have;
        for (auto& comp : o.components()) have += (have.empty() ? "" : ", ") + comp->type().name;
        throw DriverError("no component \"" + type + "\" on \"" + o.transform().path() +
                          "\" (it has: " + (have.empty() ? "none" : have) + ")");
    }
    return *c;
}

// The transform is no component, but reads and writes as one: positions in metres, rotations
// as Euler angles in degrees, world or local.
Json transformField(SceneObject& o, const Json& req, bool set) {
    Transform& t = o.transform();
    const std::string field = str(req, "field");
    ReadContext ctx("set", "/value");
    auto value = [&]<class T>(T current) {
        if (!req.contains("value")) throw DriverError("missing \"value\"");
        Codec<T>::read(req["value"], current, ctx);
        return current;
    };
    if (field == "position") {
        if (set) t.setPosition(value(t.position()));
        return {{"value", Codec<vec3>::write(t.position())}};
    }
    if (field == "rotation") {
        if (set) t.setRotation(value(t.rotation()));
        return {{"value", Codec<quat>::write(t.rotation())}};
    }
    if (field == "localPosition") {
        if (set) t.setLocalPosition(value(t.localPosition()));
        return {{"value", Codec<vec3>::write(t.localPosition())}};
    }
    if (field == "localRotation") {
        if (set) t.setLocalRotation(value(t.localRotation()));
        return {{"value", Codec<quat>::write(t.localRotation())}};
    }
    if (field == "localScale") {
        if (set) t.setLocalScale(value(t.localScale()));
        return {{"value", Codec<vec3>::write(t.localScale())}};
    }
    throw DriverError("Transform has no field \"" + field +
                      "\" (it has: position, rotation, localPosition, localRotation, localScale)");
}

Json describe(const SceneObject& o) {
    Json comps = Json::array();
    for (auto& c : o.components())
        if (!c->removed()) comps.push_back(c->type().name);
    return {{"path", o.transform().path()},
            {"name", o.name},
            {"tag", o.tag},
            {"layer", o.layer},
            {"active", o.activeSelf()},
            {"activeInHierarchy", o.activeInHierarchy()},
            {"components", comps}};
}

ReadContext sceneContext(Engine& e, const char* what) {
    ReadContext ctx(what, "");
    ctx.findObject = [&e](std::string_view p) { return e.scene().find(p); };
    return ctx;
}

Json clockJson(const GameClock& c) {
    return {{"timeScale", c.timeScale},           {"time", c.time},
            {"realtime", c.realtimeSinceStartup}, {"deltaTime", c.deltaTime},
            {"fixedDeltaTime", c.fixedDeltaTime}, {"frame", c.frameCount}};
}

}  // namespace

Driver::Driver(Engine& engine, std::function<void()> stepFrame, float frameSeconds)
    : engine_(engine), stepFrame_(std::move(stepFrame)), frameSeconds_(frameSeconds) {}

void Driver::addCommand(const std::string& name, Command c) {
    extra_[name] = std::move(c);
}

std::string Driver::handle(const std::string& line) {
    Json req;
    Json id = nullptr;
    Json answer;
    try {
        try {
            req = parseJson(line, "request", /*comments=*/false);
        } catch (const ContentError& e) {
            throw DriverError("the line is not JSON that can be taken: expected " + e.expected());
        }
        if (!req.is_object()) throw DriverError("a request is a JSON object with a \"cmd\"");
        if (req.contains("id")) id = req["id"];
        answer = dispatch(req);
        answer["ok"] = true;
    } catch (const std::exception& e) {
        answer = Json{{"ok", false}, {"error", e.what()}};
    }
    if (!id.is_null()) answer["id"] = id;
    return answer.dump();
}

Json Driver::dispatch(const Json& req) {
    const std::string cmd = str(req, "cmd");
    Engine& e = engine_;

    if (cmd == "load") {
        SceneLoader& loader = SceneLoader::get();
        bool ok = false;
        if (req.contains("scene"))
            ok = loader.load(str(req, "scene"));
        else
            ok = loader.load(static_cast<int>(wholeNumber(req, "position", 0, INT_MAX)));
        if (!ok) throw DriverError(loader.lastError());
        stepFrame_();  // the switch happens at the end of a frame
        return {{"scene", e.scene().name()}};
    }
    if (cmd == "scene") return {{"scene", e.hasScene() ? e.scene().name() : ""}};
    if (cmd == "step") {
        constexpr long kMaxFrames = 10'000'000;
        long frames = 1;
        if (req.contains("frames")) {
            frames = static_cast<long>(wholeNumber(req, "frames", 0, kMaxFrames));
        } else if (req.contains("seconds")) {
            const double most = kMaxFrames * static_cast<double>(frameSeconds_);
            const double s = number(req, "seconds", 0, most);
            frames = std::min(kMaxFrames, static_cast<long>(std::ceil(s / frameSeconds_ - 1e-6)));
        }
        for (long i = 0; i < frames && !quit_; ++i) stepFrame_();
        return {{"frame", e.clock.frameCount},
                {"time", e.clock.time},
                {"realtime", e.clock.realtimeSinceStartup}};
    }
    if (cmd == "find") {
        const bool all = req.value("all", false);
        std::vector<SceneObject*> found;
        if (req.contains("path")) {
            if (SceneObject* o = e.scene().find(str(req, "path"))) found.push_back(o);
        } else {
            const bool byName = req.contains("name"), byTag = req.contains("tag"),
                       byComp = req.contains("component");
            if (!byName && !byTag && !byComp)
                throw DriverError("find needs one of path, name, tag, component");
            const std::string key = str(req, byName ? "name" : byTag ? "tag" : "component");
            for (SceneObject* o : e.scene().allObjects()) {
                const bool match = byName  ? o->name == key
                                   : byTag ? o->tag == key
                                           : o->getComponent(key) != nullptr;
                if (match) found.push_back(o);
            }
        }
        Json list = Json::array();
        for (SceneObject* o : found) {
            list.push_back(describe(*o));
            if (!all) break;
        }
        return {{"objects", list}};
    }
    if (cmd == "get" || cmd == "set") {
        SceneObject& o = objectAt(e, str(req, "path"));
        if (str(req, "component") == "Transform") return transformField(o, req, cmd == "set");
        Component& c = componentOn(o, str(req, "component"));
        const std::string fieldName = str(req, "field");
        const FieldInfo* f = c.type().findField(fieldName);
        if (!f) {
            if (fieldName == "enabled") {
                if (cmd == "set")
                    c.setEnabled(need(req, "value", Json::value_t::boolean, "a boolean").get<bool>());
                return {{"value", c.enabled()}};
            }
            throw DriverError(c.type().name + " has no field \"" + fieldName + "\"");
        }
        void* self = c.type().fromComponent(&c);
        if (cmd == "set") {
            if (!req.contains("value")) throw DriverError("missing \"value\"");
            ReadContext ctx = sceneContext(e, "set");
            f->read(self, req["value"], ctx);
        }
        return {{"value", f->write(self)}};
    }
    if (cmd == "static") {
        const std::string cls = str(req, "class");
        const TypeInfo* t = Registry::global().find(cls);
        if (!t) throw DriverError("no class \"" + cls + "\"");
        const std::string fieldName = str(req, "field");
        const FieldInfo* f = t->findStaticField(fieldName);
        if (!f) throw DriverError(cls + " has no class-wide field \"" + fieldName + "\"");
        if (req.contains("value")) {
            ReadContext ctx = sceneContext(e, "static");
            f->read(nullptr, req["value"], ctx);
        }
        return {{"value", f->write(nullptr)}};
    }
    if (cmd == "call") {
        SceneObject& o = objectAt(e, str(req, "path"));
        Component& c = componentOn(o, str(req, "component"));
        const std::string op = str(req, "op");
        const OpInfo* info = c.type().findOp(op);
        if (!info && !c.type().findSequence(op))
            throw DriverError(c.type().name + " has no operation \"" + op + "\"");
        Arg arg;
        if (info && req.contains("arg")) {
            ReadContext ctx = sceneContext(e, "call");
            ctx.pointer = "/arg";
            arg = argFromJson(req["arg"], info->arg, ctx);
        }
        c.call(op, arg);
        return Json::object();
    }
    if (cmd == "prefs") {
        PrefStore* store = e.service<PrefStore>();
        if (!store) throw DriverError("no save store");
        const std::string key = str(req, "key");
        if (req.contains("int"))
            store->setInt(key, static_cast<int>(wholeNumber(req, "int", INT_MIN, INT_MAX)));
        if (req.contains("string")) store->setString(key, str(req, "string"));
        return {{"int", store->getInt(key)}, {"string", store->getString(key)}};
    }
    if (cmd == "clock") {
        if (req.contains("timeScale")) {
            e.clock.timeScale = static_cast<float>(number(req, "timeScale", 0, 100));
        }
        return clockJson(e.clock);
    }
    if (cmd == "events") {
        Analytics* a = e.service<Analytics>();
        if (!a) throw DriverError("no analytics sink");
        const long long since = req.contains("since") ? wholeNumber(req, "since", 0, LLONG_MAX) : 0;
        const auto& log = a->events();
        Json list = Json::array();
        for (size_t i = static_cast<size_t>(since); i < log.size(); ++i)
            list.push_back({{"name", log[i].name}, {"params", log[i].params}});
        return {{"events", list}, {"next", log.size()}};
    }
    if (cmd == "quit") {
        quit_ = true;
        return Json::object();
    }
    if (auto it = extra_.find(cmd); it != extra_.end()) return it->second(req);
    throw DriverError("unknown command \"" + cmd + "\"");
}

}  // namespace ws
