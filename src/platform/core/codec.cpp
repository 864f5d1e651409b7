/*
 * Turns JSON values into typed fields and back, and keeps the assets that those fields share. A
 * read first checks the kind of the JSON value, then its range, and a mismatch throws from
 * ReadContext::fail, so the lines after a check can rely on it. The codec templates in the header
 * are built from the small plain functions here. Object references are looked up through the
 * context's findObject, while asset fields go through the one AssetLibrary, whose maps share a
 * lock. A kind needs its loader added before an asset that is not yet cached can load.
 */
#include "platform/core/codec.h"

#include <climits>
#include <cmath>
#include <mutex>
#include <unordered_map>

#include "platform/core/json.h"
#include "platform/core/registry.h"
#include "platform/core/scene_object.h"

namespace ws {

// Splits off a type at the last colon when the caller asks for one: "@Canvas/Panel:Image" gives
// the path Canvas/Panel and the type Image. With a null componentType the colon stays part of the
// path. The result is never null, because fail throws, so callers use it unchecked.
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
    // A context without findObject fails in the same way as a path that leads nowhere.
    SceneObject* o = ctx.findObject ? ctx.findObject(path) : nullptr;
    if (!o) ctx.fail("an existing object; nothing is at \"" + path + "\"");
    return o;
}

// The caller must already know that j is a number, since get throws the JSON library's own error
// for other kinds, without the file and pointer. The limit is that of a float because the vector
// and colour readers narrow the result to one.
double finiteNumber(const Json& j, ReadContext& c) {
    const double d = j.get<double>();
    // Written so that NaN fails too.
    if (!(std::abs(d) <= static_cast<double>(std::numeric_limits<float>::max())))
        c.fail("a finite number within ±3.4e38, got " + j.dump());
    return d;
}

bool jsonIsNull(const Json& j) {
    return j.is_null();
}

void setJsonNull(Json& out) {
    out = nullptr;
}

namespace {

// A whole number from min to max as W (long long or unsigned long long, whichever holds the range).
template <class W>
W wholeNumberIn(const Json& j, W min, W max, ReadContext& c) {
    const auto outside = [&] {
        c.fail(std::string("a whole number from ") + std::to_string(min) + " to " + std::to_string(max) +
               ", got " + j.dump());
    };
    // The parser stores 5 as unsigned and -5 as signed, but setJsonNumber(long long) stores even 5
    // as signed, so both integer branches must handle non-negative values.
    bool inside = false;
    if (j.is_number_unsigned()) {
        // min is not tested here, so it must be zero or less, as it is for the integer codecs.
        inside = j.get<unsigned long long>() <= static_cast<unsigned long long>(max);
    } else if (j.is_number_integer()) {
        const long long n = j.get<long long>();
        // A negative n never fits an unsigned W. For a range of -128 to 127, -129 fails against
        // min, and a non-negative n is compared with max as unsigned.
        inside = n < 0 ? std::is_signed_v<W> && n >= static_cast<long long>(min)
                       : static_cast<unsigned long long>(n) <= static_cast<unsigned long long>(max);
    } else if (j.is_number_float()) {
        // A whole value inside the range; the comparison is false for NaN.
        const double d = j.get<double>();
        // 3.0 is accepted and becomes 3; 2.5 differs from its floor and fails.
        if (!(d >= static_cast<double>(min) && d <= static_cast<double>(max) && d == std::floor(d)))
            outside();
        return static_cast<W>(d);
    } else {
        c.fail(std::string("a whole number, got ") + jsonKind(j));
    }
    if (!inside) outside();
    return j.get<W>();
}

}  // namespace

long long readWholeNumber(const Json& j, long long min, long long max, ReadContext& c) {
    return wholeNumberIn<long long>(j, min, max, c);
}

unsigned long long readWholeNumber(const Json& j, unsigned long long max, ReadContext& c) {
    return wholeNumberIn<unsigned long long>(j, 0, max, c);
}

void setJsonNumber(long long v, Json& out) {
    out = v;
}

void setJsonNumber(unsigned long long v, Json& out) {
    out = v;
}

double readNumber(const Json& j, ReadContext& c) {
    if (!j.is_number()) c.fail(std::string("a number, got ") + jsonKind(j));
    return finiteNumber(j, c);
}

// Lets the list codec skip building a pointer scope for each good number. On false, out may hold a
// value that is out of range, so the caller must ignore it and go through readNumber to get the
// error.
bool plainNumber(const Json& j, double& out) {
    if (!j.is_number()) return false;
    out = j.get<double>();
    return std::abs(out) <= static_cast<double>(std::numeric_limits<float>::max());
}

