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

// Indexed triangles. Front faces wind clockwise as seen from in front of them, in the engine's
// left-handed frame (see platform/core/math.h); the renderer culls the other side.
struct MeshData {
    std::vector<vec3> positions;
    std::vector<vec3> normals;             // empty: computed flat by the renderer
    std::vector<vec2> uvs;                 // empty: zeros
    std::vector<vec4> colours;             // vertex colours, empty: white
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
    explicit Mesh(MeshData d);
    MeshData data;
    Bounds bounds;
    int64_t triangleCount() const { return int64_t(data.indices.size() / 3); }
    mutable std::shared_ptr<void> gpu;
};

}  // namespace ws
