/*
 * Reads, writes and runs listeners that name an operation on a component. Reading resolves the
 * target first, because its type decides which operation names are valid and whether an argument
 * is allowed. Running looks the operation up again by name and passes either the listener's own
 * argument or the widget's value.
 */
#include "platform/ui/ui_call.h"

#include "platform/core/json.h"
#include "platform/core/log.h"
#include "platform/core/registry.h"
#include "platform/core/scene_object.h"

namespace ws {

void UiCall::run(const Arg& value) const {
    Component* c = target.get();
    if (!c || c->removed()) return;
    const Arg& a = hasArg ? arg : value;
    const OpInfo* op = c->type().findOp(this->op);
    // A sequence has no OpInfo, so `op` can be null here and the call still goes ahead. An
    // operation taking a reference may also run with an empty argument; other kinds that need a
    // value are skipped.
    if (op && op->arg != ArgKind::None && op->arg != ArgKind::Ref &&
        std::holds_alternative<std::monostate>(a)) {
        // Read from a file, this was accepted because a value-passing widget could supply it.
        logWarning("ui", "%s.%s on %s takes an argument and the listener gives none; skipped",
                   c->type().name.c_str(), this->op.c_str(), objectPath(&c->object()).c_str());
        return;
    }
    c->call(this->op, a);
}

void Codec<UiCall>::read(const Json& j, UiCall& v, ReadContext& c) {
    if (!j.is_object()) c.fail(std::string(kind()) + ", got " + jsonKind(j));
    for (auto it = j.begin(); it != j.end(); ++it)
        if (it.key() != "target" && it.key() != "op" && it.key() != "arg") {
            ReadContext::Scope s(c, it.key());
            c.fail("one of \"target\", \"op\", \"arg\"; \"" + it.key() + "\" is not a listener field");
        }
    UiCall out;
    {
        ReadContext::Scope s(c, "target");
        if (!j.contains("target") || j["target"].is_null()) c.fail("a target component (\"@Object:Type\")");
        Codec<Ref<Component>>::read(j["target"], out.target, c);
    }
    const TypeInfo& type = out.target->type();
    const OpInfo* op = nullptr;
    {
        ReadContext::Scope s(c, "op");
        if (!j.contains("op") || !j["op"].is_string()) c.fail("an operation name");
        out.op = j["op"].get<std::string>();
        op = type.findOp(out.op);
        // Sequences of the type are accepted under the same key as operations. They leave `op`
        // null, which makes the check below refuse an "arg" for them.
        if (!op && !type.findSequence(out.op))
            c.fail("an operation of " + type.name + "; \"" + out.op + "\" is not one");
    }
    if (j.contains("arg")) {
        ReadContext::Scope s(c, "arg");
        if (!op || op->arg == ArgKind::None)
            c.fail("no argument: " + type.name + "." + out.op + " takes none");
        out.arg = argFromJson(j["arg"], op->arg, c);
        out.hasArg = true;
    }
    // The caller's value is replaced only after every field has been checked.
    v = std::move(out);
}

void Codec<UiCall>::write(const UiCall& v, Json& out) {
    out = Json::object();
    componentRefJson(v.target.get(), out["target"]);
    out["op"] = v.op;
    if (v.hasArg) out["arg"] = argToJson(v.arg);
}

}  // namespace ws
