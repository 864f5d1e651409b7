/*
 * Walks the bones' parent links to look bones up, join their names into paths and compose their
 * bind matrices.
 */
#include "platform/content/rig.h"

#include <glm/gtc/matrix_transform.hpp>

namespace ws {

int Skeleton::find(const std::string& name) const {
    for (size_t i = 0; i < bones.size(); ++i)
        if (bones[i].name == name) return static_cast<int>(i);
    return -1;
}

std::string Skeleton::path(int i) const {
    std::string p = bones[i].name;
    for (int b = bones[i].parent; b >= 0; b = bones[b].parent) p = bones[b].name + "/" + p;
    return p;
}

mat4 Skeleton::bindWorld(int i) const {
    const Bone& b = bones[i];
    mat4 local =
        glm::translate(mat4(1.0f), b.position) * glm::mat4_cast(b.rotation) * glm::scale(mat4(1.0f), b.scale);
    // A point is scaled, rotated, then translated before the parent's matrix applies; the
    // recursion stops at a negative parent.
    return b.parent < 0 ? local : bindWorld(b.parent) * local;
}

}  // namespace ws
