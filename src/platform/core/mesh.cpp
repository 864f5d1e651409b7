/*
 * Measures, merges and shades triangle data, and wraps it as a Mesh. Vertex streams run parallel
 * to positions, and an optional one may be empty, so merging has to fill gaps to keep entries
 * lined up by vertex.
 */
#include "platform/core/mesh.h"

namespace ws {

Bounds MeshData::bounds() const {
    if (positions.empty()) return {};
    // Starting from a real point keeps the origin out of the box unless the mesh reaches it.
    Bounds b{positions[0], positions[0]};
    for (const vec3& p : positions) b.grow(p);
    return b;
}

void MeshData::append(const MeshData& o, const mat4& m) {
    const uint32_t base = static_cast<uint32_t>(positions.size());
    // The inverse transpose keeps normals perpendicular under uneven scaling; the transform must
    // be invertible.
    const glm::mat3 n = glm::transpose(glm::inverse(glm::mat3(m)));
    const size_t count = o.positions.size();
    // Keep optional streams aligned: fill with defaults where one side has none.
    auto pad = [&](auto& stream, auto value, bool otherHas) {
        if (stream.empty() && !otherHas) return;
        stream.resize(base, value);
    };
    // Appending 4 coloured vertices to 3 uncoloured ones first makes 3 white entries, then the
    // loop adds 4.
    pad(normals, vec3(0, 1, 0), !o.normals.empty());
    pad(uvs, vec2(0), !o.uvs.empty());
    pad(colours, glm::u8vec4(255), !o.colours.empty());
    for (size_t i = 0; i < count; ++i) {
        positions.push_back(vec3(m * vec4(o.positions[i], 1.0f)));
        if (!normals.empty() || !o.normals.empty())
            normals.push_back(i < o.normals.size() ? glm::normalize(n * o.normals[i]) : vec3(0, 1, 0));
        if (!uvs.empty() || !o.uvs.empty()) uvs.push_back(i < o.uvs.size() ? o.uvs[i] : vec2(0));
        if (!colours.empty() || !o.colours.empty())
            colours.push_back(i < o.colours.size() ? o.colours[i] : glm::u8vec4(255));
    }
    if (!o.boneIndices.empty()) {
        boneIndices.resize(base);
        boneWeights.resize(base, vec4(1, 0, 0, 0));
        // Bone numbers are copied unchanged, so both meshes must number their bones alike.
        boneIndices.insert(boneIndices.end(), o.boneIndices.begin(), o.boneIndices.end());
        boneWeights.insert(boneWeights.end(), o.boneWeights.begin(), o.boneWeights.end());
    }
    for (uint32_t i : o.indices) indices.push_back(base + i);
}

// Members initialise in declaration order, so bounds and the triangle count are taken from data
// once it is filled, and both survive if data is emptied later.
Mesh::Mesh(MeshData d, bool drawOnly)
    : data(std::move(d)),
      bounds(data.bounds()),
      drawOnly(drawOnly),
      triangles_(int64_t(data.indices.size() / 3)) {
    data.positions.shrink_to_fit();
    data.normals.shrink_to_fit();
    data.uvs.shrink_to_fit();
    data.colours.shrink_to_fit();
    data.boneIndices.shrink_to_fit();
    data.boneWeights.shrink_to_fit();
    data.indices.shrink_to_fit();
}

void MeshData::computeNormals() {
    normals.assign(positions.size(), vec3(0));
    for (size_t t = 0; t + 2 < indices.size(); t += 3) {
        const vec3& a = positions[indices[t]];
        const vec3& b = positions[indices[t + 1]];
        const vec3& c = positions[indices[t + 2]];
        // Clockwise front faces in a left-handed frame: (b - a) x (c - a) points out.
        const vec3 f = glm::cross(b - a, c - a);
        // The cross product's length is twice the triangle's area, so larger faces weigh more at
        // shared vertices until the sum is normalised.
        for (int k = 0; k < 3; ++k) normals[indices[t + k]] += f;
    }
    for (vec3& v : normals) {
        const float l = glm::length(v);
        // Vertices with no usable triangle sum to about zero and get an upward normal instead of a
        // division by zero.
        v = l > 1e-12f ? v / l : vec3(0, 1, 0);
    }
}

}  // namespace ws
