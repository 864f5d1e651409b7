// How a value of each field kind is read from and written to JSON.
//
// Content files and the automation driver share these. Readers report a wrong value through
// ReadContext::fail, which names the file, the JSON pointer and what was expected.
#pragma once

#include <climits>
#include <cmath>
#include <functional>
#include <limits>
#include <memory>
#include <string>
#include <string_view>
#include <type_traits>
#include <vector>

#include "platform/core/json.h"
#include "platform/core/math.h"
#include "platform/core/object.h"
#include "platform/core/reflect.h"

namespace ws {

class SceneObject;
class Component;
class TypeInfo;

// Where a value is being read from, and how object paths are resolved there.
class ReadContext {
  public:
    ReadContext(std::string file, std::string pointer = "")
        : file(std::move(file)), pointer(std::move(pointer)) {}
    std::string file;
    std::string pointer;
    // Resolves "Canvas/Panel" (without the '@'); may be empty where no objects can be named.
    std::function<SceneObject*(std::string_view path)> findObject;

    [[noreturn]] void fail(const std::string& expected) const { throw ContentError(file, pointer, expected); }

    // Appends "/key" to the pointer for the life of the scope.
    class Scope {
      public:
        Scope(ReadContext& c, std::string_view key) : c_(c), len_(c.pointer.size()) {
            c.pointer += '/';
            for (char ch : key) {  // JSON pointer escaping
                if (ch == '~')
                    c.pointer += "~0";
                else if (ch == '/')
                    c.pointer += "~1";
                else
                    c.pointer += ch;
            }
        }
        Scope(ReadContext& c, size_t index) : Scope(c, std::to_string(index)) {}
        ~Scope() { c_.pointer.resize(len_); }

      private:
        ReadContext& c_;
        size_t len_;
    };
};

// Resolves "@path" and "@path:Type" references for ReadContext users.
SceneObject* resolveObjectRef(const Json& j, ReadContext& ctx, std::string* componentType);
Component* findComponentOn(SceneObject& o, std::string_view typeName);
std::string objectPath(const SceneObject* o);
Json componentRefJson(const Component* c);

template <class R>
struct RefTarget;
template <class X>
struct RefTarget<Ref<X>> {
    using type = X;
};

// Assets are shared, immutable resources (meshes, materials, textures, clips, templates) named in
// files as "kind:name" or made from an inline {"gen": ...} description.
template <class A>
concept AssetType = requires {
    A::assetKind;
};

class AssetLibrary {
  public:
    using Loader = std::function<std::shared_ptr<void>(const Json& spec, ReadContext& ctx)>;
    static AssetLibrary& global();

    void addLoader(const std::string& kind, Loader loader);
    bool hasLoader(const std::string& kind) const;
    // Loads (or returns the cached) asset of `kind` described by spec; thread-safe.
    std::shared_ptr<void> load(const std::string& kind, const Json& spec, ReadContext& ctx);
    template <AssetType A>
    std::shared_ptr<A> load(const Json& spec, ReadContext& ctx) {
        return std::static_pointer_cast<A>(load(std::string(A::assetKind), spec, ctx));
    }
    // Registers an asset made by code under a name, so files can refer to it.
    void put(const std::string& kind, const std::string& name, std::shared_ptr<void> asset);
    // The description an asset was loaded from, for the driver; null when unknown.
    Json specOf(const void* asset) const;
    // Forgets loaded assets (so files are read again); assets put by code stay.
    void clearCache();

