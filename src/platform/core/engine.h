// The engine: clock, random numbers, the running scene, scene systems and platform services, and
// the frame loop. One engine exists at a time; Engine::current() reaches it.
//
// Frame order:
//   1. input (host hooks)           5. delayed calls, then sequences that are due
//   2. onBegin of new components    6. onLateFrame, then each system's lateFrame (tweens)
//   3. physics steps owed           7. render (host hooks)
//   4. onFrame                      8. removals; a released scene switch
#pragma once

#include <functional>
#include <memory>
#include <typeindex>
#include <unordered_map>
#include <vector>

#include "platform/core/clock.h"
#include "platform/core/random.h"
#include "platform/core/scene.h"

namespace ws {

class Engine {
  public:
    Engine();
    ~Engine();
    Engine(const Engine&) = delete;
    Engine& operator=(const Engine&) = delete;

    static Engine& current();
    static bool exists();

    GameClock clock;
    Random random;

    bool hasScene() const { return scene_ != nullptr; }
    Scene& scene() const { return *scene_; }
    // A new, empty scene with every registered system, not yet live.
    std::unique_ptr<Scene> makeScene(std::string name);
    // Replaces the running scene now: the old one unloads (its sequences and delayed calls go with
    // it), the new one goes live.
    void switchScene(std::unique_ptr<Scene> next);
    // Replaces the running scene at the end of the current frame.
    void switchSceneAtEndOfFrame(std::unique_ptr<Scene> next, std::function<void()> done = {});

    // One frame of `realSeconds` of real time.
    void frame(float realSeconds);

    // Systems every new scene gets, in the order given.
    using SystemFactory = std::function<void(Scene&)>;
    void addSystemFactory(SystemFactory f) { systemFactories_.push_back(std::move(f)); }

    // Host hooks around the frame: input before (step 1), render after (step 7).
    void addInputHook(std::function<void()> f) { inputHooks_.push_back(std::move(f)); }
    void addRenderHook(std::function<void()> f) { renderHooks_.push_back(std::move(f)); }
    // Runs after every scene switch.
    void addSceneSwitchHook(std::function<void(Scene&)> f) { switchHooks_.push_back(std::move(f)); }

    // Platform services (the save store, analytics, audio device...), one per type.
    template <class T>
    T* service() const {
        auto it = services_.find(std::type_index(typeid(T)));
        return it == services_.end() ? nullptr : static_cast<T*>(it->second.get());
    }
    template <class T>
    void setService(std::shared_ptr<T> s) {
        services_[std::type_index(typeid(T))] = std::static_pointer_cast<void>(std::move(s));
    }

  private:
    std::unique_ptr<Scene> scene_;
    std::unique_ptr<Scene> nextScene_;
    std::function<void()> nextDone_;
    double physicsOwed_ = 0;
    std::vector<SystemFactory> systemFactories_;
    std::vector<std::function<void()>> inputHooks_, renderHooks_;
    std::vector<std::function<void(Scene&)>> switchHooks_;
    std::unordered_map<std::type_index, std::shared_ptr<void>> services_;
    Engine* previous_ = nullptr;
};

inline GameClock& gameClock() {
    return Engine::current().clock;
}
inline Random& gameRandom() {
    return Engine::current().random;
}

}  // namespace ws
