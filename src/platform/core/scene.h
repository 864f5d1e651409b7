// A loaded scene: its objects, the components in script order, per-scene systems (physics,
// navigation, rendering, tweens), delayed calls, sequences and pending removals.
#pragma once

#include <functional>
#include <memory>
#include <string>
#include <string_view>
#include <typeindex>
#include <unordered_map>
#include <vector>

#include "platform/core/arg.h"
#include "platform/core/scene_object.h"
#include "platform/core/sequence.h"

namespace ws {

class Engine;
struct OpInfo;

// A per-scene service that the frame drives at fixed points.
class SceneSystem {
  public:
    virtual ~SceneSystem() = default;
    // After the scene's objects are built, before activation; may run on a worker thread.
    virtual void prepare() {}
    // Once a physics step, after every component's onPhysicsStep. `seconds` is the step length.
    virtual void physicsStep(float /*seconds*/) {}
    // Once a frame after every onLateFrame; `seconds` is the frame's game time.
    virtual void lateFrame(float /*seconds*/) {}
    // Once a frame after removals.
    virtual void endFrame() {}
};

class Scene {
  public:
    Scene(Engine& engine, std::string name);
    ~Scene();
    Scene(const Scene&) = delete;
    Scene& operator=(const Scene&) = delete;

    const std::string& name() const { return name_; }
    Engine& engine() const { return *engine_; }
    // True once the scene is the engine's running scene; before that no hooks run.
    bool live() const { return live_; }

    // A new object under `parent` (or at the root). In a live scene it joins active; components
    // added to it are created at once.
    SceneObject& createObject(std::string name, Transform* parent = nullptr);
    // Removes the object and its children at the end of this frame, or after `delaySeconds` of
    // game time.
    void destroy(SceneObject& o, float delaySeconds = 0);
    void destroy(Component& c);

    // While a build is open, new objects and components wait; closing it activates each built
    // root's subtree in depth-first order (onCreate and onActivate run inside the close).
    void beginBuild();
    void endBuild(const std::vector<SceneObject*>& builtRoots);

    const std::vector<SceneObject*>& roots() const { return roots_; }
    size_t objectCount() const { return objects_.size(); }
    // "Root/Child/Grandchild", inactive objects included; nullptr when absent.
    SceneObject* find(std::string_view path) const;
    SceneObject* findByName(std::string_view name, bool includeInactive = false) const;
    SceneObject* findWithTag(std::string_view tag) const;  // active objects only
    std::vector<SceneObject*> findAllWithTag(std::string_view tag) const;
    // Every object, depth first in hierarchy order.
    std::vector<SceneObject*> allObjects() const;
    // The first object in that order that `match` accepts, without walking on past it.
    SceneObject* firstObject(const std::function<bool(const SceneObject&)>& match) const;
    // Lookups by type keep, per type asked for, the list of the scene's components of that type
    // in script order (made on the first ask, then kept up as components come and go), so a
    // lookup every frame costs the components of that type, not a cast of every component.
    template <class T>
    T* findComponent(bool includeInactive = false) const {
        for (const auto& [c, t] : ofType<T>())
            if (!c->removed() && (includeInactive || c->isActiveAndEnabled())) return static_cast<T*>(t);
        return nullptr;
    }
    template <class T>
    std::vector<T*> findComponents(bool includeInactive = false) const {
        std::vector<T*> out;
        for (const auto& [c, t] : ofType<T>())
            if (!c->removed() && (includeInactive || c->isActiveAndEnabled()))
                out.push_back(static_cast<T*>(t));
        return out;
    }

    template <class T>
    T* system() const {
        auto it = systems_.find(std::type_index(typeid(T)));
        return it == systems_.end() ? nullptr : static_cast<T*>(it->second);
    }
    void addSystem(std::type_index type, std::unique_ptr<SceneSystem> s);

    // [SECTION] driven by the engine
    void prepareSystems();
    void goLive();  // activates every root's subtree and marks the scene live
    void runBegins();
    void runPhysicsStep(float seconds);
    void runFrame();
    void runScheduled();
    void runLateFrame(float seconds);
    void runEndOfFrame();

    // [SECTION] used by components and objects
    void schedule(Component& c, const OpInfo& op, Arg arg, float delay, float repeat);
    void cancelScheduled(const Component& c, std::string_view op);  // empty op: all
    bool isScheduled(const Component& c, std::string_view op) const;
    void startSequence(Component& owner, Sequence seq, std::string name);
    void stopSequences(const Component& owner, std::string_view name);  // empty: all
    void refreshActive(SceneObject& o);
    void registerComponent(Component& c);
    void componentBecameLive(Component& c, bool live);

  private:
    friend class Transform;
    // Each component of the scene that `cast` accepts, with the pointer it gives.
    struct TypedComponents {
        void* (*cast)(Component*);
        std::vector<std::pair<Component*, void*>> items;
    };
    const std::vector<std::pair<Component*, void*>>& typed(std::type_index type,
                                                           void* (*cast)(Component*)) const;
    template <class T>
    const std::vector<std::pair<Component*, void*>>& ofType() const {
        return typed(typeid(T), [](Component* c) -> void* { return dynamic_cast<T*>(c); });
    }
    void refreshSubtree(SceneObject& o, bool parentActive);
    void markRemoval(SceneObject& o);
    void finishRemoval(SceneObject& o);
    void runRemovalHooks(SceneObject& o);
    void runRemovalHooks(Component& c);
    void forgetComponent(Component& c);

    struct DelayedCall {
        Ref<Component> target;
        const OpInfo* op;
        Arg arg;
        double due;
        float repeat;
    };
    struct RunningSequence {
        Ref<Component> owner;
        const Component* ownerKey;
        std::string name;
        Sequence seq;
        WaitKind kind = WaitKind::NextFrame;
        double due = 0;
        uint64_t frame = 0;
        bool stopped = false;
    };
    struct TimedRemoval {
        Ref<SceneObject> object;
        double due;
    };

    Engine* engine_;
    std::string name_;
    bool live_ = false;
    int building_ = 0;
    std::vector<std::unique_ptr<SceneObject>> objects_;
    std::vector<SceneObject*> roots_;
    std::vector<Component*> components_;  // script order; removed entries are null until compacted
    // The components whose class has that hook (TypeInfo::hasFrame...), in the same order.
    std::vector<Component*> frameHooks_, lateFrameHooks_, physicsStepHooks_;
    std::vector<Component*> pendingBegin_;
    std::vector<DelayedCall> calls_;
    std::vector<std::unique_ptr<RunningSequence>> sequences_;
    std::vector<TimedRemoval> timedRemovals_;
    std::vector<SceneObject*> removeObjects_;
    std::vector<Component*> removeComponents_;
    std::unordered_map<std::type_index, SceneSystem*> systems_;
    std::vector<std::unique_ptr<SceneSystem>> systemOrder_;
    bool compactComponents_ = false;
    mutable std::unordered_map<std::type_index, TypedComponents> typed_;
};

}  // namespace ws
