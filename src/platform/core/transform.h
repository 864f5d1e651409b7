// Position, rotation and scale of a scene object, and its place in the hierarchy.
//
// Local values are stored; world values are derived and cached until something above changes.
#pragma once

#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

#include "platform/core/math.h"

namespace ws {

class SceneObject;

enum class Space { Self, World };

class Transform {
  public:
    explicit Transform(SceneObject& owner) : owner_(&owner) {}
    Transform(const Transform&) = delete;
    Transform& operator=(const Transform&) = delete;

    SceneObject& object() const { return *owner_; }

    // Hierarchy.
    Transform* parent() const { return parent_; }
    const std::vector<Transform*>& children() const { return children_; }
    size_t childCount() const { return children_.size(); }
    Transform* child(size_t i) const { return i < children_.size() ? children_[i] : nullptr; }
    // keepWorld keeps the world position and rotation; otherwise the local values are kept.
    void setParent(Transform* parent, bool keepWorld = true);
    int siblingIndex() const;
    void setSiblingIndex(int index);
    Transform* root();
    bool isChildOf(const Transform& other) const;
    // A child by names separated by '/', relative to this transform; nullptr when absent. A name
    // may end in '#' and an index to take a later one of several same-named siblings
    // ("Animals/Stag#1" is the second "Stag"); the plain name is the first.
    Transform* find(std::string_view path) const;
    // Names from the root, separated by '/', each with its '#' index when an earlier sibling
    // shares its name, so that find() reaches this object and no other.
    std::string path() const;

    // Local values, relative to the parent.
    const vec3& localPosition() const { return localPosition_; }
    const quat& localRotation() const { return localRotation_; }
    const vec3& localScale() const { return localScale_; }
    void setLocalPosition(const vec3& p);
    void setLocalRotation(const quat& q);
    void setLocalScale(const vec3& s);
    vec3 localEulerAngles() const { return eulerFromQuat(localRotation_); }
    void setLocalEulerAngles(const vec3& degrees) { setLocalRotation(quatFromEuler(degrees)); }

    // World values.
    vec3 position() const;
    quat rotation() const;
    vec3 lossyScale() const;
    vec3 eulerAngles() const { return eulerFromQuat(rotation()); }
    void setPosition(const vec3& p);
    void setRotation(const quat& q);
    void setEulerAngles(const vec3& degrees) { setRotation(quatFromEuler(degrees)); }
    void setPositionAndRotation(const vec3& p, const quat& q);

    vec3 forward() const { return rotation() * kForward; }
    vec3 right() const { return rotation() * kRight; }
    vec3 up() const { return rotation() * kUp; }
    void setForward(const vec3& dir) { setRotation(lookRotation(dir, kUp)); }

    const mat4& localToWorld() const;
    mat4 worldToLocal() const;
    vec3 transformPoint(const vec3& p) const;
    vec3 inverseTransformPoint(const vec3& p) const;
    vec3 transformDirection(const vec3& d) const { return rotation() * d; }
    vec3 inverseTransformDirection(const vec3& d) const { return glm::inverse(rotation()) * d; }

    void translate(const vec3& delta, Space space = Space::Self);
    void rotate(const vec3& eulerDegrees, Space space = Space::Self);
    void rotateAround(const vec3& point, const vec3& axis, float degrees);
    void lookAt(const vec3& target, const vec3& up = kUp);

    // Grows whenever the world matrix of this transform changes; systems that mirror transforms
    // (physics, rendering) compare it with the value they last saw.
    uint64_t version() const { return version_; }

  private:
    std::vector<SceneObject*> siblingObjects() const;  // the parent's children, or the scene's roots

    friend class Scene;
    void markDirty();

    SceneObject* owner_;
    Transform* parent_ = nullptr;
    std::vector<Transform*> children_;
    vec3 localPosition_{0.0f};
    quat localRotation_{1, 0, 0, 0};
    vec3 localScale_{1.0f};
    mutable mat4 world_{1.0f};
    mutable quat worldRotation_{1, 0, 0, 0};
    mutable bool dirty_ = true;
    uint64_t version_ = 0;
    static uint64_t nextVersion_;
};

// The sibling that one part of a path names ("Stag" or "Stag#1"), skipping those about to go.
SceneObject* findAmong(const std::vector<SceneObject*>& siblings, std::string_view part);

}  // namespace ws
