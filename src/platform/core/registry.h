// The registry: one description of every component type and game-wide class, with its fields (for
// content files and the automation driver), class-wide fields, operations (delayed calls, upward
// messages, button bindings, animation events, the driver) and named sequences.
//
//   void TimerF::reflect(TypeBuilder<TimerF>& t) {
//       t.field("time", &TimerF::time).op("Lev_Com_Wait", &TimerF::Lev_Com_Wait);
//   }
//   Registry::global().add<TimerF>("TimerF");
//
// Content files are read only through it, so an unknown field is an error rather than a silent skip.
#pragma once

#include <functional>
#include <memory>
#include <stdexcept>
#include <string>
#include <string_view>
#include <type_traits>
#include <typeindex>
#include <typeinfo>
#include <unordered_map>
#include <vector>

#include "platform/core/arg.h"
#include "platform/core/codec.h"
#include "platform/core/component.h"
#include "platform/core/scene_object.h"
#include "platform/core/sequence.h"

namespace ws {

class Component;

// A C++ type's name as written in code ("ws::Gun"), for messages and for types made only from code.
std::string readableTypeName(const std::type_info& type);

struct FieldInfo {
    std::string name;
    std::string kind;  // what the field takes, in words: "a number", "a list of object paths"
    std::function<void(void* self, const Json&, ReadContext&)> read;
    std::function<void(const void* self, Json& out)> write;
    std::function<void()> reset;  // class-wide fields only: back to the value it had when registered
};

enum class ArgKind { None, Bool, Int, Float, String, Ref };

struct OpInfo {
    std::string name;
    ArgKind arg = ArgKind::None;
    std::function<void(void* self, const Arg&)> call;
};

struct SequenceInfo {
    std::string name;
    std::function<Sequence(void* self)> start;
};

class TypeInfo {
  public:
    TypeInfo(std::string name, std::type_index cpp) : name(std::move(name)), cpp(cpp) {}
    std::string name;
    std::type_index cpp;
    const TypeInfo* base = nullptr;
    bool isComponent = false;
    std::function<std::unique_ptr<Component>()> create;  // empty for abstract and non-component types
    void* (*fromComponent)(Component*) = nullptr;        // Component* -> most-derived object
    // Whether the class (or a base below Component) has its own onFrame, onLateFrame and
    // onPhysicsStep: the scene calls each hook only on components whose class has it.
    bool hasFrame = true, hasLateFrame = true, hasPhysicsStep = true;
    std::vector<FieldInfo> fields;
    std::vector<FieldInfo> staticFields;
    std::vector<OpInfo> ops;
    std::vector<SequenceInfo> sequences;

    const FieldInfo* findField(std::string_view n) const;
    const FieldInfo* findStaticField(std::string_view n) const;
    const OpInfo* findOp(std::string_view n) const;
    const SequenceInfo* findSequence(std::string_view n) const;
    bool derivesFrom(const TypeInfo& other) const;
};

// Turns an argument into the type an operation takes; bool, int and float convert among themselves.
// Throws std::invalid_argument when it cannot.
template <class P>
P convertArg(const Arg& a);
// Reads an operation's argument from JSON (the driver, button bindings in content files).
Arg argFromJson(const Json& j, ArgKind kind, ReadContext& ctx);
Json argToJson(const Arg& a);

template <class T>
class TypeBuilder {
  public:
    explicit TypeBuilder(TypeInfo& info) : info_(info) {}

    template <class M, class C>
    requires std::is_base_of_v<C, T> TypeBuilder& field(std::string name, M C::*member) {
        info_.fields.push_back(FieldInfo{std::move(name),
                                         Codec<M>::kind(),
                                         [member](void* self, const Json& j, ReadContext& ctx) {
                                             Codec<M>::read(j, static_cast<T*>(self)->*member, ctx);
                                         },
                                         [member](const void* self, Json& out) {
                                             Codec<M>::write(static_cast<const T*>(self)->*member, out);
                                         },
                                         {}});
        return *this;
    }

    // A class-wide value. Its value now (types register at program start) is kept as its start
    // value, which Registry::resetClassWideValues restores.
    template <class M>
    TypeBuilder& staticField(std::string name, M* ptr) {
        info_.staticFields.push_back(
            FieldInfo{std::move(name), Codec<M>::kind(),
                      [ptr](void*, const Json& j, ReadContext& ctx) { Codec<M>::read(j, *ptr, ctx); },
                      [ptr](const void*, Json& out) { Codec<M>::write(*ptr, out); },
                      [ptr, start = *ptr] { *ptr = start; }});
        return *this;
    }

