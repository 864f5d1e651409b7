// Reading the parameters of a content file with errors that name the file and the JSON pointer.
#pragma once

#include <memory>
#include <set>
#include <string>
#include <vector>

#include "platform/core/codec.h"
#include "platform/core/json.h"

namespace ws {

// Every key asked for (by `has`, `get`, `need`, `at` or `list`) is recorded, so that once a generator
// has read its file, `refuseUnread` can refuse a key nobody read: a misspelt "octavez" is an error
// naming the file and pointer, as in scene files, not a silently ignored value.
class Params {
  public:
    // `j` must be an object; anything else fails at `ctx`.
    Params(const Json& j, ReadContext ctx);

    bool has(const char* key) const {
        node_->read.insert(key);
        return j_->contains(key);
    }
    // The value under `key` as it stands (required), for a reader that passes it on.
    const Json& value(const char* key) const {
        if (!has(key)) ctx_.fail(std::string("a value named \"") + key + "\"");
        return (*j_)[key];
    }
    // The raw object, for a reader that passes it on whole: every key of it counts as read.
    const Json& json() const;
    const ReadContext& context() const { return ctx_; }

    // An optional value: `fallback` when the key is absent, an error when it has the wrong kind.
    template <class T>
    T get(const char* key, T fallback) const {
        if (!has(key)) return fallback;
        return need<T>(key);
    }
    template <class T>
    T need(const char* key) const {
        ReadContext c = ctx_;
        if (!has(key)) c.fail(std::string("a value named \"") + key + "\"");
        ReadContext::Scope s(c, key);
        T v{};
        Codec<T>::read((*j_)[key], v, c);
        return v;
    }
    // The same, refused unless from `lo` to `hi`: what bounds the work and memory a generator spends.
    template <class T>
    T get(const char* key, T fallback, T lo, T hi) const {
        if (!has(key)) return fallback;
        return need<T>(key, lo, hi);
    }
    template <class T>
    T need(const char* key, T lo, T hi) const {
        const T v = need<T>(key);
        if (!(v >= lo && v <= hi))
            fail(key, "a value from " + number(lo) + " to " + number(hi) + ", got " + number(v));
        return v;
    }
    // A nested object (required unless `optional`, then an empty object when absent).
    Params at(const char* key, bool optional = false) const;
    // The i-th entry of a list held under `key`, as an object.
    std::vector<Params> list(const char* key) const;
    [[noreturn]] void fail(const char* key, const std::string& expected) const;

    // Fails at the first key of this object, or of an object reached from it through `at` or `list`,
    // that was never asked for.
    void refuseUnread() const;

  private:
    // What was asked of one object; the objects reached from it are its children.
    struct Node {
        const Json* j;
        ReadContext ctx;
        std::set<std::string, std::less<>> read;
        bool whole = false;
        std::vector<std::shared_ptr<Node>> children;
    };
    Params(const Json& j, ReadContext ctx, Node& parent);
    static std::string number(double v);
    const Json* j_;
    ReadContext ctx_;
    std::shared_ptr<Node> node_;
};

// Reads a content file (relative to the content root) and wraps it.
struct ContentFile {
    explicit ContentFile(const std::string& relative);
    std::string name;
    Json json;
    Params params() const { return Params(json, ReadContext(name)); }
    // Runs `read` on the parameters, then refuses any key it did not read.
    template <class Read>
    auto read(Read read) const {
        const Params p = params();
        auto made = read(p);
        p.refuseUnread();
        return made;
    }
};

}  // namespace ws
