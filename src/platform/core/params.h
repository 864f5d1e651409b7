// Reading the parameters of a content file with errors that name the file and the JSON pointer.
#pragma once

#include <string>

#include "platform/core/codec.h"

namespace ws {

class Params {
  public:
    // `j` must be an object; anything else fails at `ctx`.
    Params(const Json& j, ReadContext ctx);

    bool has(const char* key) const { return j_->contains(key); }
    const Json& json() const { return *j_; }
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

  private:
    static std::string number(double v);
    const Json* j_;
    ReadContext ctx_;
};

// Reads a content file (relative to the content root) and wraps it.
struct ContentFile {
    explicit ContentFile(const std::string& relative);
    std::string name;
    Json json;
    Params params() const { return Params(json, ReadContext(name)); }
};

}  // namespace ws
