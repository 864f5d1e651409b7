/*
 * Turns scene files and templates, held as JSON, into live objects in two passes. The first walks
 * the tree, creates objects and components and queues each component's fields; the second reads
 * those fields, when every object a reference may name exists. A template copy goes through both
 * passes by itself, with its own names, before the node that asked for it goes on. A scene with a
 * base builds the patched base first, then its own objects. The queue points into the JSON, so
 * that must stay alive and unchanged until the second pass is done.
 */
#include "platform/scene/scene_builder.h"

#include "platform/core/engine.h"
#include "platform/core/json.h"
#include "platform/core/paths.h"
#include "platform/core/registry.h"
#include "platform/scene/template.h"

namespace ws {

namespace {

// Fields are set after a whole tree exists, so references may point forwards.
struct PendingFields {
    // Only the pointer text is owned here. The component, the JSON node, the resolver and the file
    // name are borrowed and must outlive the call to applyFields.
    Component* component;
    const Json* node;
    std::string pointer;
    const std::function<SceneObject*(std::string_view)>* resolver;
    const std::string* file;
};

// Holds the state of one two-pass build: call build for every root, then applyFields once, while
// the JSON given to build still exists.
class TreeBuilder {
  public:
    TreeBuilder(Scene& scene, std::string file, std::function<void()> onObject)
        : scene_(scene), file_(std::move(file)), onObject_(std::move(onObject)) {}

    // Builds a node and everything below it, parents before children, and returns its object with
    // component fields still unset, except those inside template copies. The code relies on
    // ctx.fail not returning: what follows a check uses the value without testing it again.
    SceneObject& build(const Json& node, const std::string& pointer, Transform* parent,
                       const std::function<SceneObject*(std::string_view)>& resolver) {
        ReadContext ctx(file_, pointer);
        if (!node.is_object()) ctx.fail(std::string("an object node, got ") + jsonKind(node));
        static const char* const kKeys[] = {"name",     "tag",      "layer", "active",
                                            "position", "rotation", "scale", "components",
                                            "children", "template", "attach"};
        // Unknown keys are errors, so a misspelt "postion" is reported at its place instead of
        // leaving the object quietly at its default.
        for (auto it = node.begin(); it != node.end(); ++it) {
            bool known = false;
            for (const char* k : kKeys) known = known || it.key() == k;
            if (!known) {
                ReadContext::Scope s(ctx, it.key());
                ctx.fail(
                    "one of name, tag, layer, active, position, rotation, scale, components, children, "
                    "template, attach; \"" +
                    it.key() + "\" is not an object key");
            }
        }

        SceneObject* o = nullptr;
        if (node.contains("template")) {
            ReadContext::Scope s(ctx, "template");
            std::string name;
            Codec<std::string>::read(node["template"], name, ctx);
            std::shared_ptr<Template> t;
            // A template's own error is wrapped in one that points at the node asking for it, so
            // the message tells both where it was used and why it did not load.
            try {
                t = loadTemplate(name);
            } catch (const ContentError& e) {
                ctx.fail("a template that loads (\"" + name + "\": " + e.what() + ")");
            }
            // The copy comes back with its inner fields already applied, so nothing queued still
            // points into the template's JSON when `t` goes out of scope.
            o = &buildTemplate(*t, parent);
        } else {
            std::string name = "Object";
            if (node.contains("name")) {
                ReadContext::Scope s(ctx, "name");
                Codec<std::string>::read(node["name"], name, ctx);
            }
            o = &scene_.createObject(name, parent);
        }
        // The callback may be empty, as it is for trees built through buildObjectTree.
        if (onObject_) onObject_();
        // Must follow the template copy: the keys written on this node replace what the template
        // gave its root, and keys left out keep the template's values.
        applyObjectKeys(*o, node, ctx);

        // On a template copy these are added to the components the template brought along.
        if (node.contains("components")) {
            ReadContext::Scope s(ctx, "components");
            const Json& list = node["components"];
            if (!list.is_array()) ctx.fail(std::string("a list of components, got ") + jsonKind(list));
            for (size_t i = 0; i < list.size(); ++i) {
                ReadContext::Scope si(ctx, i);
                addComponent(*o, list[i], ctx, resolver);
            }
        }
        if (node.contains("attach")) {
            // Components for objects inside a template copy, by path from the copy's root.
            ReadContext::Scope s(ctx, "attach");
            const Json& map = node["attach"];
            // Comes before "children" is built, so the paths are looked up before this node's own
            // children join the copy.
            if (!node.contains("template")) ctx.fail("\"attach\" only on an object made from a template");
            if (!map.is_object())
                ctx.fail(std::string("an object of child paths to component lists, got ") + jsonKind(map));
            for (auto it = map.begin(); it != map.end(); ++it) {
                ReadContext::Scope sp(ctx, it.key());
                // An empty path stands for the root of the copy itself.
                Transform* t = it.key().empty() ? &o->transform() : o->transform().find(it.key());
                if (!t) ctx.fail("a child of the template copy; nothing is at \"" + it.key() + "\"");
                if (!it.value().is_array())
                    ctx.fail(std::string("a list of components, got ") + jsonKind(it.value()));
                for (size_t i = 0; i < it.value().size(); ++i) {
                    ReadContext::Scope si(ctx, i);
                    // Uses the resolver of the file that holds the "attach", not the template's,
                    // so references in these components are named as in the rest of this file.
                    addComponent(t->object(), it.value()[i], ctx, resolver);
                }
            }
        }
        if (node.contains("children")) {
            ReadContext::Scope s(ctx, "children");
            const Json& list = node["children"];
            if (!list.is_array()) ctx.fail(std::string("a list of child objects, got ") + jsonKind(list));
            for (size_t i = 0; i < list.size(); ++i) {
                ReadContext::Scope si(ctx, i);
                // Children share the resolver and the queue of their parent, so references work
                // across the whole tree in either direction once applyFields runs.
                build(list[i], ctx.pointer, &o->transform(), resolver);
            }
        }
        return *o;
    }

