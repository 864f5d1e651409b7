// Exact queries on a height field's triangles without the physics library: a character walking
// over open ground asks where its capsule rests far more often than anything else, and the grid
// answers that in a few dozen operations where a swept capsule costs thousands.
//
// The grid is the one TerrainCollider describes: heights[z * resolution + x], points `spacing`
// metres apart from the corner (0, 0), each cell split along the diagonal from (x, z + 1) to
// (x + 1, z), as the physics' own height field splits it.
#pragma once

#include <optional>

#include "platform/core/math.h"

namespace ws {

struct HeightFieldView {
    const float* heights = nullptr;
    int resolution = 0;  // grid points along each side
    float spacing = 0;   // metres between grid points
};

struct SphereRest {
    float centreY = 0;              // height of the sphere's centre, metres, grid space
    vec3 normal{0.0f, 1.0f, 0.0f};  // from the contact point towards the centre
};

// Where a sphere of `radius` metres, lowered straight down at grid-space (x, z), first touches the
// triangles; nothing when its footprint reaches past the field's edge.
std::optional<SphereRest> restSphereOnHeightField(const HeightFieldView& field, float x, float z,
                                                  float radius);

}  // namespace ws
