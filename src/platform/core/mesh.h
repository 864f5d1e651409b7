// Mesh data as generators make it and the renderer, physics and navigation consume it.
#pragma once

#include <cstdint>
#include <memory>
#include <vector>

#include "platform/core/math.h"

namespace ws {

struct Bounds {
    vec3 min{0.0f}, max{0.0f};
    vec3 centre() const { return (min + max) * 0.5f; }
    vec3 size() const { return max - min; }
    void grow(const vec3& p) {
        min = glm::min(min, p);
        max = glm::max(max, p);
    }
};

// A vertex colour from 0 to 1 (clamped) in the bytes meshes keep it in, and back. Plain arithmetic,
// so every platform rounds the same.
inline glm::u8vec4 packColour(const vec4& c) {
    auto b = [](float v) { return static_cast<uint8_t>(glm::clamp(v, 0.0f, 1.0f) * 255.0f + 0.5f); };
    return {b(c.r), b(c.g), b(c.b), b(c.a)};
}
inline vec4 unpackColour(const glm::u8vec4& c) {
    return vec4(c) / 255.0f;
}

// Indexed triangles. Front faces wind clockwise as seen from in front of them, in the engine's
// left-handed frame (see platform/core/math.h); the renderer culls the other side.
struct MeshData {
    std::vector<vec3> positions;
    std::vector<vec3> normals;             // empty: computed flat by the renderer
    std::vector<vec2> uvs;                 // empty: zeros
    std::vector<glm::u8vec4> colours;      // vertex colours in bytes (packColour), empty: white
    std::vector<glm::u8vec4> boneIndices;  // skinned meshes only: up to 4 bones a vertex
    std::vector<vec4> boneWeights;
    std::vector<uint32_t> indices;  // triangles

    Bounds bounds() const;
    void append(const MeshData& other, const mat4& transform = mat4(1.0f));
    void computeNormals();
};

// A shared, immutable mesh asset. The renderer keeps its GPU copy in `gpu`.
class Mesh {
  public:
    static constexpr const char* assetKind = "mesh";
    // Takes the data without the spare room its streams grew with.
    explicit Mesh(MeshData d, bool drawOnly = false);
    // Empty once a device that keeps the only copy has drawn a `drawOnly` mesh.
    mutable MeshData data;
    Bounds bounds;
    // Nothing reads this mesh on the CPU: colliders, the navmesh and static batches leave it alone,
    // so the device that draws it may keep the only copy (see createGlRenderDevice).
    const bool drawOnly;
    int64_t triangleCount() const { return triangles_; }
    mutable std::shared_ptr<void> gpu;

  private:
    int64_t triangles_;
};

}  // namespace ws