    // The second pass. It goes through components in the order they were added, giving each the
    // resolver and file it was queued with, so errors still name the right place.
    void applyFields() {
        for (const PendingFields& p : pending_) {
            ReadContext ctx(*p.file, p.pointer);
            ctx.findObject = *p.resolver;
            const TypeInfo& type = p.component->type();
            // Field readers take an untyped pointer. A Component pointer need not have the same
            // address as the full object, so the type itself makes the conversion.
            void* self = type.fromComponent(p.component);
            for (auto it = p.node->begin(); it != p.node->end(); ++it) {
                // These two were used up in addComponent and are not fields of the type.
                if (it.key() == "type" || it.key() == "enabled") continue;
                ReadContext::Scope s(ctx, it.key());
                const FieldInfo* f = type.findField(it.key());
                if (!f) ctx.fail("a field of " + type.name + "; \"" + it.key() + "\" is not one");
                f->read(self, it.value(), ctx);
            }
        }
        // Emptied so that a second call would not set the same fields again.
        pending_.clear();
    }

  private:
    // Writes only the keys that are present. Position, rotation and scale are local, that is,
    // relative to the parent.
    void applyObjectKeys(SceneObject& o, const Json& node, ReadContext& ctx) {
        // A plain object got its name when it was created; only a template copy needs renaming
        // here.
        if (node.contains("template") && node.contains("name")) {
            ReadContext::Scope s(ctx, "name");
            Codec<std::string>::read(node["name"], o.name, ctx);
        }
        if (node.contains("tag")) {
            ReadContext::Scope s(ctx, "tag");
            Codec<std::string>::read(node["tag"], o.tag, ctx);
        }
        if (node.contains("layer")) {
            ReadContext::Scope s(ctx, "layer");
            int layer = 0;
            Codec<int>::read(node["layer"], layer, ctx);
            // Checked in a local first, so a value such as 32 or -1 never reaches the object.
            if (layer < 0 || layer > 31) ctx.fail("a layer from 0 to 31");
            o.layer = layer;
        }
        if (node.contains("active")) {
            ReadContext::Scope s(ctx, "active");
            bool a = true;
            Codec<bool>::read(node["active"], a, ctx);
            o.setActive(a);
        }
        Transform& t = o.transform();
        if (node.contains("position")) {
            ReadContext::Scope s(ctx, "position");
            vec3 p;
            Codec<vec3>::read(node["position"], p, ctx);
            t.setLocalPosition(p);
        }
        if (node.contains("rotation")) {
            ReadContext::Scope s(ctx, "rotation");
            quat q;
            Codec<quat>::read(node["rotation"], q, ctx);
            t.setLocalRotation(q);
        }
        if (node.contains("scale")) {
            ReadContext::Scope s(ctx, "scale");
            vec3 v;
            Codec<vec3>::read(node["scale"], v, ctx);
            t.setLocalScale(v);
        }
    }

