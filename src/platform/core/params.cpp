/*
 * Wraps a parsed JSON object and records which keys its readers ask for. A Params points at one
 * object and has a node holding those keys; nodes of nested objects hang under their parent's.
 * Once reading is over, refuseUnread walks this tree and fails at an unread key. The JSON is held
 * by pointer and must outlive its Params.
 */
#include "platform/core/params.h"

#include <algorithm>
#include <cstdio>

#include "platform/core/paths.h"

namespace ws {

namespace {
const Json& emptyObject() {
    static const Json e = Json::object();
    return e;
}
}  // namespace

// The node copies ctx_, so ctx_ must stay declared before node_. Copies of a Params share the node
// and record into one set.
Params::Params(const Json& j, ReadContext ctx)
    : j_(&j), ctx_(std::move(ctx)), node_(std::make_shared<Node>(Node{&j, ctx_, {}, false, {}})) {
    if (!j.is_object()) ctx_.fail(std::string("an object, got ") + jsonKind(j));
}

Params::Params(const Json& j, ReadContext ctx, Node& parent) : Params(j, std::move(ctx)) {
    parent.children.push_back(node_);
}

const Json& Params::json() const {
    node_->whole = true;
    return *j_;
}

Params Params::at(const char* key, bool optional) const {
    ReadContext c = ctx_;
    if (!has(key)) {
        // An absent optional object stands on the shared empty one and gets no parent node, having
        // no keys to refuse.
        if (optional) return Params(emptyObject(), c);
        c.fail(std::string("an object named \"") + key + "\"");
    }
    ReadContext::Scope s(c, key);
    ReadContext keep = c;
    return Params((*j_)[key], keep, *node_);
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
        out.push_back(Params(a[i], ReadContext(c), *node_));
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

void Params::refuseUnread() const {
    // One object may have been reached twice (two `at` calls for the same key): what counts is
    // every key any of its readers asked for.
    struct Seen {
        const Node* first;
        std::set<std::string, std::less<>> read;
        bool whole = false;
    };
    std::vector<std::pair<const Json*, Seen>> objects;
    std::vector<const Node*> todo{node_.get()};
    while (!todo.empty()) {
        const Node* n = todo.back();
        todo.pop_back();
        // Nodes are matched by JSON address: if one reader asked for "r" and another for "g" of
        // one object, both count.
        auto it =
            std::find_if(objects.begin(), objects.end(), [&](const auto& o) { return o.first == n->j; });
        if (it == objects.end()) it = objects.insert(objects.end(), {n->j, Seen{n, {}, false}});
        it->second.read.insert(n->read.begin(), n->read.end());
        it->second.whole = it->second.whole || n->whole;
        for (const auto& c : n->children) todo.push_back(c.get());
    }
    for (const auto& [j, seen] : objects) {
        // Excuses this object's own keys; nested objects reached through it have entries of their
        // own and are still checked.
        if (seen.whole) continue;
        for (auto it = j->begin(); it != j->end(); ++it)
            if (!seen.read.count(it.key())) {
                ReadContext c = seen.first->ctx;
                ReadContext::Scope s(c, it.key());
                c.fail("a known field; \"" + it.key() + "\" is not one");
            }
    }
}

namespace {
const std::string& checkedName(const std::string& relative) {
    if (!isContentName(relative)) throw ContentError(relative, "", "a file inside the content folder");
    return relative;
}
}  // namespace

// name is declared before json, so an unfit name throws before a file is opened.
ContentFile::ContentFile(const std::string& relative)
    : name(checkedName(relative)), json(readJsonFile(contentPath(relative))) {}

}  // namespace ws
