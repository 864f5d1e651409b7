/*
 * Finds, adds and messages the components of a scene object. A new component is linked and stored
 * by attach, then handed to the scene. Lookups and messages pass over removed components, and a
 * changed active flag goes to the scene to be applied.
 */
#include "platform/core/scene_object.h"

#include "platform/core/registry.h"
#include "platform/core/scene.h"

namespace ws {

SceneObject::SceneObject(Scene& scene, std::string n)
    : name(std::move(n)), scene_(&scene), transform_(*this) {}

SceneObject::~SceneObject() = default;

void SceneObject::setActive(bool on) {
    if (activeSelf_ == on) return;
    activeSelf_ = on;
    scene_->refreshActive(*this);
}

Component* SceneObject::getComponent(const TypeInfo& type) const {
    for (auto& c : components_)
        if (!c->removed() && c->type().derivesFrom(type)) return c.get();
    return nullptr;
}

// Walks from the component's own type up through its bases, so a base class name also finds a
// derived component.
Component* SceneObject::getComponent(std::string_view typeName) const {
    for (auto& c : components_)
        if (!c->removed())
            for (const TypeInfo* t = &c->type(); t; t = t->base)
                if (t->name == typeName) return c.get();
    return nullptr;
}

Component& SceneObject::addComponent(const TypeInfo& type) {
    if (!type.create) throw std::invalid_argument("cannot create a component of type " + type.name);
    return attach(type.create(), type);
}

Component& SceneObject::attach(std::unique_ptr<Component> c, const TypeInfo& type) {
    // The links and the ownership must be in place before registerComponent, because the
    // component's create and activate hooks can run inside that call.
    c->object_ = this;
    c->type_ = &type;
    Component& ref = *c;
    components_.push_back(std::move(c));
    scene_->registerComponent(ref);
    return ref;
}

void SceneObject::sendMessage(std::string_view op, const Arg& arg) {
    // Copy: a receiver may add components.
    std::vector<Ref<Component>> targets;
    for (auto& c : components_)
        if (!c->removed()) targets.emplace_back(c.get());
    for (auto& t : targets)
        if (Component* c = t.get()) c->call(op, arg);
}

void SceneObject::sendMessageUpwards(std::string_view op, const Arg& arg) {
    // The chain is gathered before the first call, so a receiver that reparents the object doesn't
    // change who is asked next.
    std::vector<Ref<SceneObject>> chain;
    for (Transform* t = &transform_; t; t = t->parent()) chain.emplace_back(&t->object());
    for (auto& o : chain)
        if (SceneObject* so = o.get()) so->sendMessage(op, arg);
}

}  // namespace ws