    // Creates the component at once but only queues its fields, since they may refer to objects
    // further down the file. "enabled" refers to nothing and is set straight away.
    void addComponent(SceneObject& o, const Json& node, ReadContext& ctx,
                      const std::function<SceneObject*(std::string_view)>& resolver) {
        if (!node.is_object()) ctx.fail(std::string("a component object, got ") + jsonKind(node));
        if (!node.contains("type") || !node["type"].is_string()) {
            ReadContext::Scope s(ctx, "type");
            ctx.fail("the component's type name as a string");
        }
        const std::string type = node["type"].get<std::string>();
        const TypeInfo* info = Registry::global().find(type);
        // A registered type is not enough: it must be a component and have a way to create one.
        if (!info || !info->isComponent || !info->create) {
            ReadContext::Scope s(ctx, "type");
            ctx.fail("a known component type; \"" + type + "\" is not one");
        }
        Component& c = o.addComponent(*info);
        if (node.contains("enabled")) {
            ReadContext::Scope s(ctx, "enabled");
            bool e = true;
            Codec<bool>::read(node["enabled"], e, ctx);
            c.setEnabled(e);
        }
        // Each resolver copy lives on the heap, so the raw pointer queued below stays good when
        // the vector grows and moves its elements.
        resolvers_.push_back(std::make_unique<std::function<SceneObject*(std::string_view)>>(resolver));
        pending_.push_back({&c, &node, ctx.pointer, resolvers_.back().get(), &file_});
    }

    // Defined below buildRootedTree, which it calls and which in turn needs this class complete.
    SceneObject& buildTemplate(const Template& t, Transform* parent);

