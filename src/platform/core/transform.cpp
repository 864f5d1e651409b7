/*
 * Keeps a tree of local positions, rotations and scales and works out world values on demand.
 * Setters change the local fields and call markDirty, which makes the children stale too; the next
 * read through localToWorld rebuilds the cached matrix and rotation, parents first. World-space
 * setters convert their input through the parent into the same local fields. Reparenting also
 * updates the scene's root list and the object's active state. The last part turns places in the
 * tree into paths and back.
 */
#include "platform/core/transform.h"

#include <algorithm>

#include "platform/core/scene.h"
#include "platform/core/scene_object.h"

namespace ws {

uint64_t Transform::nextVersion_ = 1;

void Transform::markDirty() {
    // Children depend on us, so they go stale too; a clean subtree stays clean until asked.
    // A dirty transform's subtree is dirty already (cleaning a child cleans its parents first).
    version_ = nextVersion_++;
    // The version has already advanced, so a repeated change still gets a new number while the
    // walk over the children is skipped.
    if (dirty_) return;
    dirty_ = true;
    for (Transform* c : children_) c->markDirty();
}

const mat4& Transform::localToWorld() const {
    if (dirty_) {
        // Translation x rotation x scale, written out: the rotation's columns scaled, the position last.
        mat4 local = glm::mat4_cast(localRotation_);
        local[0] *= localScale_.x;
        local[1] *= localScale_.y;
        local[2] *= localScale_.z;
        local[3] = vec4(localPosition_, 1.0f);
        if (parent_) {
            world_ = parent_->localToWorld() * local;
            // Kept as a quaternion beside the matrix because the matrix columns have scale mixed
            // in; normalizing stops rounding errors from growing down the tree.
            worldRotation_ = glm::normalize(parent_->rotation() * localRotation_);
        } else {
            world_ = local;
            worldRotation_ = localRotation_;
        }
        dirty_ = false;
    }
    return world_;
}

mat4 Transform::worldToLocal() const {
    return glm::inverse(localToWorld());
}

vec3 Transform::position() const {
    return vec3(localToWorld()[3]);
}

quat Transform::rotation() const {
    // Called for its side effect: it refreshes worldRotation_ when stale.
    localToWorld();
    return worldRotation_;
}

vec3 Transform::lossyScale() const {
    const mat4& m = localToWorld();
    // Column lengths carry no sign, so a scale of -2 reads as 2.
    return {glm::length(vec3(m[0])), glm::length(vec3(m[1])), glm::length(vec3(m[2]))};
}

void Transform::setLocalPosition(const vec3& p) {
    localPosition_ = p;
    markDirty();
}
void Transform::setLocalRotation(const quat& q) {
    localRotation_ = glm::normalize(q);
    markDirty();
}
void Transform::setLocalScale(const vec3& s) {
    localScale_ = s;
    markDirty();
}

void Transform::setPosition(const vec3& p) {
    // Under an unrotated, unscaled parent at (10, 0, 0), a world position of (12, 0, 0) is stored
    // as (2, 0, 0).
    localPosition_ = parent_ ? vec3(parent_->worldToLocal() * vec4(p, 1.0f)) : p;
    markDirty();
}

void Transform::setRotation(const quat& q) {
    localRotation_ = glm::normalize(parent_ ? glm::inverse(parent_->rotation()) * q : q);
    markDirty();
}

void Transform::setPositionAndRotation(const vec3& p, const quat& q) {
    setPosition(p);
    setRotation(q);
}

vec3 Transform::transformPoint(const vec3& p) const {
    return vec3(localToWorld() * vec4(p, 1.0f));
}
vec3 Transform::inverseTransformPoint(const vec3& p) const {
    return vec3(worldToLocal() * vec4(p, 1.0f));
}

void Transform::translate(const vec3& d, Space space) {
    setPosition(position() + (space == Space::Self ? rotation() * d : d));
}

// Self multiplies on the right, turning about the object's own axes; otherwise the turn goes on
// the left of the world rotation, about the world's axes.
void Transform::rotate(const vec3& euler, Space space) {
    const quat r = quatFromEuler(euler);
    if (space == Space::Self)
        setLocalRotation(localRotation_ * r);
    else
        setRotation(r * rotation());
}

void Transform::rotateAround(const vec3& point, const vec3& axis, float degrees) {
    const quat r = glm::angleAxis(glm::radians(degrees), glm::normalize(axis));
    // Swings the offset from the point: at (3, 0, 0), half a turn about y around (1, 0, 0) ends at
    // (-1, 0, 0).
    setPosition(point + r * (position() - point));
    setRotation(r * rotation());
}

void Transform::lookAt(const vec3& target, const vec3& up) {
    const vec3 d = target - position();
    // A target at our own position gives no direction, so the rotation is kept.
    if (glm::length(d) > 1e-9f) setRotation(lookRotation(d, up));
}

void Transform::setParent(Transform* p, bool keepWorld) {
    if (p == parent_ || p == this) return;
    if (p && p->isChildOf(*this)) return;  // would make a cycle
    // World values are read before the links change; afterwards they would come out through the
    // new parent.
    const vec3 wp = position();
    const quat wr = rotation();
    const vec3 ws = lossyScale();
    Scene& scene = owner_->scene();
    auto& roots = scene.roots_;
    if (parent_) {
        auto& sib = parent_->children_;
        sib.erase(std::remove(sib.begin(), sib.end(), this), sib.end());
    } else {
        roots.erase(std::remove(roots.begin(), roots.end(), owner_), roots.end());
    }
    parent_ = p;
    if (p)
        p->children_.push_back(this);
    else
        roots.push_back(owner_);
    if (keepWorld) {
        localPosition_ = p ? vec3(p->worldToLocal() * vec4(wp, 1.0f)) : wp;
        localRotation_ = glm::normalize(p ? glm::inverse(p->rotation()) * wr : wr);
        const vec3 ps = p ? p->lossyScale() : vec3(1.0f);
        // World scale 6 under a parent of scale 2 becomes local 3. The floor on the divisor avoids
        // dividing by zero under a flattened parent.
        localScale_ = ws / glm::max(ps, vec3(1e-9f));
    }
    markDirty();
    // Runs once the new links are in place, since the new parent may be inactive where the old one
    // was active.
    scene.refreshActive(*owner_);
}

int Transform::siblingIndex() const {
    if (!parent_) {
        const auto& roots = owner_->scene().roots();
        auto it = std::find(roots.begin(), roots.end(), owner_);
        return static_cast<int>(it - roots.begin());
    }
    const auto& v = parent_->children_;
    auto it = std::find(v.begin(), v.end(), this);
    return static_cast<int>(it - v.begin());
}

void Transform::setSiblingIndex(int index) {
    if (!parent_) return;
    auto& v = parent_->children_;
    v.erase(std::remove(v.begin(), v.end(), this), v.end());
    // Clamped after the removal, so the size is the last valid slot: among four children, index 9
    // becomes 3 and appends. Roots returned earlier and keep their order.
    index = std::clamp(index, 0, static_cast<int>(v.size()));
    v.insert(v.begin() + index, this);
}

Transform* Transform::root() {
    Transform* t = this;
    while (t->parent_) t = t->parent_;
    return t;
}

// The walk starts at this transform, so it counts as a child of itself.
bool Transform::isChildOf(const Transform& other) const {
    for (const Transform* t = this; t; t = t->parent_)
        if (t == &other) return true;
    return false;
}

namespace {
// "Stag#1": the name and which of the same-named siblings, counted from 0; a plain name is #0.
// A name that itself ends in '#' and digits is matched whole first.
struct PathPart {
    std::string_view name;
    size_t index = 0;
};
PathPart splitPart(std::string_view part) {
    const size_t hash = part.rfind('#');
    if (hash == std::string_view::npos || hash + 1 == part.size()) return {part, 0};
    size_t n = 0;
    for (size_t i = hash + 1; i < part.size(); ++i) {
        // Any non-digit makes the whole part a plain name. The limit is tested before multiplying,
        // so n stays near a thousand million at most and can't overflow.
        if (part[i] < '0' || part[i] > '9' || n > 100000000) return {part, 0};
        n = n * 10 + size_t(part[i] - '0');
    }
    return {part.substr(0, hash), n};
}

std::string partAmong(const std::vector<SceneObject*>& siblings, const SceneObject& o) {
    size_t index = 0;
    for (SceneObject* s : siblings) {
        if (s == &o) break;
        // Objects awaiting removal aren't counted, here or in findAmong, so both number the
        // siblings alike.
        if (!s->removalPending() && s->name == o.name) ++index;
    }
    return index == 0 ? o.name : o.name + "#" + std::to_string(index);
}
}  // namespace

SceneObject* findAmong(const std::vector<SceneObject*>& siblings, std::string_view part) {
    for (SceneObject* o : siblings)
        if (!o->removalPending() && o->name == part) return o;
    const PathPart p = splitPart(part);
    // Equal lengths mean that no index was split off, and the whole name has already failed to
    // match.
    if (p.name.size() == part.size()) return nullptr;
    size_t seen = 0;
    // The count advances on name matches alone: for "Stag#1" the first Stag is passed at 0 and the
    // second returned at 1.
    for (SceneObject* o : siblings)
        if (!o->removalPending() && o->name == p.name && seen++ == p.index) return o;
    return nullptr;
}

std::vector<SceneObject*> Transform::siblingObjects() const {
    if (!parent_) return owner_->scene().roots();
    std::vector<SceneObject*> out;
    out.reserve(parent_->children_.size());
    for (Transform* c : parent_->children_) out.push_back(c->owner_);
    return out;
}

// The search starts among this transform's children. An empty path gives the transform itself, and
// one trailing slash is ignored.
Transform* Transform::find(std::string_view path) const {
    const Transform* t = this;
    std::vector<SceneObject*> children;
    while (!path.empty()) {
        const size_t slash = path.find('/');
        children.clear();
        for (Transform* c : t->children_) children.push_back(c->owner_);
        SceneObject* next = findAmong(children, path.substr(0, slash));
        if (!next) return nullptr;
        t = &next->transform_;
        if (slash == std::string_view::npos) break;
        path.remove_prefix(slash + 1);
    }
    return const_cast<Transform*>(t);
}

// Built from the leaf upwards. The result begins with the root's own name, which find on that root
// would look for among its children.
std::string Transform::path() const {
    std::string p = partAmong(siblingObjects(), *owner_);
    for (const Transform* t = parent_; t; t = t->parent_)
        p = partAmong(t->siblingObjects(), *t->owner_) + "/" + p;
    return p;
}

}  // namespace ws
