#include "platform/core/params.h"

#include <cstdio>

#include "platform/core/paths.h"

namespace ws {

namespace {
const Json& emptyObject() {
    static const Json e = Json::object();
    return e;
}
}  // namespace

Params::Params(const Json& j, ReadContext ctx) : j_(&j), ctx_(std::move(ctx)) {
    if (!j.is_object()) ctx_.fail(std::string("an object, got ") + jsonKind(j));
}

Params Params::at(const char* key, bool optional) const {
    ReadContext c = ctx_;
    if (!has(key)) {
        if (optional) return Params(emptyObject(), c);
        c.fail(std::string("an object named \"") + key + "\"");
    }
    ReadContext::Scope s(c, key);
    ReadContext keep = c;
    return Params((*j_)[key], keep);
}

std::vector<Params> Params::list(const char* key) const {
    std::vector<Params> out;
    if (!has(key)) return out;
    ReadContext c = ctx_;
    ReadContext::Scope s(c, key);
    const Json& a = (*j_)[key];
    if (!a.is_array()) c.fail(std::string("a list, got ") + jsonKind(a));
    for (size_t i = 0; i < a.size(); ++i) {
        ReadContext::Scope si(c, i);
        out.emplace_back(a[i], ReadContext(c));
    }
    return out;
}

std::string Params::number(double v) {
    char s[32];
    std::snprintf(s, sizeof s, "%g", v);
    return s;
}

void Params::fail(const char* key, const std::string& expected) const {
    ReadContext c = ctx_;
    ReadContext::Scope s(c, key);
    c.fail(expected);
}

namespace {
const std::string& checkedName(const std::string& relative) {
    if (!isContentName(relative)) throw ContentError(relative, "", "a file inside the content folder");
    return relative;
}
}  // namespace

ContentFile::ContentFile(const std::string& relative)
    : name(checkedName(relative)), json(readJsonFile(contentPath(relative))) {}

}  // namespace ws
