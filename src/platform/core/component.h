// The base of every controller.
//
// Hooks are virtual and empty by default:
//   onCreate      once, when the object is first active in the hierarchy
//   onActivate    each time the component becomes active and enabled
//   onBegin       once, before its first onFrame
//   onFrame / onLateFrame / onPhysicsStep
//   onDeactivate  each time it stops being active and enabled
//   onRemove      once, when it goes away
//   onZoneEnter, onCollide, onLeaveView   from physics and rendering
// Enabling or disabling a component counts as activating or deactivating it.
#pragma once

#include <string>
#include <string_view>

#include "platform/core/arg.h"
#include "platform/core/object.h"
#include "platform/core/sequence.h"

namespace ws {

class SceneObject;
class Scene;
class Transform;
class TypeInfo;
class Collider;
struct Collision;

class Component : public Object {
  public:
    Component() = default;
    ~Component() override = default;

    virtual void onCreate() {}
    virtual void onActivate() {}
    virtual void onBegin() {}
    virtual void onFrame() {}
    virtual void onLateFrame() {}
    virtual void onPhysicsStep() {}
    virtual void onDeactivate() {}
    virtual void onRemove() {}
    virtual void onZoneEnter(Collider& /*other*/) {}
    virtual void onCollide(const Collision& /*contact*/) {}
    virtual void onLeaveView() {}

    SceneObject& object() const { return *object_; }
    Transform& transform() const;
    Scene& scene() const;
    const TypeInfo& type() const { return *type_; }

    bool enabled() const { return enabled_; }
    void setEnabled(bool on);
    // Enabled, and its object active in the hierarchy.
    bool isActiveAndEnabled() const { return live_; }
    bool removed() const { return removed_; }

    // Runs the registered operation `op` of this component after `seconds` of game time. The name
    // is checked now: an unknown one throws std::invalid_argument.
    void invoke(std::string_view op, float seconds, Arg arg = {});
    void invokeRepeating(std::string_view op, float seconds, float everySeconds);
    void cancelInvoke(std::string_view op);
    void cancelInvoke();  // all of this component's
    bool isInvoking(std::string_view op) const;

    // Starts a sequence owned by this component; it runs at once up to its first wait.
    void startSequence(Sequence seq, std::string_view name = {});
    // Starts the sequence registered under `name`; an unknown name throws std::invalid_argument.
    void startSequence(std::string_view name);
    void stopSequence(std::string_view name);
    void stopAllSequences();

    // Calls the registered operation `op` on this component; false when it has none of that name.
    bool call(std::string_view op, const Arg& arg = {});

  private:
    friend class Scene;
    friend class SceneObject;
    SceneObject* object_ = nullptr;
    const TypeInfo* type_ = nullptr;
    bool enabled_ = true;
    bool live_ = false;     // onActivate ran and onDeactivate has not
    bool created_ = false;  // onCreate ran
    bool begun_ = false;    // onBegin ran
    bool beginQueued_ = false;
    bool removed_ = false;
};

}  // namespace ws
