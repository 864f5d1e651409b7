/*
 * Turns scene names and build positions into running scenes. The load calls share prepare, which
 * parses a file and builds a scene that is not live yet; they differ in the handover. load queues
 * the switch for the end of the frame, loadNow switches at once, and loadAsync parks an operation
 * in ops_ until poll finds it ready. Worker threads write only into their own operation, and poll
 * does the engine calls and the error reporting for them. installScene has to run first, since it
 * registers the service behind get and the hook that calls poll.
 */
#include "platform/scene/scene_loader.h"

#include "platform/core/codec.h"
#include "platform/core/engine.h"
#include "platform/core/json.h"
#include "platform/core/log.h"
#include "platform/core/paths.h"
#include "platform/scene/scene_builder.h"

namespace ws {

// Defined in template.cpp and declared in no header, so a change of signature has to be made in
// both places.
void installTemplateLoader();

// [SECTION] build list

BuildList BuildList::load() {
    const std::string path = contentPath("build.json");
    Json j = readJsonFile(path);
    ReadContext ctx(path, "");
    // is_object comes first because the later tests look up a key, which only makes sense on an
    // object.
    if (!j.is_object() || !j.contains("scenes") || !j["scenes"].is_array())
        ctx.fail("{\"scenes\": [{\"name\": ..., \"file\": ...}, ...]}");
    BuildList list;
    const Json& scenes = j["scenes"];
    for (size_t i = 0; i < scenes.size(); ++i) {
        // The two scopes extend the JSON pointer, so a fault in the third entry is reported at
        // /scenes/2.
        ReadContext::Scope s(ctx, "scenes");
        ReadContext::Scope si(ctx, i);
        const Json& e = scenes[i];
        if (!e.is_object() || !e.contains("name") || !e["name"].is_string() || !e.contains("file") ||
            !e["file"].is_string())
            ctx.fail("{\"name\": \"...\", \"file\": \"scenes/....json\"}");
        list.entries_.push_back({e["name"].get<std::string>(), e["file"].get<std::string>()});
    }
    return list;
}

// The first match wins if a name is listed twice.
std::optional<int> BuildList::position(const std::string& name) const {
    for (size_t i = 0; i < entries_.size(); ++i)
        if (entries_[i].name == name) return static_cast<int>(i);
    return std::nullopt;
}

// The sign is tested before the cast, as -1 would otherwise become a huge index. The pointer
// refers into entries_ and stays valid while the list is unchanged.
const BuildEntry* BuildList::at(int position) const {
    if (position < 0 || position >= static_cast<int>(entries_.size())) return nullptr;
    return &entries_[static_cast<size_t>(position)];
}

// [SECTION] loader

SceneLoader::SceneLoader(Engine& engine) : engine_(engine), buildList_(BuildList::load()) {}

// Destroying a joinable std::thread ends the program, and the workers use this loader and its
// engine, so shutdown waits for preparations still running.
SceneLoader::~SceneLoader() {
    for (auto& op : ops_)
        if (op->worker_.joinable()) op->worker_.join();
}

SceneLoader& SceneLoader::get() {
    return *Engine::current().service<SceneLoader>();
}

// On a miss the reason is left in lastError_ and logged here, so callers need not log it again.
const BuildEntry* SceneLoader::entry(const std::string& name) {
    if (auto p = buildList_.position(name)) return buildList_.at(*p);
    std::string known;
    for (const BuildEntry& e : buildList_.entries()) known += (known.empty() ? "" : ", ") + e.name;
    lastError_ = "unknown scene \"" + name + "\" (the build list has: " + known + ")";
    logError("scene", "%s", lastError_.c_str());
    return nullptr;
}

// op is null for the synchronous loads, which report no progress.
std::unique_ptr<Scene> SceneLoader::prepare(const std::string& name, const std::string& file,
                                            LoadOperation* op) {
    auto setProgress = [op](float p) {
        if (op) op->progress_ = p;
    };
    std::unique_ptr<Scene> scene = engine_.makeScene(name);
    const std::string path = contentPath(file);
    Json j = readJsonFile(path);
    setProgress(0.1f);
    // Parsing ends at 0.1 and building fills the next 0.6: half the objects built gives 0.1 + 0.6
    // * 0.5 = 0.4, all of them 0.7. loadAsync sets 0.9 after prepareSystems has returned.
    buildSceneFile(*scene, j, path, [&](float f) { setProgress(0.1f + 0.6f * f); });
    scene->prepareSystems();
    return scene;
}

bool SceneLoader::load(const std::string& name) {
    const BuildEntry* e = entry(name);
    if (!e) return false;
    try {
        // prepare runs before the engine is asked to switch, so a ContentError leaves the current
        // scene untouched.
        engine_.switchSceneAtEndOfFrame(prepare(e->name, e->file, nullptr));
        return true;
    } catch (const ContentError& err) {
        lastError_ = err.what();
        logError("scene", "scene \"%s\" not loaded: %s", name.c_str(), err.what());
        return false;
    }
}

bool SceneLoader::load(int position) {
    const BuildEntry* e = buildList_.at(position);
    if (!e) {
        lastError_ = "no scene at build position " + std::to_string(position);
        logError("scene", "%s", lastError_.c_str());
        return false;
    }
    return load(e->name);
}

void SceneLoader::loadNow(const std::string& name) {
    const BuildEntry* e = entry(name);
    if (!e) throw ContentError(contentPath("build.json"), "/scenes", "a scene named \"" + name + "\"");
    engine_.switchScene(prepare(e->name, e->file, nullptr));
}

std::shared_ptr<LoadOperation> SceneLoader::loadAsync(const std::string& name) {
    auto op = std::make_shared<LoadOperation>();
    op->name_ = name;
    const BuildEntry* e = entry(name);
    // The operation comes back already failed and never enters ops_, so poll does not report the
    // error a second time.
    if (!e) {
        op->error_ = lastError_;
        op->failed_ = true;
        return op;
    }
    op->file_ = e->file;
    // A plain pointer, because a shared one inside the closure would let the operation own itself
    // through deferred_, or be destroyed on its own worker thread. ops_ keeps it alive until poll
    // has joined the worker.
    LoadOperation* raw = op.get();
    auto work = [this, raw] {
        try {
            raw->scene_ = prepare(raw->name_, raw->file_, raw);
            // Set after scene_ is stored, so a poll that sees the flag also sees the finished
            // scene. error_ is likewise written before failed_.
            raw->prepared_ = true;
            raw->progress_ = 0.9f;  // only once the scene can really be handed over
        } catch (const std::exception& err) {
            raw->error_ = err.what();
            raw->failed_ = true;
        }
    };
#ifdef __EMSCRIPTEN__
    // A page has no threads: the scene is prepared on the main thread at the next poll, so the
    // loading screen is drawn once before the wait.
    op->deferred_ = std::move(work);
#else
    op->worker_ = std::thread(std::move(work));
#endif
    ops_.push_back(op);
    return op;
}

std::shared_ptr<LoadOperation> SceneLoader::loadAsync(int position) {
    if (const BuildEntry* e = buildList_.at(position)) return loadAsync(e->name);
    auto op = std::make_shared<LoadOperation>();
    op->error_ = "no scene at build position " + std::to_string(position);
    op->failed_ = true;
    return op;
}

void SceneLoader::poll() {
    for (auto it = ops_.begin(); it != ops_.end();) {
        LoadOperation& op = **it;
#ifdef __EMSCRIPTEN__
        // The exchange empties deferred_ before the call, so the step runs once even though the
        // operation may stay in ops_ for many polls.
        if (op.deferred_) std::exchange(op.deferred_, nullptr)();
#endif
        if (op.failed_) {
            // The erase below may drop the last reference, and the thread must not be joinable by
            // then.
            if (op.worker_.joinable()) op.worker_.join();
            lastError_ = op.error_;
            logError("scene", "scene \"%s\" not loaded: %s", op.name_.c_str(), op.error_.c_str());
            it = ops_.erase(it);
            continue;
        }
        // An operation whose activation is held back stays in ops_ and is looked at again on the
        // next poll.
        if (op.prepared_ && !op.handedOver_ && op.allowSceneActivation) {
            // The worker writes progress 0.9 after raising prepared_. Joining first keeps that
            // late write from overwriting the 1.0 set at activation.
            if (op.worker_.joinable()) op.worker_.join();
            op.handedOver_ = true;
            // The callback outlives the entry erased below, so it holds its own reference to the
            // operation.
            std::shared_ptr<LoadOperation> keep = *it;
            engine_.switchSceneAtEndOfFrame(std::move(op.scene_), [keep] {
                keep->progress_ = 1.0f;
                keep->done_ = true;
            });
            it = ops_.erase(it);
            continue;
        }
        ++it;
    }
}

// The template loader goes in first, so it is in place before a scene can ask for a template. The
// hook's plain pointer relies on the engine keeping the service.
void installScene(Engine& e) {
    installTemplateLoader();
    auto loader = std::make_shared<SceneLoader>(e);
    e.setService(loader);
    e.addInputHook([l = loader.get()] { l->poll(); });
}

}  // namespace ws