  private:
    struct Impl;
    Impl& impl() const;
};

// [SECTION] codecs

// A number that fits a float (finite, at most about 3.4e38 either way); anything else fails at `c`.
double finiteNumber(const Json& j, ReadContext& c);

template <class T, class = void>
struct Codec;

template <>
struct Codec<bool> {
    static const char* kind() { return "a boolean"; }
    static void read(const Json& j, bool& v, ReadContext& c) {
        if (!j.is_boolean()) c.fail(std::string("a boolean, got ") + jsonKind(j));
        v = j.get<bool>();
    }
    static Json write(bool v) { return v; }
};

template <class T>
struct Codec<T, std::enable_if_t<std::is_integral_v<T> && !std::is_same_v<T, bool>>> {
    static const char* kind() { return "a whole number"; }
    static void read(const Json& j, T& v, ReadContext& c) {
        using L = std::numeric_limits<T>;
        bool inside = false;
        if (j.is_number_unsigned()) {
            inside = j.get<unsigned long long>() <= static_cast<unsigned long long>(L::max());
        } else if (j.is_number_integer()) {
            const long long n = j.get<long long>();
            inside =
                (L::is_signed || n >= 0) && (!L::is_signed || n >= static_cast<long long>(L::min())) &&
                (n < 0 || static_cast<unsigned long long>(n) <= static_cast<unsigned long long>(L::max()));
        } else if (j.is_number_float()) {
            // A whole value inside the range; the comparison is false for NaN.
            const double d = j.get<double>();
            if (!(d >= static_cast<double>(L::min()) && d <= static_cast<double>(L::max()) &&
                  d == std::floor(d)))
                c.fail(std::string("a whole number from ") + std::to_string(L::min()) + " to " +
                       std::to_string(L::max()) + ", got " + j.dump());
            v = static_cast<T>(d);
            return;
        } else {
            c.fail(std::string("a whole number, got ") + jsonKind(j));
        }
        if (!inside)
            c.fail(std::string("a whole number from ") + std::to_string(L::min()) + " to " +
                   std::to_string(L::max()) + ", got " + j.dump());
        v = j.get<T>();
    }
    static Json write(T v) { return v; }
};

template <class T>
struct Codec<T, std::enable_if_t<std::is_floating_point_v<T>>> {
    static const char* kind() { return "a number"; }
    static void read(const Json& j, T& v, ReadContext& c) {
        if (!j.is_number()) c.fail(std::string("a number, got ") + jsonKind(j));
        v = static_cast<T>(finiteNumber(j, c));
    }
    static Json write(T v) { return v; }
};

template <>
struct Codec<std::string> {
    static const char* kind() { return "a string"; }
    static void read(const Json& j, std::string& v, ReadContext& c) {
        if (!j.is_string()) c.fail(std::string("a string, got ") + jsonKind(j));
        v = j.get<std::string>();
    }
    static Json write(const std::string& v) { return v; }
};

template <int N>
void readFloats(const Json& j, float* out, ReadContext& c, const char* what) {
    if (!j.is_array() || j.size() != N) c.fail(what);
    for (int i = 0; i < N; ++i) {
        if (!j[i].is_number()) c.fail(what);
        ReadContext::Scope s(c, static_cast<size_t>(i));
        out[i] = static_cast<float>(finiteNumber(j[i], c));
    }
}

template <>
struct Codec<vec2> {
    static const char* kind() { return "[x, y]"; }
    static void read(const Json& j, vec2& v, ReadContext& c) {
        readFloats<2>(j, &v.x, c, "[x, y] as two numbers");
    }
    static Json write(const vec2& v) { return Json::array({v.x, v.y}); }
};
template <>
struct Codec<vec3> {
    static const char* kind() { return "[x, y, z]"; }
    static void read(const Json& j, vec3& v, ReadContext& c) {
        readFloats<3>(j, &v.x, c, "[x, y, z] as three numbers");
    }
    static Json write(const vec3& v) { return Json::array({v.x, v.y, v.z}); }
};
template <>
struct Codec<vec4> {
    static const char* kind() { return "[x, y, z, w]"; }
    static void read(const Json& j, vec4& v, ReadContext& c) {
        readFloats<4>(j, &v.x, c, "[x, y, z, w] as four numbers");
    }
    static Json write(const vec4& v) { return Json::array({v.x, v.y, v.z, v.w}); }
};
// Rotations are written as Euler angles in degrees.
template <>
struct Codec<quat> {
    static const char* kind() { return "Euler angles [x, y, z] in degrees"; }
    static void read(const Json& j, quat& q, ReadContext& c) {
        vec3 e;
        readFloats<3>(j, &e.x, c, "Euler angles [x, y, z] in degrees");
        q = quatFromEuler(e);
    }
    static Json write(const quat& q) { return Codec<vec3>::write(eulerFromQuat(q)); }
};
template <>
struct Codec<Colour> {
    static const char* kind() { return "a colour (\"#rrggbb\", \"#rrggbbaa\" or [r, g, b, a])"; }
    static void read(const Json& j, Colour& v, ReadContext& c);
    static Json write(const Colour& v);
};

template <class T>
struct Codec<std::vector<T>> {
    static std::string kindText() { return std::string("a list of ") + Codec<T>::kind(); }
    static const char* kind() {
        static const std::string k = kindText();
        return k.c_str();
    }
    static void read(const Json& j, std::vector<T>& v, ReadContext& c) {
        if (!j.is_array()) c.fail(std::string("a list, got ") + jsonKind(j));
        std::vector<T> out(j.size());
        for (size_t i = 0; i < j.size(); ++i) {
            ReadContext::Scope s(c, i);
            Codec<T>::read(j[i], out[i], c);
        }
        v = std::move(out);
    }
    static Json write(const std::vector<T>& v) {
        Json a = Json::array();
        for (const T& x : v) a.push_back(Codec<T>::write(x));
        return a;
    }
};

template <>
struct Codec<Ref<SceneObject>> {
    static const char* kind() { return "an object path (\"@Parent/Child\") or null"; }
    static void read(const Json& j, Ref<SceneObject>& v, ReadContext& c);
    static Json write(const Ref<SceneObject>& v);
};

// A reference to a component: "@path" takes the first component of the field's type on that
// object, "@path:Type" names the type.
template <class T>
struct Codec<Ref<T>, std::enable_if_t<std::is_base_of_v<Component, T>>> {
    static const char* kind() { return "a component path (\"@Object\" or \"@Object:Type\") or null"; }
    static void read(const Json& j, Ref<T>& v, ReadContext& c) {
        if (j.is_null()) {
            v = nullptr;
            return;
        }
        std::string type;
        SceneObject* o = resolveObjectRef(j, c, &type);
        T* found = nullptr;
        if (!type.empty()) {
            found = dynamic_cast<T*>(findComponentOn(*o, type));
            if (!found) c.fail("a component of type " + type + " that fits this field on " + objectPath(o));
        } else {
            found = firstOf(*o);
            if (!found)
                c.fail(std::string("an object with a component that fits this field; ") + objectPath(o) +
                       " has none");
        }
        v = found;
    }
    static Json write(const Ref<T>& v) { return componentRefJson(v.get()); }
    static T* firstOf(SceneObject& o);
};

// Enums: a number, or a name when EnumNames<E> (platform/core/reflect.h) lists them.
template <class E>
struct Codec<E, std::enable_if_t<std::is_enum_v<E>>> {
    static const char* kind() { return "an enumeration value (a name or a number)"; }
    static void read(const Json& j, E& v, ReadContext& c) {
        if (j.is_number_integer()) {
            // Only the listed values; enumerations without a list of names take any int.
            const bool listed = EnumNames<E>::count > 0;
            const bool big = j.is_number_unsigned() && j.get<unsigned long long>() > INT_MAX;
            const long long n = big ? LLONG_MAX : j.get<long long>();
            if (listed ? n >= 0 && n < EnumNames<E>::count : n >= INT_MIN && n <= INT_MAX) {
                v = static_cast<E>(n);
                return;
            }
        }
        if (j.is_string())
            for (int i = 0; i < EnumNames<E>::count; ++i)
                if (j.get<std::string>() == EnumNames<E>::names[i]) {
                    v = static_cast<E>(i);
                    return;
                }
        c.fail(std::string("an enumeration value, got ") +
               (j.is_string() ? "\"" + j.get<std::string>() + "\"" : jsonKind(j)));
    }
    static Json write(E v) {
        int i = static_cast<int>(v);
        if (i >= 0 && i < EnumNames<E>::count) return EnumNames<E>::names[i];
        return i;
    }
};

template <AssetType A>
struct Codec<std::shared_ptr<A>> {
    static const char* kind() { return "an asset name or description"; }
    static void read(const Json& j, std::shared_ptr<A>& v, ReadContext& c) {
        if (j.is_null()) {
            v = nullptr;
            return;
        }
        v = AssetLibrary::global().load<A>(j, c);
    }
    static Json write(const std::shared_ptr<A>& v) {
        return v ? AssetLibrary::global().specOf(v.get()) : Json();
    }
};

}  // namespace ws
