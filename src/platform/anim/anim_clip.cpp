/*
 * Turns clip JSON into AnimationClip objects and reads curve values back at a given time. Loading
 * starts in loadAnimationClip, which takes an inline object or finds the named file, and hands
 * either to fromJson. That checks curves and events and leaves both in time order. The sampling
 * methods depend on this order: they share one search, locate, which needs at least one key. A
 * ReadContext goes along with the parsing, and nested Scopes record the position in the JSON that
 * a failure reports.
 */
#include "platform/anim/anim_clip.h"

#include <algorithm>
#include <filesystem>

#include "platform/core/json.h"
#include "platform/core/paths.h"

namespace ws {

namespace {

// Index of the last key at or before `seconds` and the blend toward the next one.
struct KeySpan {
    size_t i = 0;
    float t = 0;
};

// Needs at least one key. Times outside the curve clamp to the first or last key with t = 0, so
// upper_bound only sees times that have a key on both sides. With keys at 0, 0.3 and 0.8 s, 0.55 s
// finds next = 2 and returns key 1 with t = 0.25 / 0.5 = 0.5.
KeySpan locate(const std::vector<ClipKey>& keys, float seconds, bool smooth) {
    if (keys.size() == 1 || seconds <= keys.front().time) return {0, 0};
    if (seconds >= keys.back().time) return {keys.size() - 1, 0};
    auto it = std::upper_bound(keys.begin(), keys.end(), seconds,
                               [](float s, const ClipKey& k) { return s < k.time; });
    const size_t next = static_cast<size_t>(it - keys.begin());
    const ClipKey& a = keys[next - 1];
    const ClipKey& b = keys[next];
    float t = b.time > a.time ? (seconds - a.time) / (b.time - a.time) : 1.0f;
    // Smoothstep keeps 0, 0.5 and 1 in place and flattens both ends: t = 0.25 becomes 0.0625 * 2.5
    // = 0.15625.
    if (smooth) t = t * t * (3 - 2 * t);
    return {next - 1, t};
}

// The position in names is cast straight to ClipProperty, so the list must keep the enum's order.
// An unmatched value, or one that is not a string, ends in fail, which must not return because no
// value follows it.
ClipProperty readProperty(const Json& j, ReadContext& c) {
    static const char* const names[] = {"localPosition", "localRotation", "localScale", "active"};
    if (j.is_string())
        for (int i = 0; i < 4; ++i)
            if (j.get<std::string>() == names[i]) return static_cast<ClipProperty>(i);
    c.fail("a property: \"localPosition\", \"localRotation\", \"localScale\" or \"active\"");
}

// The property decides which member receives the value: v for position and scale, q for rotation,
// v.x for active. The other members keep their defaults.
ClipKey readKey(const Json& j, ClipProperty prop, ReadContext& c) {
    if (!j.is_array() || j.size() != 2 || !j[0].is_number()) c.fail("a key [time in seconds, value]");
    ClipKey k;
    k.time = j[0].get<float>();
    ReadContext::Scope s(c, size_t{1});
    switch (prop) {
        case ClipProperty::LocalPosition:
        case ClipProperty::LocalScale:
            Codec<vec3>::read(j[1], k.v, c);
            break;
        case ClipProperty::LocalRotation:
            Codec<quat>::read(j[1], k.q, c);
            break;
        case ClipProperty::Active: {
            bool on = false;
            Codec<bool>::read(j[1], on, c);
            k.v.x = on ? 1.0f : 0.0f;
            break;
        }
    }
    return k;
}

// The order of the tests matters: is_number also accepts integers, so the integer test comes
// first. 1 becomes an int and 1.0 a float; null, arrays and objects fail.
Arg readEventArg(const Json& j, ReadContext& c) {
    if (j.is_boolean()) return j.get<bool>();
    if (j.is_number_integer()) return j.get<int>();
    if (j.is_number()) return j.get<float>();
    if (j.is_string()) return j.get<std::string>();
    c.fail(std::string("an event argument (a number, string or boolean), got ") + jsonKind(j));
}

// Rejects a field that is not in known, so that a misspelt optional field is an error rather than
// silently left at its default.
void checkKeys(const Json& obj, std::initializer_list<const char*> known, ReadContext& c) {
    for (auto it = obj.begin(); it != obj.end(); ++it)
        if (std::none_of(known.begin(), known.end(), [&](const char* k) { return it.key() == k; })) {
            ReadContext::Scope s(c, it.key());
            c.fail("a known field; \"" + it.key() + "\" is not one");
        }
}

}  // namespace

vec3 ClipCurve::sampleVec(float seconds) const {
    const KeySpan s = locate(keys, seconds, smooth);
    // t is 0 at the last key, where keys[i + 1] would be past the end, so this return is a bounds
    // check as well as a shortcut.
    if (s.t == 0) return keys[s.i].v;
    return glm::mix(keys[s.i].v, keys[s.i + 1].v, s.t);
}

quat ClipCurve::sampleRotation(float seconds) const {
    const KeySpan s = locate(keys, seconds, smooth);
    if (s.t == 0) return keys[s.i].q;
    return glm::slerp(keys[s.i].q, keys[s.i + 1].q, s.t);  // glm's slerp takes the short way
}

// Only the index from locate is used, so the blend plays no part. With keys [0, false] and [0.35,
// true], 0.2 s gives false and 0.35 s gives true.
bool ClipCurve::sampleActive(float seconds) const {
    // Steps: the value holds from its key until the next one.
    return keys[locate(keys, seconds, false).i].v.x != 0.0f;
}

std::shared_ptr<AnimationClip> AnimationClip::fromJson(const Json& j, ReadContext& c) {
    if (!j.is_object()) c.fail(std::string("an animation clip object, got ") + jsonKind(j));
    checkKeys(j, {"name", "length", "wrap", "curves", "events"}, c);
    auto clip = std::make_shared<AnimationClip>();
    float lastTime = 0;
    if (j.contains("name")) {
        ReadContext::Scope s(c, "name");
        Codec<std::string>::read(j["name"], clip->name, c);
    }
    if (j.contains("wrap")) {
        ReadContext::Scope s(c, "wrap");
        if (!j["wrap"].is_string()) c.fail("a wrap mode: \"once\", \"loop\" or \"clampForever\"");
        Codec<WrapMode>::read(j["wrap"], clip->wrapMode, c);
    }
    if (j.contains("curves")) {
        ReadContext::Scope s(c, "curves");
        const Json& cs = j["curves"];
        if (!cs.is_array()) c.fail(std::string("a list of curves, got ") + jsonKind(cs));
        for (size_t i = 0; i < cs.size(); ++i) {
            ReadContext::Scope si(c, i);
            const Json& cj = cs[i];
            if (!cj.is_object()) c.fail(std::string("a curve object, got ") + jsonKind(cj));
            checkKeys(cj, {"path", "property", "smooth", "keys"}, c);
            ClipCurve curve;
            if (cj.contains("path")) {
                ReadContext::Scope sp(c, "path");
                Codec<std::string>::read(cj["path"], curve.path, c);
            }
            {
                ReadContext::Scope sp(c, "property");
                if (!cj.contains("property")) c.fail("a property naming what the curve animates");
                // Must come before the keys, because readKey parses each value according to the
                // property.
                curve.property = readProperty(cj["property"], c);
            }
            if (cj.contains("smooth")) {
                ReadContext::Scope sp(c, "smooth");
                Codec<bool>::read(cj["smooth"], curve.smooth, c);
            }
            ReadContext::Scope sk(c, "keys");
            // A missing list becomes a null Json and fails the same check as an empty one. The
            // reference keeps the temporary alive for the loop below.
            const Json& ks = cj.contains("keys") ? cj["keys"] : Json();
            if (!ks.is_array() || ks.empty()) c.fail("a non-empty list of keys [time, value]");
            for (size_t k = 0; k < ks.size(); ++k) {
                ReadContext::Scope skk(c, k);
                ClipKey key = readKey(ks[k], curve.property, c);
                // Equal times are allowed and make a jump: with keys at 0, 0.3, 0.3 and 0.8 s, the
                // value blends toward the second key and switches to the third at 0.3 s.
                if (!curve.keys.empty() && key.time < curve.keys.back().time)
                    c.fail("keys in rising time order; " + std::to_string(key.time) + " s comes after " +
                           std::to_string(curve.keys.back().time) + " s");
                curve.keys.push_back(key);
            }
            // The keys are in order, so the last one has the curve's latest time; it must be read
            // before curve is moved from.
            lastTime = std::max(lastTime, curve.keys.back().time);
            clip->curves.push_back(std::move(curve));
        }
    }
    if (j.contains("events")) {
        ReadContext::Scope s(c, "events");
        const Json& es = j["events"];
        if (!es.is_array()) c.fail(std::string("a list of events, got ") + jsonKind(es));
        for (size_t i = 0; i < es.size(); ++i) {
            ReadContext::Scope si(c, i);
            const Json& ej = es[i];
            if (!ej.is_object() || !ej.contains("time") || !ej.contains("op"))
                c.fail("an event {\"time\": seconds, \"op\": name, \"arg\": optional value}");
            checkKeys(ej, {"time", "op", "arg"}, c);
            ClipEvent e;
            {
                ReadContext::Scope st(c, "time");
                Codec<float>::read(ej["time"], e.time, c);
            }
            {
                ReadContext::Scope so(c, "op");
                Codec<std::string>::read(ej["op"], e.op, c);
                if (e.op.empty()) c.fail("an operation name");
            }
            if (ej.contains("arg")) {
                ReadContext::Scope sa(c, "arg");
                e.arg = readEventArg(ej["arg"], c);
            }
            lastTime = std::max(lastTime, e.time);
            clip->events.push_back(std::move(e));
        }
        // Events may be written in any order; the stable sort keeps file order among those that
        // share a time.
        std::stable_sort(clip->events.begin(), clip->events.end(),
                         [](const ClipEvent& a, const ClipEvent& b) { return a.time < b.time; });
    }
    clip->length = lastTime;
    // A given length replaces the latest key or event time, even when it is shorter.
    if (j.contains("length")) {
        ReadContext::Scope s(c, "length");
        Codec<float>::read(j["length"], clip->length, c);
        if (clip->length < 0) c.fail("a length of zero seconds or more");
    }
    return clip;
}

// The spec is an inline clip object or a clip name; get<std::string> throws for other kinds of
// value.
std::shared_ptr<void> loadAnimationClip(const Json& spec, ReadContext& ctx) {
    if (spec.is_object()) {
        if (!spec.contains("name")) {
            ReadContext::Scope s(ctx, "name");
            ctx.fail("a name for the inline clip (its state name)");
        }
        return AnimationClip::fromJson(spec, ctx);
    }
    // Clips put into the library by code are found in its cache before the loader runs, so a name
    // that reaches here must be a content file.
    const std::string name = spec.get<std::string>();
    if (!isContentName(name))
        ctx.fail("a clip name inside content/anims (no \"..\", not absolute); \"" + name + "\" is not one");
    const std::string path = contentPath("anims/" + name + ".json");
    if (!std::filesystem::exists(path))
        ctx.fail("an animation clip; \"" + name + "\" was not made by code and " + path + " does not exist");
    // Failures inside the clip file are reported against its own path, not against the place that
    // named the clip.
    ReadContext fileCtx(path);
    auto clip = AnimationClip::fromJson(readJsonFile(path), fileCtx);
    if (clip->name.empty()) clip->name = name;
    return clip;
}

}  // namespace ws