    template <class C>
    requires std::is_base_of_v<C, T> TypeBuilder& op(std::string name, void (C::*fn)()) {
        info_.ops.push_back(OpInfo{std::move(name), ArgKind::None,
                                   [fn](void* self, const Arg&) { (static_cast<T*>(self)->*fn)(); }});
        return *this;
    }
    template <class C, class P>
    requires std::is_base_of_v<C, T> TypeBuilder& op(std::string name, void (C::*fn)(P)) {
        using Plain = std::remove_cvref_t<P>;
        info_.ops.push_back(OpInfo{std::move(name), argKindOf<Plain>(), [fn](void* self, const Arg& a) {
                                       (static_cast<T*>(self)->*fn)(convertArg<Plain>(a));
                                   }});
        return *this;
    }
    // An operation that returns a sequence is started as one when called or invoked by name.
    template <class C>
    requires std::is_base_of_v<C, T> TypeBuilder& sequence(std::string name, Sequence (C::*fn)()) {
        info_.sequences.push_back(
            SequenceInfo{name, [fn](void* self) { return (static_cast<T*>(self)->*fn)(); }});
        return *this;
    }

    // Takes every field, operation and sequence of a registered base type.
    template <class Base>
    requires std::is_base_of_v<Base, T> TypeBuilder& inherits();

  private:
    template <class P>
    static constexpr ArgKind argKindOf() {
        if constexpr (std::is_same_v<P, bool>)
            return ArgKind::Bool;
        else if constexpr (std::is_integral_v<P> || std::is_enum_v<P>)
            return ArgKind::Int;
        else if constexpr (std::is_floating_point_v<P>)
            return ArgKind::Float;
        else if constexpr (std::is_same_v<P, std::string> || std::is_same_v<P, std::string_view>)
            return ArgKind::String;
        else
            return ArgKind::Ref;
    }
    TypeInfo& info_;
};

class Registry {
  public:
    static Registry& global();

    // Registers T under `name` and runs T::reflect, when T has one. Components can then be created
    // by name; other classes carry class-wide fields or serve as records.
    template <class T>
    TypeInfo& add(const std::string& name);

    const TypeInfo* find(std::string_view name) const;
    template <class T>
    const TypeInfo& of() const {
        auto it = byCpp_.find(std::type_index(typeid(T)));
        if (it == byCpp_.end())
            throw std::logic_error("type not registered: " + readableTypeName(typeid(T)) +
                                   " (add it to its folder's register_types.cpp)");
        return *it->second;
    }
    const TypeInfo* find(std::type_index cpp) const;
    std::vector<const TypeInfo*> types() const;

    // Every registered class-wide value back at its start value, as a fresh run of the program has
    // them (tests call this between cases).
    void resetClassWideValues();