  private:
    Scene& scene_;
    std::string file_;
    std::function<void()> onObject_;
    std::vector<PendingFields> pending_;
    std::vector<std::unique_ptr<std::function<SceneObject*(std::string_view)>>> resolvers_;
};

// A tree whose references are named from its own root, as written in its file: templates, and
// template copies made while the game runs.
SceneObject& buildRootedTree(Scene& scene, const Json& node, const std::string& file,
                             const std::string& pointer, Transform* parent,
                             const std::function<void()>& onObject) {
    const std::string rootName = node.is_object() && node.contains("name") && node["name"].is_string()
                                     ? node["name"].get<std::string>()
                                     : std::string("Object");
    // The resolver is copied for every component before the root exists. Sharing one Ref lets all
    // those copies see the root once it is filled in.
    auto rootRef = std::make_shared<Ref<SceneObject>>();
    std::function<SceneObject*(std::string_view)> resolver =
        [rootRef, rootName](std::string_view path) -> SceneObject* {
        SceneObject* root = rootRef->get();
        if (!root) return nullptr;
        // For a root named "Deer", "Deer/Body/Head" matches on "Deer" and looks up "Body/Head"
        // below it, while "Deer" alone gives the root. Any other first name gives null, even if
        // the scene has such an object.
        const size_t slash = path.find('/');
        if (path.substr(0, slash) != rootName) return nullptr;
        if (slash == std::string_view::npos) return root;
        Transform* tr = root->transform().find(path.substr(slash + 1));
        return tr ? &tr->object() : nullptr;
    };
    TreeBuilder b(scene, file, onObject);
    SceneObject& root = b.build(node, pointer, parent, resolver);
    *rootRef = Ref<SceneObject>(&root);  // read only by applyFields, after the tree exists
    // Has to run before returning, because the queue and its resolvers die with the builder.
    b.applyFields();
    return root;
}

// Passes the template's own file name, so errors inside the copy point there, and hands on the
// callback so its objects are heard of too.
SceneObject& TreeBuilder::buildTemplate(const Template& t, Transform* parent) {
    return buildRootedTree(scene_, *t.root, t.file, "/object", parent, onObject_);
}

// Counts a node and its descendants: a root with two childless children gives 3.
size_t countNodes(const Json& node) {
    size_t n = 1;
    if (node.is_object() && node.contains("children") && node["children"].is_array())
        for (const Json& c : node["children"]) n += countNodes(c);
    return n;
}

}  // namespace

namespace {

// The base file of a scene that builds on another, with the field values it sets put in: under
// "set", "GameManager:LevelsContoller_B" (a component of a root object) maps to fields and their
// values. Each entry must name a component of the base.
Json basePatched(const Json& file, ReadContext& ctx, std::string& baseName) {
    {
        ReadContext::Scope s(ctx, "base");
        if (!file["base"].is_string())
            ctx.fail(std::string("a scene file name, got ") + jsonKind(file["base"]));
        baseName = contentPath(file["base"].get<std::string>());
    }
    // A private copy in memory, so the values put in below change this load only.
    Json base = readJsonFile(baseName);
    // Allows one level of building on another, which also keeps buildSceneFile from recursing
    // through a chain or a circle of bases.
    if (base.is_object() && base.contains("base")) {
        ReadContext::Scope s(ctx, "base");
        ctx.fail("a scene that builds on no other (" + baseName + " has a base of its own)");
    }
    if (!file.contains("set")) return base;
    ReadContext::Scope s(ctx, "set");
    const Json& set = file["set"];
    if (!set.is_object())
        ctx.fail(std::string("an object of \"Object:Component\" to field values, got ") + jsonKind(set));
    for (auto it = set.begin(); it != set.end(); ++it) {
        ReadContext::Scope se(ctx, it.key());
        const size_t colon = it.key().find(':');
        if (colon == std::string::npos)
            ctx.fail("\"Object:Component\", a component of a root object of the base");
        if (!it.value().is_object())
            ctx.fail(std::string("an object of field values, got ") + jsonKind(it.value()));
        Json* component = nullptr;
        if (base.is_object() && base.contains("objects") && base["objects"].is_array())
            for (Json& root : base["objects"]) {
                // Looks at root objects only, never at their children. The loops run on after a
                // match, so among several matches the last is the one patched.
                if (!root.is_object() || !root.contains("name") ||
                    root["name"] != it.key().substr(0, colon) || !root.contains("components") ||
                    !root["components"].is_array())
                    continue;
                for (Json& c : root["components"])
                    if (c.is_object() && c.contains("type") && c["type"] == it.key().substr(colon + 1))
                        component = &c;
            }
        if (!component) ctx.fail("a component of the base; " + baseName + " has no \"" + it.key() + "\"");
        // Replaces each value whole, without merging into lists or objects, and keeps fields not
        // mentioned. The names are not checked here; applyFields does that when the base is built.
        for (auto f = it.value().begin(); f != it.value().end(); ++f) (*component)[f.key()] = f.value();
    }
    return base;
}

}  // namespace

void buildSceneFile(Scene& scene, const Json& file, const std::string& fileName,
                    const std::function<void(float)>& progress) {
    ReadContext ctx(fileName, "");
    if (!file.is_object())
        ctx.fail(std::string("a scene object {\"objects\": [...]}, got ") + jsonKind(file));
    for (auto it = file.begin(); it != file.end(); ++it)
        if (it.key() != "objects" && it.key() != "base" && it.key() != "set") {
            ReadContext::Scope s(ctx, it.key());
            ctx.fail("only \"objects\", \"base\" and \"set\" at the top of a scene file; \"" + it.key() +
                     "\" is not known");
        }
    if (file.contains("set") && !file.contains("base")) {
        ReadContext::Scope s(ctx, "set");
        ctx.fail("a \"base\" scene whose fields to set");
    }
    // Required even with a "base"; a scene that adds nothing writes an empty list.
    if (!file.contains("objects") || !file["objects"].is_array()) {
        ReadContext::Scope s(ctx, "objects");
        ctx.fail("a list of root objects");
    }
    // A scene that builds on another: the base's objects first, in its order, then this file's.
    if (file.contains("base")) {
        std::string baseName;
        const Json base = basePatched(file, ctx, baseName);
        // The base is finished, fields included, before this file's objects exist. So these can
        // refer to objects of the base, but not the other way round.
        buildSceneFile(scene, base, baseName, [&](float f) {
            if (progress) progress(0.8f * f);
        });
        // Leaves out "base" and "set", so the second call takes the ordinary path below. Its
        // progress fills the last fifth: halfway through it reports 0.9.
        Json own = Json::object();
        own["objects"] = file["objects"];
        buildSceneFile(scene, own, fileName, [&](float f) {
            if (progress) progress(0.8f + 0.2f * f);
        });
        return;
    }
    const Json& roots = file["objects"];
    size_t total = 0;
    for (const Json& r : roots) total += countNodes(r);
    size_t done = 0;
    TreeBuilder b(scene, fileName, [&] {
        ++done;
        // Reports in steps of 64 to keep the callback cheap: 150 plain nodes report at 64, 128 and
        // 150.
        if (progress && total && (done % 64 == 0 || done == total))
            progress(static_cast<float>(done) / total);
    });
    // References in a scene file are looked up in the whole scene, unlike those of a template,
    // which start at its own root.
    std::function<SceneObject*(std::string_view)> resolver = [&scene](std::string_view p) {
        return scene.find(p);
    };
    for (size_t i = 0; i < roots.size(); ++i)
        b.build(roots[i], "/objects/" + std::to_string(i), nullptr, resolver);
    // Waits for every root, so an object early in the list may refer to one in a later root.
    b.applyFields();
    if (progress) progress(1.0f);
}

// References resolve only within the new tree, named from its root, and the fields are set on
// return, so `node` need not be kept for this build afterwards.
SceneObject& buildObjectTree(Scene& scene, const Json& node, const std::string& fileName,
                             const std::string& pointer, Transform* parent) {
    return buildRootedTree(scene, node, fileName, pointer, parent, {});
}

}  // namespace ws
