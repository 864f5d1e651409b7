// An object of a scene: name, tag, layer, active flag, a transform and components in order.
#pragma once

#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "platform/core/component.h"
#include "platform/core/object.h"
#include "platform/core/transform.h"

namespace ws {

class Scene;
class TypeInfo;

class SceneObject : public Object {
  public:
    SceneObject(Scene& scene, std::string name);
    ~SceneObject() override;

    std::string name;
    std::string tag = "Untagged";
    int layer = 0;  // 0..31

    Transform& transform() { return transform_; }
    const Transform& transform() const { return transform_; }
    Scene& scene() const { return *scene_; }

    bool activeSelf() const { return activeSelf_; }
    bool activeInHierarchy() const { return activeInHierarchy_; }
    // Activating runs onCreate (first time) and onActivate of the subtree's components that become
    // active, in depth-first order; deactivating runs onDeactivate.
    void setActive(bool on);
    bool compareTag(std::string_view t) const { return tag == t; }

    const std::vector<std::unique_ptr<Component>>& components() const { return components_; }
    Component* getComponent(const TypeInfo& type) const;
    Component* getComponent(std::string_view typeName) const;
    template <class T>
    T* getComponent() const {
        for (auto& c : components_)
            if (!c->removed())
                if (auto* t = dynamic_cast<T*>(c.get())) return t;
        return nullptr;
    }
    template <class T>
    std::vector<T*> getComponents() const {
        std::vector<T*> out;
        for (auto& c : components_)
            if (!c->removed())
                if (auto* t = dynamic_cast<T*>(c.get())) out.push_back(t);
        return out;
    }
    // Depth first, this object first.
    template <class T>
    T* getComponentInChildren(bool includeInactive = false) {
        if (!includeInactive && !activeInHierarchy_) return nullptr;
        if (auto* t = getComponent<T>()) return t;
        for (Transform* c : transform_.children())
            if (auto* t = c->object().getComponentInChildren<T>(includeInactive)) return t;
        return nullptr;
    }
    template <class T>
    std::vector<T*> getComponentsInChildren(bool includeInactive = false) {
        std::vector<T*> out;
        collectInChildren<T>(out, includeInactive);
        return out;
    }
    template <class T>
    T* getComponentInParent() {
        for (Transform* t = &transform_; t; t = t->parent())
            if (auto* c = t->object().getComponent<T>()) return c;
        return nullptr;
    }

    // Adds a component; it is created (and activated, if the object is active) inside this call.
    Component& addComponent(const TypeInfo& type);
    template <class T>
    T& addComponent();  // defined in registry.h, which its callers include

    // Calls the operation `op` on every component of this object and of each parent up to the root
    // that has one. Objects without a receiver ignore it.
    void sendMessageUpwards(std::string_view op, const Arg& arg = {});
    // The same, on this object only.
    void sendMessage(std::string_view op, const Arg& arg = {});

    bool removalPending() const { return removalPending_; }

  private:
    friend class Scene;
    friend class Transform;
    template <class T>
    void collectInChildren(std::vector<T*>& out, bool includeInactive) {
        if (!includeInactive && !activeInHierarchy_) return;
        for (auto& c : components_)
            if (!c->removed())
                if (auto* t = dynamic_cast<T*>(c.get())) out.push_back(t);
        for (Transform* c : transform_.children()) c->object().collectInChildren<T>(out, includeInactive);
    }
    Component& attach(std::unique_ptr<Component> c, const TypeInfo& type);

    Scene* scene_;
    Transform transform_;
    std::vector<std::unique_ptr<Component>> components_;
    bool activeSelf_ = true;
    bool activeInHierarchy_ = false;  // set once the object joins a live scene
    bool removalPending_ = false;
    size_t index_ = 0;  // slot in the scene's object list
};

}  // namespace ws