  private:
    std::vector<std::unique_ptr<TypeInfo>> types_;
    std::unordered_map<std::string, TypeInfo*> byName_;
    std::unordered_map<std::type_index, TypeInfo*> byCpp_;
};

// [SECTION] implementation of the templates

template <class T>
template <class Base>
requires std::is_base_of_v<Base, T> TypeBuilder<T>
&TypeBuilder<T>::inherits() {
    const TypeInfo& b = Registry::global().of<Base>();
    info_.base = &b;
    auto up = [](void* self) -> void* { return static_cast<Base*>(static_cast<T*>(self)); };
    auto cup = [](const void* self) -> const void* {
        return static_cast<const Base*>(static_cast<const T*>(self));
    };
    for (const FieldInfo& f : b.fields)
        info_.fields.push_back(
            FieldInfo{f.name,
                      f.kind,
                      [r = f.read, up](void* s, const Json& j, ReadContext& c) { r(up(s), j, c); },
                      [w = f.write, cup](const void* s, Json& out) { w(cup(s), out); },
                      {}});
    for (const OpInfo& o : b.ops)
        info_.ops.push_back(OpInfo{o.name, o.arg, [c = o.call, up](void* s, const Arg& a) { c(up(s), a); }});
    for (const SequenceInfo& q : b.sequences)
        info_.sequences.push_back(SequenceInfo{q.name, [st = q.start, up](void* s) { return st(up(s)); }});
    return *this;
}

template <class T>
TypeInfo& Registry::add(const std::string& name) {
    if (byName_.count(name)) throw std::logic_error("type registered twice: " + name);
    auto info = std::make_unique<TypeInfo>(name, std::type_index(typeid(T)));
    TypeInfo* p = info.get();
    types_.push_back(std::move(info));
    byName_[name] = p;
    byCpp_.emplace(std::type_index(typeid(T)), p);
    if constexpr (std::is_base_of_v<Component, T>) {
        p->isComponent = true;
        p->fromComponent = [](Component* c) -> void* { return static_cast<T*>(c); };
        // `&T::hook` names Component's own hook unless a class from Component to T declares one.
        using Hook = void (Component::*)();
        p->hasFrame = !std::is_same_v<decltype(&T::onFrame), Hook>;
        p->hasLateFrame = !std::is_same_v<decltype(&T::onLateFrame), Hook>;
        p->hasPhysicsStep = !std::is_same_v<decltype(&T::onPhysicsStep), Hook>;
        if constexpr (!std::is_abstract_v<T> && std::is_default_constructible_v<T>)
            p->create = [] { return std::unique_ptr<Component>(new T()); };
    }
    if constexpr (requires(TypeBuilder<T> & b) { T::reflect(b); }) {
        TypeBuilder<T> b(*p);
        T::reflect(b);
    }
    return *p;
}

template <class P>
P convertArg(const Arg& a) {
    if constexpr (std::is_same_v<P, bool> || std::is_integral_v<P> || std::is_floating_point_v<P> ||
                  std::is_enum_v<P>) {
        if (auto* b = std::get_if<bool>(&a)) return static_cast<P>(*b);
        if (auto* i = std::get_if<int>(&a)) return static_cast<P>(*i);
        if (auto* f = std::get_if<float>(&a)) return static_cast<P>(*f);
        throw std::invalid_argument("expected a number or a boolean argument");
    } else if constexpr (std::is_same_v<P, std::string>) {
        if (auto* s = std::get_if<std::string>(&a)) return *s;
        throw std::invalid_argument("expected a string argument");
    } else if constexpr (std::is_same_v<P, std::string_view>) {
        if (auto* s = std::get_if<std::string>(&a)) return *s;
        throw std::invalid_argument("expected a string argument");
    } else {
        // Ref<X> or X*: an object reference.
        Object* o = nullptr;
        if (auto* r = std::get_if<Ref<Object>>(&a))
            o = r->get();
        else if (!std::holds_alternative<std::monostate>(a))
            throw std::invalid_argument("expected an object argument");
        if constexpr (std::is_pointer_v<P>) {
            using X = std::remove_pointer_t<P>;
            return o ? dynamic_cast<X*>(o) : nullptr;
        } else {
            using X = typename RefTarget<P>::type;
            return P(o ? dynamic_cast<X*>(o) : nullptr);
        }
    }
}

}  // namespace ws

namespace ws {

// Plain records: classes with a reflect function that are neither components nor assets are read
// from JSON objects field by field.
template <class T>
concept RecordType = !std::is_base_of_v<Component, T> && !AssetType<T> && requires(TypeBuilder<T> & b) {
    T::reflect(b);
};

template <class T>
requires RecordType<T>
struct Codec<T, void> {
    static const TypeInfo& info() {
        static const TypeInfo ti = [] {
            TypeInfo t(readableTypeName(typeid(T)), std::type_index(typeid(T)));
            TypeBuilder<T> b(t);
            T::reflect(b);
            return t;
        }();
        return ti;
    }
    static const char* kind() { return "an object of named fields"; }
    static void read(const Json& j, T& v, ReadContext& c) {
        forEachMember(j, c, "an object of named fields", [&](const std::string& key, const Json& value) {
            const FieldInfo* f = info().findField(key);
            if (!f) c.fail("a known field; \"" + key + "\" is not one");
            f->read(&v, value, c);
        });
    }
    static void write(const T& v, Json& out) {
        setJsonObject(out);
        for (const FieldInfo& f : info().fields) f.write(&v, objectMember(out, f.name));
    }
};

}  // namespace ws

namespace ws {
template <class T>
T* Codec<Ref<T>, std::enable_if_t<std::is_base_of_v<Component, T>>>::firstOf(SceneObject& o) {
    return o.getComponent<T>();
}

template <class T>
T& SceneObject::addComponent() {
    // Types made only from code (tests, helpers) need no registration: they are described on first
    // use, under their readable C++ name.
    Registry& r = Registry::global();
    const TypeInfo* t = r.find(std::type_index(typeid(T)));
    if (!t) t = &r.add<T>(readableTypeName(typeid(T)));
    return static_cast<T&>(addComponent(*t));
}
}  // namespace ws
