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

#include "platform/core/json_fwd.h"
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
// "@path:Type" for a component, null for none.
void componentRefJson(const Component* c, Json& out);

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
    void specOf(const void* asset, Json& out) const;
    // Forgets loaded assets (so files are read again); assets put by code stay.
    void clearCache();

  private:
    struct Impl;
    Impl& impl() const;
};

// [SECTION] codecs
//
// A codec reads a value from JSON and writes it into a JSON value it is given. The codecs below only
// pass values on; what looks into them is in codec.cpp, so the many files that describe their fields
// never compile the JSON library.

// A number that fits a float (finite, at most about 3.4e38 either way); anything else fails at `c`.
double finiteNumber(const Json& j, ReadContext& c);

// The steps the generic codecs are made of.
bool jsonIsNull(const Json& j);
void setJsonNull(Json& out);
// A whole number from min to max; anything else fails at `c`.
long long readWholeNumber(const Json& j, long long min, long long max, ReadContext& c);
unsigned long long readWholeNumber(const Json& j, unsigned long long max, ReadContext& c);
void setJsonNumber(long long v, Json& out);
void setJsonNumber(unsigned long long v, Json& out);
// Any number that fits a float; anything else fails at `c`.
double readNumber(const Json& j, ReadContext& c);
// readNumber's value when it would accept `j`, without a context: false when it would fail.
bool plainNumber(const Json& j, double& out);
void setJsonNumber(double v, Json& out);
// A list's length; anything but a list fails at `c`.
size_t readListSize(const Json& j, ReadContext& c);
const Json& listItem(const Json& j, size_t i);
void setJsonList(Json& out);
Json& appendToList(Json& list);
// Calls `f` with each member of an object, inside a scope named after its key; anything but an
// object fails at `c` with `expected`.
void forEachMember(const Json& j, ReadContext& c, const char* expected,
                   const std::function<void(const std::string& key, const Json& value)>& f);
void setJsonObject(Json& out);
Json& objectMember(Json& object, const std::string& key);
// An enumeration value by name (from `names`) or by number; with no names any int.
int readEnumValue(const Json& j, const char* const* names, int count, ReadContext& c);
void setJsonEnum(int v, const char* const* names, int count, Json& out);

template <class T, class = void>
struct Codec;

template <>
struct Codec<bool> {
    static const char* kind() { return "a boolean"; }
    static void read(const Json& j, bool& v, ReadContext& c);
    static void write(bool v, Json& out);
};

template <class T>
struct Codec<T, std::enable_if_t<std::is_integral_v<T> && !std::is_same_v<T, bool>>> {
    static const char* kind() { return "a whole number"; }
    static void read(const Json& j, T& v, ReadContext& c) {
        using L = std::numeric_limits<T>;
        if constexpr (L::is_signed)
            v = static_cast<T>(
                readWholeNumber(j, static_cast<long long>(L::min()), static_cast<long long>(L::max()), c));
        else
            v = static_cast<T>(readWholeNumber(j, static_cast<unsigned long long>(L::max()), c));
    }
    static void write(T v, Json& out) {
        if constexpr (std::numeric_limits<T>::is_signed)
            setJsonNumber(static_cast<long long>(v), out);
        else
            setJsonNumber(static_cast<unsigned long long>(v), out);
    }
};

template <class T>
struct Codec<T, std::enable_if_t<std::is_floating_point_v<T>>> {
    static const char* kind() { return "a number"; }
    static void read(const Json& j, T& v, ReadContext& c) { v = static_cast<T>(readNumber(j, c)); }
    static void write(T v, Json& out) { setJsonNumber(static_cast<double>(v), out); }
};

template <>
struct Codec<std::string> {
    static const char* kind() { return "a string"; }
    static void read(const Json& j, std::string& v, ReadContext& c);
    static void write(const std::string& v, Json& out);
};