void setJsonNumber(double v, Json& out) {
    out = v;
}

size_t readListSize(const Json& j, ReadContext& c) {
    if (!j.is_array()) c.fail(std::string("a list, got ") + jsonKind(j));
    return j.size();
}

// Does not check i, which must be below the size that readListSize returned.
const Json& listItem(const Json& j, size_t i) {
    return j[i];
}

// Starting from an empty array makes an empty list come out as [] and not as null.
void setJsonList(Json& out) {
    out = Json::array();
}

// The reference lasts only until the next append, which may move the items, so fill each item
// before adding another.
Json& appendToList(Json& list) {
    list.push_back(nullptr);
    return list.back();
}

// The scope is open while f runs, so a failure inside f points at the member and not at the whole
// object.
void forEachMember(const Json& j, ReadContext& c, const char* expected,
                   const std::function<void(const std::string& key, const Json& value)>& f) {
    if (!j.is_object()) c.fail(std::string(expected) + ", got " + jsonKind(j));
    for (auto it = j.begin(); it != j.end(); ++it) {
        ReadContext::Scope s(c, it.key());
        f(it.key(), it.value());
    }
}

void setJsonObject(Json& out) {
    out = Json::object();
}

// Adds the member as null when the key is missing, so the caller can write straight into the
// result.
Json& objectMember(Json& object, const std::string& key) {
    return object[key];
}

int readEnumValue(const Json& j, const char* const* names, int count, ReadContext& c) {
    if (j.is_number_integer()) {
        // Only the listed values; enumerations without a list of names take any int.
        const bool listed = count > 0;
        // Without this test an unsigned 18446744073709551615 would turn into -1 as a long long and
        // pass as an int. LLONG_MAX fails both range checks below instead.
        const bool big = j.is_number_unsigned() && j.get<unsigned long long>() > INT_MAX;
        const long long n = big ? LLONG_MAX : j.get<long long>();
        // With three names, 2 is returned and 3 falls through to the failure at the end.
        if (listed ? n >= 0 && n < count : n >= INT_MIN && n <= INT_MAX) return static_cast<int>(n);
    }
    if (j.is_string())
        for (int i = 0; i < count; ++i)
            if (j.get<std::string>() == names[i]) return i;
    c.fail(std::string("an enumeration value, got ") +
           (j.is_string() ? "\"" + j.get<std::string>() + "\"" : jsonKind(j)));
}

// A value with no name is written as its number, which is also what happens when count is 0.
void setJsonEnum(int v, const char* const* names, int count, Json& out) {
    if (v >= 0 && v < count)
        out = names[v];
    else
        out = v;
}

void Codec<bool>::read(const Json& j, bool& v, ReadContext& c) {
    if (!j.is_boolean()) c.fail(std::string("a boolean, got ") + jsonKind(j));
    v = j.get<bool>();
}

void Codec<bool>::write(bool v, Json& out) {
    out = v;
}

void Codec<std::string>::read(const Json& j, std::string& v, ReadContext& c) {
    if (!j.is_string()) c.fail(std::string("a string, got ") + jsonKind(j));
    v = j.get<std::string>();
}

void Codec<std::string>::write(const std::string& v, Json& out) {
    out = v;
}

namespace {

template <int N>
void readFloats(const Json& j, float* out, ReadContext& c, const char* what) {
    // Writes to out as it goes, so a bad later item leaves the earlier ones changed. Callers pass
    // the address of x and rely on the other components following it in memory.
    if (!j.is_array() || j.size() != N) c.fail(what);
    for (int i = 0; i < N; ++i) {
        if (!j[i].is_number()) c.fail(what);
        // Opened after the kind check: an item that is not a number is reported at the list, one
        // out of range at its own index.
        ReadContext::Scope s(c, static_cast<size_t>(i));
        out[i] = static_cast<float>(finiteNumber(j[i], c));
    }
}

}  // namespace

void Codec<vec2>::read(const Json& j, vec2& v, ReadContext& c) {
    readFloats<2>(j, &v.x, c, "[x, y] as two numbers");
}

void Codec<vec2>::write(const vec2& v, Json& out) {
    out = Json::array({v.x, v.y});
}

void Codec<vec3>::read(const Json& j, vec3& v, ReadContext& c) {
    readFloats<3>(j, &v.x, c, "[x, y, z] as three numbers");
}

void Codec<vec3>::write(const vec3& v, Json& out) {
    out = Json::array({v.x, v.y, v.z});
}

void Codec<vec4>::read(const Json& j, vec4& v, ReadContext& c) {
    readFloats<4>(j, &v.x, c, "[x, y, z, w] as four numbers");
}

