/*
 * Answers a line-based JSON protocol that lets an outside program steer a running engine. handle()
 * parses one line, dispatch() looks the command up by its "cmd" and checks its required fields,
 * and the command's lambda does the work and returns an object, to which handle() adds "ok" and
 * the caller's "id". Request reads fields with type and range checks that throw, and handle()
 * turns those exceptions into error answers, so a bad request does not stop the host. Commands
 * share the engine, the quit flag and the host's stepFrame callback, which is how load and step
 * make game time pass.
 */
#include "platform/host/driver.h"

#include <climits>
#include <cmath>
#include <cstdio>

#include "platform/core/codec.h"
#include "platform/core/engine.h"
#include "platform/core/registry.h"
#include "platform/scene/scene_loader.h"
#include "platform/services/analytics.h"
#include "platform/services/app_services.h"
#include "platform/store/pref_store.h"

namespace ws {

// Throws instead of returning a default, so the typed readers below get their missing-field error
// from here. A field that is present but null passes and is left to the type check.
const Json& Request::at(const char* key) const {
    auto it = json_.find(key);
    if (it == json_.end()) throw DriverError(std::string("missing \"") + key + "\"");
    return *it;
}

// The type is tested before get(), so the caller reads an error naming the field instead of the
// JSON library's own. Nothing is converted: the number 5 is refused where "5" is expected.
std::string Request::string(const char* key) const {
    const Json& v = at(key);
    if (!v.is_string()) throw DriverError(std::string("\"") + key + "\" must be a string");
    return v.get<std::string>();
}

bool Request::boolean(const char* key) const {
    const Json& v = at(key);
    if (!v.is_boolean()) throw DriverError(std::string("\"") + key + "\" must be a boolean");
    return v.get<bool>();
}

// Both bounds are inclusive, and a value written as 2.0 is refused because it parses as a
// floating-point number.
long long Request::wholeNumber(const char* key, long long lo, long long hi) const {
    const Json& v = at(key);
    // The parser stores a non-negative literal as unsigned, so it is compared as unsigned. Read as
    // long long first, 18446744073709551615 would wrap to -1 and could pass as small. hi is cast
    // to unsigned, so it must not be negative.
    const bool inside = v.is_number_unsigned()
                            ? v.get<unsigned long long>() <= static_cast<unsigned long long>(hi)
                        : v.is_number_integer() ? v.get<long long>() >= lo && v.get<long long>() <= hi
                                                : false;
    if (!inside)
        throw DriverError(std::string("\"") + key + "\" must be a whole number from " + std::to_string(lo) +
                          " to " + std::to_string(hi));
    return v.get<long long>();
}

double Request::number(const char* key, double lo, double hi) const {
    const Json& v = at(key);
    // Anything that is not a number becomes NaN, so the single isfinite test below refuses wrong
    // types along with non-finite values. NaN would slip through the two range comparisons, since
    // both are false for it.
    const double d = v.is_number() ? v.get<double>() : std::nan("");
    if (!std::isfinite(d) || d < lo || d > hi) {
        char range[64];
        std::snprintf(range, sizeof range, "from %g to %g", lo, hi);
        throw DriverError(std::string("\"") + key + "\" must be a number " + range);
    }
    return d;
}

namespace {

// For commands that cannot go on without the object; find asks the scene directly, because there
// no match is an ordinary empty answer.
SceneObject& objectAt(Engine& e, const std::string& path) {
    SceneObject* o = e.scene().find(path);
    if (!o) throw DriverError("no object at \"" + path + "\"");
    return *o;
}

// The error lists what the object does carry, so a caller can correct a misspelt type without a
// second request.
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

// Codec is chosen by T, so a vec3 and a quat each get their own JSON form from the same call.
template <class T>
Json written(const T& v) {
    Json out;
    Codec<T>::write(v, out);
    return out;
}

// The transform is no component, but reads and writes as one: positions in metres, rotations
// as Euler angles in degrees, world or local.
Json transformField(SceneObject& o, const Request& req, bool set) {
    Transform& t = o.transform();
    const std::string field = req.string("field");
    // Names the operation and the place in the request that a read error should point to.
    ReadContext ctx("set", "/value");
    // Takes the current value by copy and reads the request over it. The transform changes only
    // through the setter that receives the result, which marks it as changed; if the read throws,
    // the setter is never reached.
    auto value = [&]<class T>(T current) {
        Codec<T>::read(req.at("value"), current, ctx);
        return current;
    };
    // Each branch reads the transform again after a set instead of echoing the request, so the
    // answer shows what the transform now holds.
    if (field == "position") {
        if (set) t.setPosition(value(t.position()));
        return {{"value", written(t.position())}};
    }
    if (field == "rotation") {
        if (set) t.setRotation(value(t.rotation()));
        return {{"value", written(t.rotation())}};
    }
    if (field == "localPosition") {
        if (set) t.setLocalPosition(value(t.localPosition()));
        return {{"value", written(t.localPosition())}};
    }
    if (field == "localRotation") {
        if (set) t.setLocalRotation(value(t.localRotation()));
        return {{"value", written(t.localRotation())}};
    }
    if (field == "localScale") {
        if (set) t.setLocalScale(value(t.localScale()));
        return {{"value", written(t.localScale())}};
    }
    throw DriverError("Transform has no field \"" + field +
                      "\" (it has: position, rotation, localPosition, localRotation, localScale)");
}

Json describe(const SceneObject& o) {
    Json comps = Json::array();
    // A component already marked as removed may still be in the list, so it is left out of the
    // answer.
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

// Adds object lookup to a context, so values that refer to scene objects by path can be resolved.
// The lambda asks the engine for its scene at the time of the lookup and holds a reference, so the
// engine must outlive the context.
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

// The engine's commands go in first, so a command the host adds later under the same name replaces
// the built-in one. Some of them capture this, so the driver must stay at one address while they
// can run.
Driver::Driver(Engine& engine, std::function<void()> stepFrame, float frameSeconds)
    : engine_(engine), stepFrame_(std::move(stepFrame)), frameSeconds_(frameSeconds) {
    addEngineCommands();
}

void Driver::addCommand(Command c) {
    // The key is copied out before c is moved into the table.
    std::string name = c.name;
    commands_[name] = std::move(c);
}

std::vector<std::string> Driver::commandNames() const {
    std::vector<std::string> out;
    for (const auto& [name, c] : commands_) out.push_back(name);
    return out;
}

std::string Driver::handle(const std::string& line) {
    Json req;
    // Stays null until the request has parsed as an object, so a line that fails earlier is
    // answered without an id. A null id sent by the caller is not echoed either.
    Json id = nullptr;
    Json answer;
    try {
        try {
            // The inner try replaces the parser's error with a message about the line, since its
            // content-file wording means little to a caller of the protocol.
            req = parseJson(line, "request", /*comments=*/false);
        } catch (const ContentError& e) {
            throw DriverError("the line is not JSON that can be taken: expected " + e.expected());
        }
        if (!req.is_object()) throw DriverError("a request is a JSON object with a \"cmd\"");
        // Taken before dispatch, so a command that fails still answers with the caller's id.
        if (req.contains("id")) id = req["id"];
        answer = dispatch(req);
        answer["ok"] = true;
    } catch (const std::exception& e) {
        // Replaces the whole answer, so nothing of a half-built result goes out with the error.
        answer = Json{{"ok", false}, {"error", e.what()}};
    }
    if (!id.is_null()) answer["id"] = id;
    // dump() without an indent yields one line, which keeps one answer per request line.
    return answer.dump();
}

Json Driver::dispatch(const Json& json) {
    const Request req(json);
    const std::string cmd = req.string("cmd");
    auto it = commands_.find(cmd);
    if (it == commands_.end()) {
        std::string known;
        for (const auto& [name, c] : commands_) known += (known.empty() ? "" : ", ") + name;
        throw DriverError("unknown command \"" + cmd + "\" (the commands: " + known + ")");
    }
    // All required fields are checked before the command runs, so a request that lacks one has no
    // effect.
    for (const char* field : it->second.required) req.at(field);
    return it->second.run(req);
}

// The commands every host has; the table the README's protocol section lists.
void Driver::addEngineCommands() {
    // The lambdas capture e by reference, which binds them to the engine itself and not to this
    // local name, so they stay valid after the function returns.
    Engine& e = engine_;
    addCommand({"load", {}, [this, &e](const Request& req) -> Json {
                    SceneLoader& loader = SceneLoader::get();
                    // "scene" wins over "position". Neither is listed as required because either
                    // will do; with both absent, reading "position" reports the missing field.
                    const bool ok =
                        req.has("scene")
                            ? loader.load(req.string("scene"))
                            : loader.load(static_cast<int>(req.wholeNumber("position", 0, INT_MAX)));
                    if (!ok) throw DriverError(loader.lastError());
                    stepFrame_();  // the switch happens at the end of a frame
                    return {{"scene", e.scene().name()}};
                }});
    addCommand({"scene", {}, [&e](const Request&) -> Json {
                    return {{"scene", e.hasScene() ? e.scene().name() : ""}};
                }});
    addCommand({"step", {}, [this, &e](const Request& req) -> Json {
                    constexpr long kMaxFrames = 10'000'000;
                    long frames = 1;
                    // "frames" wins over "seconds", and a request with neither steps one frame.
                    if (req.has("frames")) {
                        frames = static_cast<long>(req.wholeNumber("frames", 0, kMaxFrames));
                    } else if (req.has("seconds")) {
                        const double most = kMaxFrames * static_cast<double>(frameSeconds_);
                        const double s = req.number("seconds", 0, most);
                        // Rounds up, so at least the time asked for passes: at 1/60 s a frame,
                        // 0.02 s is 1.2 frames and steps 2, while 0.05 s steps 3. Taking off 1e-6
                        // keeps a quotient that rounding left just above a whole number from
                        // costing an extra frame. The cap covers the same rounding at the upper
                        // limit.
                        frames = std::min(kMaxFrames, static_cast<long>(std::ceil(s / frameSeconds_ - 1e-6)));
                    }
                    // A step handled after quit runs no frames.
                    for (long i = 0; i < frames && !quit_; ++i) stepFrame_();
                    return {{"frame", e.clock.frameCount},
                            {"time", e.clock.time},
                            {"realtime", e.clock.realtimeSinceStartup}};
                }});
    addCommand({"find", {}, [&e](const Request& req) -> Json {
                    const bool all = req.has("all") && req.boolean("all");
                    std::vector<SceneObject*> found;
                    if (req.has("path")) {
                        if (SceneObject* o = e.scene().find(req.string("path"))) found.push_back(o);
                    } else {
                        // Only one criterion is used: name before tag before component. No match
                        // gives an empty list, not an error.
                        const bool byName = req.has("name"), byTag = req.has("tag"),
                                   byComp = req.has("component");
                        if (!byName && !byTag && !byComp)
                            throw DriverError("find needs one of path, name, tag, component");
                        const std::string key = req.string(byName ? "name" : byTag ? "tag" : "component");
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
                        // Without "all" only the first match is described.
                        if (!all) break;
                    }
                    return {{"objects", list}};
                }});
    // Shared by get and set, which each keep their own copy because this local is gone when they
    // run.
    auto field = [&e](const Request& req, bool set) -> Json {
        SceneObject& o = objectAt(e, req.string("path"));
        if (req.string("component") == "Transform") return transformField(o, req, set);
        Component& c = componentOn(o, req.string("component"));
        const std::string fieldName = req.string("field");
        const FieldInfo* f = c.type().findField(fieldName);
        if (!f) {
            // "enabled" is tried only after the registered fields, so a type that registers a
            // field of that name keeps its own.
            if (fieldName == "enabled") {
                if (set) c.setEnabled(req.boolean("value"));
                return {{"value", c.enabled()}};
            }
            throw DriverError(c.type().name + " has no field \"" + fieldName + "\"");
        }
        // Field accessors take an untyped pointer to the object, so the type itself must convert
        // the Component pointer to the one they expect.
        void* self = c.type().fromComponent(&c);
        if (set) {
            ReadContext ctx = sceneContext(e, "set");
            f->read(self, req.at("value"), ctx);
        }
        // Read back after any set, so get and set answer alike.
        Json out;
        f->write(self, out);
        return {{"value", out}};
    };
    addCommand(
        {"get", {"path", "component", "field"}, [field](const Request& req) { return field(req, false); }});
    addCommand({"set", {"path", "component", "field", "value"}, [field](const Request& req) {
                    return field(req, true);
                }});
    addCommand({"static", {"class", "field"}, [&e](const Request& req) -> Json {
                    const std::string cls = req.string("class");
                    const TypeInfo* t = Registry::global().find(cls);
                    if (!t) throw DriverError("no class \"" + cls + "\"");
                    const std::string fieldName = req.string("field");
                    const FieldInfo* f = t->findStaticField(fieldName);
                    if (!f) throw DriverError(cls + " has no class-wide field \"" + fieldName + "\"");
                    // "value" is optional: with it the field is set and then read back, without it
                    // only read. The null self stands for the absent instance, since the field
                    // belongs to the class.
                    if (req.has("value")) {
                        ReadContext ctx = sceneContext(e, "static");
                        f->read(nullptr, req.at("value"), ctx);
                    }
                    Json out;
                    f->write(nullptr, out);
                    return {{"value", out}};
                }});
    addCommand({"call", {"path", "component", "op"}, [&e](const Request& req) -> Json {
                    SceneObject& o = objectAt(e, req.string("path"));
                    Component& c = componentOn(o, req.string("component"));
                    const std::string op = req.string("op");
                    const OpInfo* info = c.type().findOp(op);
                    // The name may be a plain operation or a sequence; the error comes only when
                    // it is neither.
                    if (!info && !c.type().findSequence(op))
                        throw DriverError(c.type().name + " has no operation \"" + op + "\"");
                    Arg arg;
                    // Only an operation declares an argument type to convert to. A sequence is
                    // called with an empty Arg, and an "arg" sent with it is ignored.
                    if (info && req.has("arg")) {
                        ReadContext ctx = sceneContext(e, "call");
                        ctx.pointer = "/arg";
                        arg = argFromJson(req.at("arg"), info->arg, ctx);
                    }
                    c.call(op, arg);
                    return Json::object();
                }});
    addCommand({"prefs", {"key"}, [&e](const Request& req) -> Json {
                    PrefStore* store = e.service<PrefStore>();
                    if (!store) throw DriverError("no save store");
                    const std::string key = req.string("key");
                    // Both writes are optional and come before the reads, so the answer shows the
                    // key as it stands afterwards, as int and as string.
                    if (req.has("int"))
                        store->setInt(key, static_cast<int>(req.wholeNumber("int", INT_MIN, INT_MAX)));
                    if (req.has("string")) store->setString(key, req.string("string"));
                    return {{"int", store->getInt(key)}, {"string", store->getString(key)}};
                }});
    addCommand({"clock", {}, [&e](const Request& req) -> Json {
                    // Set before the clock is read, so the answer already carries the new scale. 0
                    // is allowed.
                    if (req.has("timeScale"))
                        e.clock.timeScale = static_cast<float>(req.number("timeScale", 0, 100));
                    Json out = clockJson(e.clock);
                    out["framesDrawn"] = app().pacer.drawn();
                    out["frameRate"] = app().frameRate();
                    return out;
                }});
    addCommand({"events", {}, [&e](const Request& req) -> Json {
                    Analytics* a = e.service<Analytics>();
                    if (!a) throw DriverError("no analytics sink");
                    // "since" is an index into the log, and "next" in the answer is the index to
                    // send the next time. With 5 events, since 3 returns entries 3 and 4 and next
                    // 5; a value past the end returns an empty list.
                    const long long since = req.has("since") ? req.wholeNumber("since", 0, LLONG_MAX) : 0;
                    const auto& log = a->events();
                    Json list = Json::array();
                    for (size_t i = static_cast<size_t>(since); i < log.size(); ++i)
                        list.push_back({{"name", log[i].name}, {"params", log[i].params}});
                    return {{"events", list}, {"next", log.size()}};
                }});
    // Only raises the flag, so this request is still answered; the host loop ends when it next
    // tests quit().
    addCommand({"quit", {}, [this](const Request&) -> Json {
                    quit_ = true;
                    return Json::object();
                }});
}

}  // namespace ws
