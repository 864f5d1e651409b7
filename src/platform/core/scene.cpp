/*
 * Owns a scene's objects and systems and drives the life of their components. Objects own their
 * components; the hook lists and typed lists hold plain pointers to them. goLive, endBuild and
 * later changes switch subtrees on or off through refreshSubtree, which queues new components for
 * runBegins; the physics, frame and late-frame passes then call those that are live and have
 * begun. destroy files a request, and runEndOfFrame carries it out after the passes, so that lists
 * walked by index do not shift under them.
 */
#include "platform/core/scene.h"

#include <algorithm>

#include "platform/core/engine.h"
#include "platform/core/registry.h"

namespace ws {

Scene::Scene(Engine& engine, std::string name) : engine_(&engine), name_(std::move(name)) {}

Scene::~Scene() {
    // Unloading: routines and delayed calls go first, then every object says goodbye, then the
    // objects themselves; systems outlive the components that talk to them.
    sequences_.clear();
    calls_.clear();
    if (live_) {
        // A copy, since a removal hook may change roots_.
        std::vector<SceneObject*> roots = roots_;
        for (SceneObject* r : roots) runRemovalHooks(*r);
    }
    // These lists point into the components, so they are emptied before objects_ deletes what they
    // point to.
    pendingBegin_.clear();
    components_.clear();
    frameHooks_.clear();
    lateFrameHooks_.clear();
    physicsStepHooks_.clear();
    typed_.clear();
    roots_.clear();
    objects_.clear();
    systems_.clear();
    systemOrder_.clear();
}

// [SECTION] objects

SceneObject& Scene::createObject(std::string name, Transform* parent) {
    auto o = std::make_unique<SceneObject>(*this, std::move(name));
    SceneObject* p = o.get();
    // The object's place in objects_, which lets finishRemoval take it out without a search.
    p->index_ = objects_.size();
    objects_.push_back(std::move(o));
    if (parent) {
        p->transform_.parent_ = parent;
        parent->children_.push_back(&p->transform_);
    } else {
        roots_.push_back(p);
    }
    // During a build the flag is left for endBuild to settle. No hooks are needed here, as the
    // object has no components yet.
    if (live_ && building_ == 0)
        p->activeInHierarchy_ = p->activeSelf_ && (!parent || parent->object().activeInHierarchy_);
    return *p;
}

void Scene::destroy(SceneObject& o, float delay) {
    if (delay > 0) {
        // With the clock at 10 and a delay of 2, the object goes at the first end of frame where
        // the time is 12 or more.
        timedRemovals_.push_back({Ref<SceneObject>(&o), engine_->clock.time + delay});
        return;
    }
    markRemoval(o);
}

void Scene::markRemoval(SceneObject& o) {
    // The flag keeps an object from being queued twice; it also hides the object from the searches
    // by name and tag and stops refreshActive on it.
    if (o.removalPending_) return;
    o.removalPending_ = true;
    removeObjects_.push_back(&o);
}

void Scene::destroy(Component& c) {
    if (std::find(removeComponents_.begin(), removeComponents_.end(), &c) == removeComponents_.end())
        removeComponents_.push_back(&c);
}

void Scene::beginBuild() {
    ++building_;
}

void Scene::endBuild(const std::vector<SceneObject*>& builtRoots) {
    // Builds nest, and the outermost end does the activation. Roots given to an inner endBuild are
    // not used, so the outermost list must cover them.
    if (--building_ > 0) return;
    std::vector<Ref<SceneObject>> roots(builtRoots.begin(), builtRoots.end());
    for (auto& r : roots)
        if (SceneObject* o = r.get()) refreshActive(*o);
}

SceneObject* Scene::find(std::string_view path) const {
    // For "a/b/c", "a" is sought among the roots and "b/c" below it; without a slash the whole
    // path is a root's name.
    const size_t slash = path.find('/');
    SceneObject* r = findAmong(roots_, path.substr(0, slash));
    if (!r || slash == std::string_view::npos) return r;
    Transform* t = r->transform_.find(path.substr(slash + 1));
    return t ? &t->object() : nullptr;
}

SceneObject* Scene::firstObject(const std::function<bool(const SceneObject&)>& match) const {
    std::vector<const Transform*> stack;
    // Pushed in reverse so that the first root or child is popped first. Roots A (with children B
    // and C) and D are visited as A, B, C, D.
    for (auto it = roots_.rbegin(); it != roots_.rend(); ++it) stack.push_back(&(*it)->transform_);
    while (!stack.empty()) {
        const Transform* t = stack.back();
        stack.pop_back();
        if (match(t->object())) return &t->object();
        const auto& ch = t->children();
        for (auto it = ch.rbegin(); it != ch.rend(); ++it) stack.push_back(*it);
    }
    return nullptr;
}

std::vector<SceneObject*> Scene::allObjects() const {
    std::vector<SceneObject*> out;
    out.reserve(objects_.size());
    firstObject([&](const SceneObject& o) {
        out.push_back(const_cast<SceneObject*>(&o));
        // Refusing each object keeps the walk going to the end, which gives the list hierarchy
        // order rather than the order of objects_.
        return false;
    });
    return out;
}

SceneObject* Scene::findByName(std::string_view name, bool includeInactive) const {
    return firstObject([&](const SceneObject& o) {
        return o.name == name && !o.removalPending_ && (includeInactive || o.activeInHierarchy_);
    });
}

SceneObject* Scene::findWithTag(std::string_view tag) const {
    return firstObject(
        [&](const SceneObject& o) { return o.tag == tag && o.activeInHierarchy_ && !o.removalPending_; });
}

std::vector<SceneObject*> Scene::findAllWithTag(std::string_view tag) const {
    std::vector<SceneObject*> out;
    for (SceneObject* o : allObjects())
        if (o->tag == tag && o->activeInHierarchy_ && !o->removalPending_) out.push_back(o);
    return out;
}

void Scene::addSystem(std::type_index type, std::unique_ptr<SceneSystem> s) {
    // The pointer is taken before the move. systemOrder_ owns the systems and sets the order they
    // run in.
    systems_[type] = s.get();
    systemOrder_.push_back(std::move(s));
}

// [SECTION] lifecycle

const std::vector<std::pair<Component*, void*>>& Scene::typed(std::type_index type,
                                                              void* (*cast)(Component*)) const {
    // The first request for a type scans the components, skipping freed slots; afterwards
    // registerComponent and forgetComponent keep the list current. It can therefore change while a
    // caller walks it, if components come or go.
    auto [it, added] = typed_.try_emplace(type, TypedComponents{cast, {}});
    if (added)
        for (Component* c : components_)
            if (c)
                if (void* t = cast(c)) it->second.items.emplace_back(c, t);
    return it->second.items;
}

void Scene::registerComponent(Component& c) {
    components_.push_back(&c);
    if (c.type().hasFrame) frameHooks_.push_back(&c);
    if (c.type().hasLateFrame) lateFrameHooks_.push_back(&c);
    if (c.type().hasPhysicsStep) physicsStepHooks_.push_back(&c);
    for (auto& [type, list] : typed_)
        if (void* t = list.cast(&c)) list.items.emplace_back(&c, t);
    SceneObject& o = c.object();
    // On a live, active object the new component's onCreate and onActivate run inside this call;
    // otherwise they wait until the object is activated.
    if (live_ && building_ == 0 && o.activeInHierarchy_) refreshSubtree(o, o.activeInHierarchy_);
}

void Scene::refreshActive(SceneObject& o) {
    if (!live_ || building_ > 0 || o.removalPending_) return;
    const Transform* p = o.transform_.parent();
    refreshSubtree(o, !p || p->object().activeInHierarchy_);
}

// Brings a subtree into line with its flags, a parent's components before its children. With
// parentActive true but activeSelf_ false, everything below becomes inactive and its live
// components are deactivated.
void Scene::refreshSubtree(SceneObject& o, bool parentActive) {
    o.activeInHierarchy_ = parentActive && o.activeSelf_;
    // Hooks may add components or flip flags; read the current state at every step.
    for (size_t i = 0; i < o.components_.size(); ++i) {
        Component* c = o.components_[i].get();
        if (c->removed_) continue;
        // Happens once, when the object is first active, even if the component is disabled.
        if (o.activeInHierarchy_ && !c->created_) {
            c->created_ = true;
            c->onCreate();
        }
        // Worked out after onCreate, which may itself change enabled_ or the object's state.
        const bool want = o.activeInHierarchy_ && c->enabled_ && !c->removed_;
        if (want && !c->live_)
            componentBecameLive(*c, true);
        else if (!want && c->live_)
            componentBecameLive(*c, false);
    }
    const std::vector<Transform*> children = o.transform_.children();
    for (Transform* t : children) refreshSubtree(t->object(), o.activeInHierarchy_);
}

void Scene::componentBecameLive(Component& c, bool live) {
    // Set before the hook, so a refresh started from inside it does not call the hook again.
    c.live_ = live;
    if (live) {
        c.onActivate();
        // A component switched off and on again before runBegins is still queued once.
        if (!c.begun_ && !c.beginQueued_) {
            c.beginQueued_ = true;
            pendingBegin_.push_back(&c);
        }
    } else {
        // Switching off ends the component's sequences but leaves its delayed calls waiting.
        stopSequences(c, {});
        c.onDeactivate();
    }
}

void Scene::goLive() {
    // Set first, so that components added by the hooks below are activated at once.
    live_ = true;
    const std::vector<SceneObject*> roots = roots_;
    for (SceneObject* r : roots) refreshSubtree(*r, true);
}

void Scene::runBegins() {
    // Components made during an onBegin begin in the same pass.
    for (int guard = 0; guard < 16 && !pendingBegin_.empty(); ++guard) {
        std::vector<Component*> batch;
        batch.swap(pendingBegin_);
        for (Component* c : batch) {
            c->beginQueued_ = false;
            // A component switched off before its turn is passed over with begun_ still false, so
            // going live again queues it anew.
            if (c->live_ && !c->begun_ && !c->removed_) {
                c->begun_ = true;
                c->onBegin();
            }
        }
    }
}

void Scene::runPhysicsStep(float seconds) {
    // Walked by index with the size read anew, as a hook may add components and move the list's
    // storage; freed slots are null until the end of the frame.
    for (size_t i = 0; i < physicsStepHooks_.size(); ++i) {
        Component* c = physicsStepHooks_[i];
        if (c && c->live_ && c->begun_) c->onPhysicsStep();
    }
    for (auto& s : systemOrder_) s->physicsStep(seconds);
}

void Scene::runFrame() {
    for (size_t i = 0; i < frameHooks_.size(); ++i) {
        Component* c = frameHooks_[i];
        if (c && c->live_ && c->begun_) c->onFrame();
    }
}

void Scene::runLateFrame(float seconds) {
    for (size_t i = 0; i < lateFrameHooks_.size(); ++i) {
        Component* c = lateFrameHooks_[i];
        if (c && c->live_ && c->begun_) c->onLateFrame();
    }
    // Systems follow the components, so they see what onLateFrame has changed.
    for (auto& s : systemOrder_) s->lateFrame(seconds);
}

void Scene::prepareSystems() {
    for (auto& s : systemOrder_) s->prepare();
}

// [SECTION] delayed calls and sequences

void Scene::schedule(Component& c, const OpInfo& op, Arg arg, float delay, float repeat) {
    // op is kept by pointer and must stay in place while the call waits. A negative repeat means
    // the call runs once.
    calls_.push_back({Ref<Component>(&c), &op, std::move(arg), engine_->clock.time + delay, repeat});
}

void Scene::cancelScheduled(const Component& c, std::string_view op) {
    // An empty op matches all of the component's waiting calls. Calls that runScheduled has
    // already taken out for its current pass are not in this list.
    std::erase_if(calls_, [&](const DelayedCall& d) {
        return d.target.get() == &c && (op.empty() || d.op->name == op);
    });
}

bool Scene::isScheduled(const Component& c, std::string_view op) const {
    return std::any_of(calls_.begin(), calls_.end(), [&](const DelayedCall& d) {
        return d.target.get() == &c && (op.empty() || d.op->name == op);
    });
}

namespace {
void arm(GameClock& clock, WaitKind& kind, double& due, uint64_t& frame, const SequenceWait& w) {
    // A sequence that names no wait continues next frame. For timed waits, 0.5 seconds asked at
    // time 5 gives a due time of 5.5.
    kind = w.kind == WaitKind::None ? WaitKind::NextFrame : w.kind;
    frame = clock.frameCount;
    due = kind == WaitKind::RealSeconds ? clock.realtimeSinceStartup + w.seconds : clock.time + w.seconds;
}
}  // namespace

void Scene::startSequence(Component& owner, Sequence seq, std::string name) {
    if (!seq.valid()) return;
    auto run = std::make_unique<RunningSequence>();
    run->owner = Ref<Component>(&owner);
    run->ownerKey = &owner;
    run->name = std::move(name);
    run->seq = std::move(seq);
    RunningSequence* r = run.get();
    // Listed before its first step, so that step can stop it by name. It may also start other
    // sequences and grow the list; r stays good because the sequence has its own allocation.
    sequences_.push_back(std::move(run));
    r->seq.resume();  // up to the first wait, inside the caller's frame step
    if (!r->seq.done()) arm(engine_->clock, r->kind, r->due, r->frame, r->seq.wait());
}

void Scene::stopSequences(const Component& owner, std::string_view name) {
    // Marks them without erasing, since a sequence may be stopping itself and its body must not be
    // destroyed while it runs.
    for (auto& s : sequences_)
        if (s->ownerKey == &owner && (name.empty() || s->name == name)) s->stopped = true;
}

void Scene::runScheduled() {
    GameClock& clock = engine_->clock;
    // Delayed calls that are due, earliest first; those scheduled now wait for a later frame.
    std::vector<DelayedCall> due;
    for (auto it = calls_.begin(); it != calls_.end();) {
        if (it->due <= clock.time) {
            due.push_back(std::move(*it));
            it = calls_.erase(it);
        } else {
            ++it;
        }
    }
    // Stable, so calls due at the same time keep the order they had in calls_.
    std::stable_sort(due.begin(), due.end(),
                     [](const DelayedCall& a, const DelayedCall& b) { return a.due < b.due; });
    for (DelayedCall& d : due) {
        Component* c = d.target.get();
        if (!c || c->removed_) continue;
        // Queued again before the call, so the operation can cancel its own repeat. The next time
        // counts from the due time, not from now: due at 10 and repeating every 0.5, it is next
        // due at 10.5 even if run at 10.1. After a long frame it catches up by one call per pass.
        if (d.repeat >= 0)
            calls_.push_back({d.target, d.op, d.arg, d.due + std::max(d.repeat, 1e-4f), d.repeat});
        // fromComponent gives the address of the full object, which the operation casts back to
        // its own type; with several bases it can differ from the Component address.
        d.op->call(c->type().fromComponent(c), d.arg);
    }

    const size_t count = sequences_.size();  // those started during this pass wait their turn
    for (size_t i = 0; i < count; ++i) {
        RunningSequence* r = sequences_[i].get();
        if (r->stopped || r->seq.done() || !r->owner) continue;
        bool ready = false;
        switch (r->kind) {
            case WaitKind::None:
            case WaitKind::NextFrame:
                // A wait set in frame 7 is over in frame 8, however often this runs within frame
                // 7.
                ready = clock.frameCount > r->frame;
                break;
            case WaitKind::GameSeconds:
                ready = clock.time >= r->due;
                break;
            case WaitKind::RealSeconds:
                ready = clock.realtimeSinceStartup >= r->due;
                break;
        }
        if (!ready) continue;
        r->seq.resume();
        if (!r->seq.done()) arm(clock, r->kind, r->due, r->frame, r->seq.wait());
    }
    // Erased after the loop, so the indexes above stay right.
    std::erase_if(sequences_, [](const std::unique_ptr<RunningSequence>& s) {
        return s->stopped || s->seq.done() || !s->owner;
    });
}

// [SECTION] removal

// One component leaves: it stops counting as live, hears onRemove once, and its delayed calls and
// sequences end.
void Scene::runRemovalHooks(Component& c) {
    if (c.removed_) return;
    // onDeactivate comes before onRemove. removed_ is set between them, so a repeated removal from
    // inside onRemove returns at once.
    if (c.live_) componentBecameLive(c, false);
    c.removed_ = true;
    if (c.created_) c.onRemove();
    // Done after onRemove so that calls scheduled by that hook are dropped too.
    cancelScheduled(c, {});
    stopSequences(c, {});
}

// Its slot in the frame's component list is freed (compacted at the end of the frame).
void Scene::forgetComponent(Component& c) {
    for (std::vector<Component*>* list : {&components_, &frameHooks_, &lateFrameHooks_, &physicsStepHooks_}) {
        auto it = std::find(list->begin(), list->end(), &c);
        // Nulled rather than erased, so the remaining components keep their indexes until
        // compaction.
        if (it != list->end()) *it = nullptr;
    }
    for (auto& [type, list] : typed_)
        std::erase_if(list.items, [&c](const auto& item) { return item.first == &c; });
    std::erase(pendingBegin_, &c);
    compactComponents_ = true;
}

void Scene::runRemovalHooks(SceneObject& o) {
    // Parents hear the hooks before their children, the reverse of the deletion order in
    // finishRemoval; nothing is deleted here.
    for (size_t i = 0; i < o.components_.size(); ++i) runRemovalHooks(*o.components_[i]);
    const std::vector<Transform*> children = o.transform_.children();
    for (Transform* t : children) runRemovalHooks(t->object());
}

void Scene::finishRemoval(SceneObject& o) {
    // Children first, so each erase only touches leaves.
    const std::vector<Transform*> children = o.transform_.children();
    for (Transform* t : children) finishRemoval(t->object());
    for (auto& c : o.components_) forgetComponent(*c);
    if (Transform* p = o.transform_.parent_)
        std::erase(p->children_, &o.transform_);
    else
        std::erase(roots_, &o);
    // Read after the children are gone, as their removal may have moved this object. The last
    // object fills the gap: taking index 1 out of five moves the one at 4 to 1 and updates its
    // index_.
    const size_t idx = o.index_;
    if (idx != objects_.size() - 1) {
        std::swap(objects_[idx], objects_.back());
        objects_[idx]->index_ = idx;
    }
    objects_.pop_back();  // deletes the object and its components, cutting every Ref to them
}

void Scene::runEndOfFrame() {
    const double now = engine_->clock.time;
    for (auto it = timedRemovals_.begin(); it != timedRemovals_.end();) {
        if (!it->object) {
            it = timedRemovals_.erase(it);
        } else if (it->due <= now) {
            markRemoval(*it->object);
            it = timedRemovals_.erase(it);
        } else {
            ++it;
        }
    }
    // Hooks may ask for more removals; keep going until none are left.
    for (int guard = 0; guard < 64 && (!removeObjects_.empty() || !removeComponents_.empty()); ++guard) {
        std::vector<Ref<SceneObject>> objs(removeObjects_.begin(), removeObjects_.end());
        removeObjects_.clear();
        // The whole batch hears its hooks before deletion starts, so a hook can still reach the
        // other objects in the batch.
        for (auto& r : objs)
            if (SceneObject* o = r.get()) runRemovalHooks(*o);
        // An object whose parent was in the same batch may already have gone with it; its Ref is
        // then null.
        for (auto& r : objs)
            if (SceneObject* o = r.get()) finishRemoval(*o);

        std::vector<Ref<Component>> comps(removeComponents_.begin(), removeComponents_.end());
        removeComponents_.clear();
        for (auto& r : comps) {
            Component* c = r.get();
            if (!c || c->removed_) continue;
            runRemovalHooks(*c);
            forgetComponent(*c);
            // Deletes the component, so it comes after the hooks and after the lists have let go
            // of it.
            std::erase_if(c->object_->components_,
                          [c](const std::unique_ptr<Component>& u) { return u.get() == c; });
        }
    }
    if (compactComponents_) {
        for (std::vector<Component*>* list :
             {&components_, &frameHooks_, &lateFrameHooks_, &physicsStepHooks_})
            std::erase(*list, nullptr);
        compactComponents_ = false;
    }
    std::erase_if(sequences_,
                  [](const std::unique_ptr<RunningSequence>& s) { return s->stopped || !s->owner; });
    // Systems close the frame last, with the removals above already carried out.
    for (auto& s : systemOrder_) s->endFrame();
}

}  // namespace ws