void Codec<vec4>::write(const vec4& v, Json& out) {
    out = Json::array({v.x, v.y, v.z, v.w});
}

void Codec<quat>::read(const Json& j, quat& q, ReadContext& c) {
    // Read into a local first, so a failure leaves q untouched.
    vec3 e;
    readFloats<3>(j, &e.x, c, "Euler angles [x, y, z] in degrees");
    q = quatFromEuler(e);
}

void Codec<quat>::write(const quat& q, Json& out) {
    Codec<vec3>::write(eulerFromQuat(q), out);
}

Component* findComponentOn(SceneObject& o, std::string_view typeName) {
    return o.getComponent(typeName);
}

std::string objectPath(const SceneObject* o) {
    return o ? o->transform().path() : std::string();
}

// The type is written out so that reading looks the component up by name, not by taking the first
// one that fits the field.
void componentRefJson(const Component* c, Json& out) {
    if (!c)
        out = nullptr;
    else
        out = "@" + objectPath(&c->object()) + ":" + c->type().name;
}

void Codec<Colour>::read(const Json& j, Colour& v, ReadContext& c) {
    if (j.is_string()) {
        if (!parseHexColour(j.get<std::string>(), v)) c.fail("a colour \"#rrggbb\" or \"#rrggbbaa\"");
        return;
    }
    if (j.is_array() && (j.size() == 3 || j.size() == 4)) {
        // Alpha starts at 1, so [1, 0.5, 0] gives an opaque colour. v is set only after all
        // components have been read.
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

void Codec<Colour>::write(const Colour& v, Json& out) {
    out = Json::array({v.r, v.g, v.b, v.a});
}

void Codec<Ref<SceneObject>>::read(const Json& j, Ref<SceneObject>& v, ReadContext& c) {
    if (j.is_null()) {
        v = nullptr;
        return;
    }
    // The type is requested only to have it cut off the path: "@Door:Collider" resolves to the
    // object Door.
    std::string type;
    v = resolveObjectRef(j, c, &type);
}

void Codec<Ref<SceneObject>>::write(const Ref<SceneObject>& v, Json& out) {
    if (v)
        out = "@" + objectPath(v.get());
    else
        out = nullptr;
}

// [SECTION] assets

struct AssetLibrary::Impl {
    // Recursive because load holds it while a loader runs, and a loader may load further assets on
    // the same thread.
    mutable std::recursive_mutex mutex;
    std::unordered_map<std::string, Loader> loaders;
    std::unordered_map<std::string, std::shared_ptr<void>> cache;  // "kind|spec"
    // Keyed by address; entries for loaded assets are dropped together with the cache, which until
    // then keeps those assets alive.
    std::unordered_map<const void*, Json> specs;
    // Assets made by code: they cannot be loaded again, so clearing the cache keeps them.
    std::unordered_map<std::string, std::shared_ptr<void>> put;
};

AssetLibrary& AssetLibrary::global() {
    static AssetLibrary lib;
    return lib;
}

// A single static instance, so the state would be shared even between separate AssetLibrary
// objects.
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

// For the kind "mesh", both "mesh:rock" and "rock" become the key mesh|"rock", so they share one
// asset. A loader that throws or returns null leaves nothing in the cache, and the next call tries
// again.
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
    // A name is stored with its kind in front, a form that load accepts again; an object is kept
    // as it was given.
    im.specs[a.get()] = spec.is_string() ? Json(kind + ":" + spec.get<std::string>()) : spec;
    return a;
}

void AssetLibrary::put(const std::string& kind, const std::string& name, std::shared_ptr<void> asset) {
    std::lock_guard lock(impl().mutex);
    impl().specs[asset.get()] = kind + ":" + name;
    // Must match the key that load builds, quotes included, so name is given without the "kind:"
    // prefix.
    const std::string key = kind + "|" + Json(name).dump();
    impl().cache[key] = asset;
    impl().put[key] = std::move(asset);
}

void AssetLibrary::specOf(const void* asset, Json& out) const {
    std::lock_guard lock(impl().mutex);
    auto it = impl().specs.find(asset);
    if (it == impl().specs.end())
        out = nullptr;
    else
        out = it->second;
}

// Holders of a dropped asset keep it through their own pointers, but specOf then gives null for
// it.
void AssetLibrary::clearCache() {
    std::lock_guard lock(impl().mutex);
    Impl& im = impl();
    // Reset first to the assets put by code; the specs of everything else are then removed by
    // comparing addresses.
    im.cache = im.put;
    std::erase_if(im.specs, [&](const auto& kv) {
        for (auto& [k, a] : im.put)
            if (a.get() == kv.first) return false;
        return true;
    });
}

}  // namespace ws
