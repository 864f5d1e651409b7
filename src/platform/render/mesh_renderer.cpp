/*
 * Links drawn components to the scene's Renderer and works out their world bounds, the mesh for a
 * given distance or screen share, and the bone matrices. Activation and deactivation enter and
 * remove a component in the Renderer, if the scene has one. Skinned meshes fix their rest poses at
 * creation, and skinMatrices later combines those with wherever the bones are.
 */
#include "platform/render/mesh_renderer.h"

#include "platform/core/registry.h"
#include "platform/core/scene.h"
#include "platform/render/material.h"
#include "platform/render/renderer.h"

namespace ws {

void RenderComponent::reflect(TypeBuilder<RenderComponent>& t) {
    t.field("materials", &RenderComponent::materials);
}

void RenderComponent::onActivate() {
    if (auto* r = scene().system<Renderer>()) r->track(*this, true);
}
void RenderComponent::onDeactivate() {
    if (auto* r = scene().system<Renderer>()) r->track(*this, false);
}

void RenderComponent::setMaterial(std::shared_ptr<Material> m) {
    if (materials.empty())
        materials.push_back(std::move(m));
    else
        materials.front() = std::move(m);
}

// The centre moves as a point, while the half size goes through the absolute values of the
// matrix's axes, so no rotation or mirroring can shrink the box below its contents. Half sizes (2,
// 1, 1) turned 90 degrees about y become (1, 1, 2).
Bounds transformBounds(const Bounds& b, const mat4& m) {
    const vec3 c = vec3(m * vec4(b.centre(), 1.0f));
    const vec3 e = b.size() * 0.5f;
    const glm::mat3 a(m);
    const vec3 h = glm::abs(a[0]) * e.x + glm::abs(a[1]) * e.y + glm::abs(a[2]) * e.z;
    return {c - h, c + h};
}

void MeshRenderer::reflect(TypeBuilder<MeshRenderer>& t) {
    t.inherits<RenderComponent>()
        .field("mesh", &MeshRenderer::mesh)
        .field("batchStatic", &MeshRenderer::batchStatic)
        .field("lods", &MeshRenderer::lods)
        .field("lodDistances", &MeshRenderer::lodDistances);
}

// With distances 20 and 60, 19 metres gives the full mesh, 20 gives lods[0] and 75 gives lods[1].
// The shorter list sets the number of levels, and a null level ends the search.
const Mesh* MeshRenderer::meshAt(float metres) const {
    const Mesh* chosen = mesh.get();
    for (size_t i = 0; i < lods.size() && i < lodDistances.size(); ++i) {
        if (metres < lodDistances[i] || !lods[i]) break;
        chosen = lods[i].get();
    }
    return chosen;
}

bool MeshRenderer::worldBounds(Bounds& out) const {
    if (!mesh) return false;
    out = transformBounds(mesh->bounds, transform().localToWorld());
    return true;
}

void SkinnedMeshRenderer::reflect(TypeBuilder<SkinnedMeshRenderer>& t) {
    t.inherits<RenderComponent>()
        .field("mesh", &SkinnedMeshRenderer::mesh)
        .field("lods", &SkinnedMeshRenderer::lods)
        .field("bones", &SkinnedMeshRenderer::bones);
}

// A share of 0.05 is under 0.25 and under 0.083 but not under 0.028, so it gives lods[1].
const Mesh* SkinnedMeshRenderer::meshFor(float screenShare) const {
    float limit = 0.25f;
    const Mesh* chosen = mesh.get();
    for (const auto& l : lods) {
        if (screenShare >= limit || !l) break;
        chosen = l.get();
        limit /= 3.0f;
    }
    return chosen;
}

void SkinnedMeshRenderer::onCreate() {
    if (!bindPoses.empty()) return;
    const mat4& meshToWorld = transform().localToWorld();
    // A missing bone still gets an entry, which keeps bindPoses lined up with bones by index.
    for (const Ref<SceneObject>& b : bones)
        bindPoses.push_back(b ? glm::inverse(b->transform().localToWorld()) * meshToWorld : mat4(1.0f));
}

void SkinnedMeshRenderer::skinMatrices(std::vector<mat4>& out) const {
    out.resize(bones.size());
    const mat4& meshToWorld = transform().localToWorld();
    for (size_t i = 0; i < bones.size(); ++i) {
        const mat4 bind = i < bindPoses.size() ? bindPoses[i] : mat4(1.0f);
        // For a bone still at rest the inverse in its bind pose cancels its own transform and
        // leaves meshToWorld, which is why a removed bone gets just that.
        out[i] = bones[i] ? bones[i]->transform().localToWorld() * bind : meshToWorld;
    }
}

bool SkinnedMeshRenderer::worldBounds(Bounds& out) const {
    if (!mesh) return false;
    out = transformBounds(mesh->bounds, transform().localToWorld());
    // Bones carry the mesh away from its rest place (a leaping animal): take them in, with room
    // for the flesh around them.
    const float margin = glm::length(mesh->bounds.size()) * 0.25f;
    for (const Ref<SceneObject>& b : bones)
        if (b) {
            const vec3 p = b->transform().position();
            out.grow(p - vec3(margin));
            out.grow(p + vec3(margin));
        }
    return true;
}

}  // namespace ws
