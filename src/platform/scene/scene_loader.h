// The build list (content/build.json) and the scene loader.
//
// Loading is two-phase. Prepare (parse, build objects, generate meshes, build the navmesh) runs
// on a worker thread for background loads and reports progress from 0 to 0.9; activate swaps the
// scene in on the main thread at the end of a frame and runs the lifecycle. A bad file is refused
// with one message naming the file, the JSON pointer and what was expected; the current scene goes on.
#pragma once

#include <atomic>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <thread>
#include <vector>

namespace ws {

class Engine;
class Scene;

struct BuildEntry {
    std::string name;
    std::string file;  // relative to the content root
};

class BuildList {
  public:
    // Reads content/build.json: {"scenes": [{"name": "MainMenu", "file": "scenes/menu.json"}, ...]};
    // several names may share a file. A ContentError when malformed.
    static BuildList load();
    const std::vector<BuildEntry>& entries() const { return entries_; }
    std::optional<int> position(const std::string& name) const;
    const BuildEntry* at(int position) const;

  private:
    std::vector<BuildEntry> entries_;
};

class LoadOperation {
  public:
    // 0 to 0.9 while preparing, 0.9 when ready, 1 once the scene is active.
    float progress() const { return progress_.load(); }
    bool isDone() const { return done_.load(); }
    bool failed() const { return failed_.load(); }
    const std::string& error() const { return error_; }
    const std::string& sceneName() const { return name_; }
    // While false, a prepared scene waits at 0.9 and is not activated.
    std::atomic<bool> allowSceneActivation{true};

  private:
    friend class SceneLoader;
    std::string name_, file_;
    std::atomic<float> progress_{0};
    std::atomic<bool> prepared_{false}, done_{false}, failed_{false}, handedOver_{false};
    std::string error_;
    std::unique_ptr<Scene> scene_;
    std::thread worker_;
#ifdef __EMSCRIPTEN__
    std::function<void()> deferred_;  // the prepare step, run by the next poll
#endif
};

class SceneLoader {
  public:
    explicit SceneLoader(Engine& engine);
    ~SceneLoader();

    // The running loader (an engine service).
    static SceneLoader& get();

    // Prepares the scene now and switches to it at the end of this frame. False (and the message
    // on standard error and in lastError) when the scene is unknown or its file is bad.
    bool load(const std::string& name);
    bool load(int position);
    // Prepares and switches at once; for start-up and tools. Throws ContentError.
    void loadNow(const std::string& name);
    // Prepares on a worker thread; the switch happens at the end of the first frame after it is
    // ready and allowed.
    std::shared_ptr<LoadOperation> loadAsync(const std::string& name);
    std::shared_ptr<LoadOperation> loadAsync(int position);

    const BuildList& buildList() const { return buildList_; }
    const std::string& lastError() const { return lastError_; }
    // Called once a frame by the engine (an input hook): hands over ready background loads.
    void poll();

  private:
    std::unique_ptr<Scene> prepare(const std::string& name, const std::string& file, LoadOperation* op);
    const BuildEntry* entry(const std::string& name);

    Engine& engine_;
    BuildList buildList_;
    std::string lastError_;
    std::vector<std::shared_ptr<LoadOperation>> ops_;
};

void installScene(Engine& e);

}  // namespace ws