template <>
struct Codec<vec2> {
    static const char* kind() { return "[x, y]"; }
    static void read(const Json& j, vec2& v, ReadContext& c);
    static void write(const vec2& v, Json& out);
};
template <>
struct Codec<vec3> {
    static const char* kind() { return "[x, y, z]"; }
    static void read(const Json& j, vec3& v, ReadContext& c);
    static void write(const vec3& v, Json& out);
};
template <>
struct Codec<vec4> {
    static const char* kind() { return "[x, y, z, w]"; }
    static void read(const Json& j, vec4& v, ReadContext& c);
    static void write(const vec4& v, Json& out);
};
// Rotations are written as Euler angles in degrees.
template <>
struct Codec<quat> {
    static const char* kind() { return "Euler angles [x, y, z] in degrees"; }
    static void read(const Json& j, quat& q, ReadContext& c);
    static void write(const quat& q, Json& out);
};
template <>
struct Codec<Colour> {
    static const char* kind() { return "a colour (\"#rrggbb\", \"#rrggbbaa\" or [r, g, b, a])"; }
    static void read(const Json& j, Colour& v, ReadContext& c);
    static void write(const Colour& v, Json& out);
};

template <class T>
struct Codec<std::vector<T>> {
    static std::string kindText() { return std::string("a list of ") + Codec<T>::kind(); }
    static const char* kind() {
        static const std::string k = kindText();
        return k.c_str();
    }
    static void read(const Json& j, std::vector<T>& v, ReadContext& c) {
        const size_t n = readListSize(j, c);
        std::vector<T> out(n);
        for (size_t i = 0; i < n; ++i) {
            const Json& item = listItem(j, i);
            if constexpr (std::is_floating_point_v<T>) {
                // Long lists of numbers (a height field) name their place only for a bad item.
                double d = 0;
                if (plainNumber(item, d)) {
                    out[i] = static_cast<T>(d);
                    continue;
                }
            }
            ReadContext::Scope s(c, i);
            Codec<T>::read(item, out[i], c);
        }
        v = std::move(out);
    }
    static void write(const std::vector<T>& v, Json& out) {
        setJsonList(out);
        for (const T& x : v) Codec<T>::write(x, appendToList(out));
    }
};

template <>
struct Codec<Ref<SceneObject>> {
    static const char* kind() { return "an object path (\"@Parent/Child\") or null"; }
    static void read(const Json& j, Ref<SceneObject>& v, ReadContext& c);
    static void write(const Ref<SceneObject>& v, Json& out);
};

// A reference to a component: "@path" takes the first component of the field's type on that
// object, "@path:Type" names the type.
template <class T>
struct Codec<Ref<T>, std::enable_if_t<std::is_base_of_v<Component, T>>> {
    static const char* kind() { return "a component path (\"@Object\" or \"@Object:Type\") or null"; }
    static void read(const Json& j, Ref<T>& v, ReadContext& c) {
        if (jsonIsNull(j)) {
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
    static void write(const Ref<T>& v, Json& out) { componentRefJson(v.get(), out); }
    static T* firstOf(SceneObject& o);
};

// Enums: a number, or a name when EnumNames<E> (platform/core/reflect.h) lists them.
template <class E>
struct Codec<E, std::enable_if_t<std::is_enum_v<E>>> {
    static const char* kind() { return "an enumeration value (a name or a number)"; }
    static void read(const Json& j, E& v, ReadContext& c) {
        v = static_cast<E>(readEnumValue(j, EnumNames<E>::names, EnumNames<E>::count, c));
    }
    static void write(E v, Json& out) {
        setJsonEnum(static_cast<int>(v), EnumNames<E>::names, EnumNames<E>::count, out);
    }
};

template <AssetType A>
struct Codec<std::shared_ptr<A>> {
    static const char* kind() { return "an asset name or description"; }
    static void read(const Json& j, std::shared_ptr<A>& v, ReadContext& c) {
        if (jsonIsNull(j)) {
            v = nullptr;
            return;
        }
        v = AssetLibrary::global().load<A>(j, c);
    }
    static void write(const std::shared_ptr<A>& v, Json& out) {
        if (v)
            AssetLibrary::global().specOf(v.get(), out);
        else
            setJsonNull(out);
    }
};

}  // namespace ws
