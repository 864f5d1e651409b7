#include "platform/core/codec.h"

#include <mutex>
#include <unordered_map>

#include "platform/core/registry.h"
#include "platform/core/scene_object.h"

namespace ws {

SceneObject* resolveObjectRef(const Json& j, ReadContext& ctx, std::string* componentType) {
    if (!j.is_string() || j.get<std::string>().empty() || j.get<std::string>()[0] != '@')
        ctx.fail(std::string("an object path starting with '@', got ") + jsonKind(j));
    std::string path = j.get<std::string>().substr(1);
    if (componentType) {
        componentType->clear();
        const size_t colon = path.rfind(':');
        if (colon != std::string::npos) {
            *componentType = path.substr(colon + 1);
            path.resize(colon);
        }
    }
    SceneObject* o = ctx.findObject ? ctx.findObject(path) : nullptr;
    if (!o) ctx.fail("an existing object; nothing is at \"" + path + "\"");
    return o;
}

double finiteNumber(const Json& j, ReadContext& c) {
    const double d = j.get<double>();
    // Written so that NaN fails too.
    if (!(std::abs(d) <= static_cast<double>(std::numeric_limits<float>::max())))
        c.fail("a finite number within ±3.4e38, got " + j.dump());
    return d;
}

Component* findComponentOn(SceneObject& o, std::string_view typeName) {
    return o.getComponent(typeName);
}

std::string objectPath(const SceneObject* o) {
    return o ? o->transform().path() : std::string();
}

Json componentRefJson(const Component* c) {
    if (!c) return nullptr;
    return "@" + objectPath(&c->object()) + ":" + c->type().name;
}

void Codec<Colour>::read(const Json& j, Colour& v, ReadContext& c) {
    if (j.is_string()) {
        if (!parseHexColour(j.get<std::string>(), v)) c.fail("a colour \"#rrggbb\" or \"#rrggbbaa\"");
        return;
    }
    if (j.is_array() && (j.size() == 3 || j.size() == 4)) {
        float f[4] = {1, 1, 1, 1};
        for (size_t i = 0; i < j.size(); ++i) {
            if (!j[i].is_number()) c.fail("colour components as numbers from 0 to 1");
            ReadContext::Scope s(c, i);
            f[i] = static_cast<float>(finiteNumber(j[i], c));
        }
        v = Colour(f[0], f[1], f[2], f[3]);
        return;
    }
    c.fail(std::string("a colour (\"#rrggbb\" or [r, g, b, a]), got ") + jsonKind(j));
}

Json Codec<Colour>::write(const Colour& v) {
    return Json::array({v.r, v.g, v.b, v.a});
}

void Codec<Ref<SceneObject>>::read(const Json& j, Ref<SceneObject>& v, ReadContext& c) {
    if (j.is_null()) {
        v = nullptr;
        return;
    }
    std::string type;
    v = resolveObjectRef(j, c, &type);
}

Json Codec<Ref<SceneObject>>::write(const Ref<SceneObject>& v) {
    return v ? Json("@" + objectPath(v.get())) : Json();
}

// [SECTION] assets

struct AssetLibrary::Impl {
    mutable std::recursive_mutex mutex;
    std::unordered_map<std::string, Loader> loaders;
    std::unordered_map<std::string, std::shared_ptr<void>> cache;  // "kind|spec"
    std::unordered_map<const void*, Json> specs;
    // Assets made by code: they cannot be loaded again, so clearing the cache keeps them.
    std::unordered_map<std::string, std::shared_ptr<void>> put;
};

AssetLibrary& AssetLibrary::global() {
    static AssetLibrary lib;
    return lib;
}

AssetLibrary::Impl& AssetLibrary::impl() const {
    static Impl i;
    return i;
}

void AssetLibrary::addLoader(const std::string& kind, Loader loader) {
    std::lock_guard lock(impl().mutex);
    impl().loaders[kind] = std::move(loader);
}

bool AssetLibrary::hasLoader(const std::string& kind) const {
    std::lock_guard lock(impl().mutex);
    return impl().loaders.count(kind) != 0;
}

std::shared_ptr<void> AssetLibrary::load(const std::string& kind, const Json& specIn, ReadContext& ctx) {
    Json spec = specIn;
    // "kind:name" and plain "name" both name an asset of the field's kind.
    if (spec.is_string()) {
        std::string s = spec.get<std::string>();
        const std::string prefix = kind + ":";
        if (s.rfind(prefix, 0) == 0) s = s.substr(prefix.size());
        spec = s;
    } else if (!spec.is_object()) {
        ctx.fail("a " + kind + " name or an object describing one, got " + jsonKind(spec));
    }
    const std::string key = kind + "|" + spec.dump();
    Impl& im = impl();
    std::lock_guard lock(im.mutex);
    if (auto it = im.cache.find(key); it != im.cache.end()) return it->second;
    auto l = im.loaders.find(kind);
    if (l == im.loaders.end()) ctx.fail("an asset kind that can be loaded; nothing loads \"" + kind + "\"");
    std::shared_ptr<void> a = l->second(spec, ctx);
    if (!a) ctx.fail("a " + kind + " that exists");
    im.cache[key] = a;
    im.specs[a.get()] = spec.is_string() ? Json(kind + ":" + spec.get<std::string>()) : spec;
    return a;
}

void AssetLibrary::put(const std::string& kind, const std::string& name, std::shared_ptr<void> asset) {
    std::lock_guard lock(impl().mutex);
    impl().specs[asset.get()] = kind + ":" + name;
    const std::string key = kind + "|" + Json(name).dump();
    impl().cache[key] = asset;
    impl().put[key] = std::move(asset);
}

Json AssetLibrary::specOf(const void* asset) const {
    std::lock_guard lock(impl().mutex);
    auto it = impl().specs.find(asset);
    return it == impl().specs.end() ? Json() : it->second;
}

void AssetLibrary::clearCache() {
    std::lock_guard lock(impl().mutex);
    Impl& im = impl();
    im.cache = im.put;
    std::erase_if(im.specs, [&](const auto& kv) {
        for (auto& [k, a] : im.put)
            if (a.get() == kv.first) return false;
        return true;
    });
}

}  // namespace ws
