/*
 * Loads object trees through the asset library and copies them into the running scene. A file
 * either holds its tree or names a generator that writes it, and readTemplate turns both into the
 * same shared, constant node. Each instantiate then builds new objects from that node.
 * installTemplateLoader must run before the first loadTemplate, and a generator must be registered
 * before a file that names it is read.
 */
#include "platform/scene/template.h"

#include <mutex>
#include <unordered_map>

#include "platform/core/codec.h"
#include "platform/core/engine.h"
#include "platform/core/json.h"
#include "platform/core/paths.h"
#include "platform/scene/scene_builder.h"

namespace ws {

namespace {
// A static inside a function is made on first use, so registration works even from another file's
// static initialisers.
std::mutex& generatorsMutex() {
    static std::mutex m;
    return m;
}
std::unordered_map<std::string, TemplateGenerator>& generators() {
    static std::unordered_map<std::string, TemplateGenerator> g;
    return g;
}

std::shared_ptr<void> readTemplate(const Json& spec, ReadContext& ctx) {
    if (!spec.is_string()) ctx.fail("a template name such as \"animals/stag\"");
    const std::string name = spec.get<std::string>();
    // The name becomes part of a path, so it is checked before contentPath sees it.
    if (!isContentName(name))
        ctx.fail("a template name inside content/templates; \"" + name + "\" is not one");
    auto t = std::make_shared<Template>();
    t->name = name;
    t->file = contentPath("templates/" + name + ".json");
    Json file = readJsonFile(t->file);
    ReadContext fc(t->file, "");
    if (file.is_object() && file.contains("generate") && file["generate"].is_string()) {
        TemplateGenerator gen;
        {
            // The generator is copied out and run after the lock is released, so one that
            // registers another generator cannot deadlock.
            std::lock_guard lock(generatorsMutex());
            auto it = generators().find(file["generate"].get<std::string>());
            if (it != generators().end()) gen = it->second;
        }
        if (!gen) {
            ReadContext::Scope s(fc, "generate");
            fc.fail("a known template generator; \"" + file["generate"].get<std::string>() + "\" is not one");
        }
        t->root = std::make_shared<const Json>(gen(file, fc));
    } else {
        // The size test refuses extra keys, so a field written beside "object" instead of inside
        // it is reported rather than ignored.
        if (!file.is_object() || !file.contains("object") || file.size() != 1)
            fc.fail("a template file of the form {\"object\": {...}} or {\"generate\": \"...\", ...}");
        t->root = std::make_shared<const Json>(std::move(file["object"]));
    }
    // Build it once into a scratch scene, so a bad template fails when it is loaded rather than
    // when a controller first copies it in the middle of play.
    Scene scratch(Engine::current(), "template check");
    // Needs a current engine, even though the scratch scene is dropped on return and only the JSON
    // node is kept.
    buildObjectTree(scratch, *t->root, t->file, "/object", nullptr);
    return t;
}
}  // namespace

// Registering a name again replaces the earlier generator.
void registerTemplateGenerator(const std::string& name, TemplateGenerator g) {
    std::lock_guard lock(generatorsMutex());
    generators()[name] = std::move(g);
}

void installTemplateLoader() {
    AssetLibrary::global().addLoader(Template::assetKind, readTemplate);
}

// The name is wrapped as a JSON string because that is the form readTemplate expects from the
// library.
std::shared_ptr<Template> loadTemplate(const std::string& name) {
    ReadContext ctx(contentPath("templates/" + name + ".json"), "");
    return AssetLibrary::global().load<Template>(Json(name), ctx);
}

namespace {
// The copy is built with its lifecycle held back, placed, then woken in one go.
SceneObject& instantiateAt(const Template& t, Transform* parent, const vec3* position, const quat* rotation) {
    Scene& s = Engine::current().scene();
    s.beginBuild();
    SceneObject* root = nullptr;
    try {
        root = &buildObjectTree(s, *t.root, t.file, "/object", parent);
    } catch (...) {
        // beginBuild must be matched on failure too; the list is empty as there is no finished
        // root to wake.
        s.endBuild({});
        throw;
    }
    // Only position is tested: callers pass both pointers or neither. Placing comes before
    // endBuild, so components wake at their final place.
    if (position) root->transform().setPositionAndRotation(*position, *rotation);
    s.endBuild({root});
    return *root;
}
}  // namespace

SceneObject& instantiate(const Template& t, Transform* parent) {
    return instantiateAt(t, parent, nullptr, nullptr);
}

SceneObject& instantiate(const Template& t, const vec3& position, const quat& rotation, Transform* parent) {
    return instantiateAt(t, parent, &position, &rotation);
}

}  // namespace ws
