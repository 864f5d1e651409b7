/*
 * Looks up types and their members, and turns operation arguments into and out of JSON. The
 * registry owns the type records, and its two maps, by name and by C++ type, point into them. Each
 * record is allocated separately, so a pointer to one stays good while more types are added.
 */
#include "platform/core/registry.h"

#include <cxxabi.h>

#include <cstdlib>

#include "platform/core/json.h"

namespace ws {

// __cxa_demangle returns memory from malloc, hence free, which also accepts the null left by a
// failure; the raw name is then used.
std::string readableTypeName(const std::type_info& type) {
    int status = 0;
    char* name = abi::__cxa_demangle(type.name(), nullptr, nullptr, &status);
    std::string out = status == 0 && name ? name : type.name();
    std::free(name);
    return out;
}

namespace {
template <class V>
auto findNamed(const V& v, std::string_view n) -> decltype(&v[0]) {
    // Later entries win, so a type's own members shadow those it inherits.
    for (auto it = v.rbegin(); it != v.rend(); ++it)
        if (it->name == n) return &*it;
    return nullptr;
}
}  // namespace

const FieldInfo* TypeInfo::findField(std::string_view n) const {
    return findNamed(fields, n);
}
const FieldInfo* TypeInfo::findStaticField(std::string_view n) const {
    // inherits copies fields, operations and sequences but not class-wide fields, so these are
    // searched along the base chain, nearest type first.
    for (const TypeInfo* t = this; t; t = t->base)
        if (auto* f = findNamed(t->staticFields, n)) return f;
    return nullptr;
}
const OpInfo* TypeInfo::findOp(std::string_view n) const {
    return findNamed(ops, n);
}
const SequenceInfo* TypeInfo::findSequence(std::string_view n) const {
    return findNamed(sequences, n);
}

bool TypeInfo::derivesFrom(const TypeInfo& other) const {
    for (const TypeInfo* t = this; t; t = t->base)
        if (t == &other) return true;
    return false;
}

// Built on the first call, so types registered at program start do not depend on the order of
// static initialisers.
Registry& Registry::global() {
    static Registry r;
    return r;
}

const TypeInfo* Registry::find(std::string_view name) const {
    auto it = byName_.find(std::string(name));
    return it == byName_.end() ? nullptr : it->second;
}

const TypeInfo* Registry::find(std::type_index cpp) const {
    auto it = byCpp_.find(cpp);
    return it == byCpp_.end() ? nullptr : it->second;
}

void Registry::resetClassWideValues() {
    for (auto& t : types_)
        for (FieldInfo& f : t->staticFields)
            if (f.reset) f.reset();
}

std::vector<const TypeInfo*> Registry::types() const {
    std::vector<const TypeInfo*> out;
    for (auto& t : types_) out.push_back(t.get());
    return out;
}

// The cases rely on ctx.fail not returning, or they would run into the next one. Bool takes
// numbers, 0 as false and 0.5 as true; Int takes true as 1 but refuses 1.5.
Arg argFromJson(const Json& j, ArgKind kind, ReadContext& ctx) {
    switch (kind) {
        case ArgKind::None:
            return {};
        case ArgKind::Bool:
            if (j.is_boolean()) return j.get<bool>();
            if (j.is_number()) return j.get<double>() != 0;
            ctx.fail(std::string("a boolean argument, got ") + jsonKind(j));
        case ArgKind::Int:
            if (j.is_number_integer()) return j.get<int>();
            if (j.is_boolean()) return j.get<bool>() ? 1 : 0;
            ctx.fail(std::string("a whole-number argument, got ") + jsonKind(j));
        case ArgKind::Float:
            if (j.is_number()) return j.get<float>();
            ctx.fail(std::string("a number argument, got ") + jsonKind(j));
        case ArgKind::String:
            if (j.is_string()) return j.get<std::string>();
            ctx.fail(std::string("a string argument, got ") + jsonKind(j));
        case ArgKind::Ref: {
            if (j.is_null()) return Ref<Object>();
            std::string type;
            SceneObject* o = resolveObjectRef(j, ctx, &type);
            // Without a component type in the reference the object itself is meant; with one, that
            // component must be on it.
            if (type.empty()) return Ref<Object>(o);
            Component* c = findComponentOn(*o, type);
            if (!c) ctx.fail("a component " + type + " on " + objectPath(o));
            return Ref<Object>(c);
        }
    }
    return {};
}

Json argToJson(const Arg& a) {
    if (auto* b = std::get_if<bool>(&a)) return *b;
    if (auto* i = std::get_if<int>(&a)) return *i;
    if (auto* f = std::get_if<float>(&a)) return *f;
    if (auto* s = std::get_if<std::string>(&a)) return *s;
    if (auto* r = std::get_if<Ref<Object>>(&a)) {
        Object* o = r->get();
        if (auto* so = dynamic_cast<SceneObject*>(o)) return "@" + objectPath(so);
        if (auto* c = dynamic_cast<Component*>(o)) {
            Json out;
            componentRefJson(c, out);
            return out;
        }
    }
    // Reached for no argument, an empty reference, or an object that is neither a scene object nor
    // a component.
    return nullptr;
}

}  // namespace ws
