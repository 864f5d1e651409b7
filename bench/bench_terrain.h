// The benchmark ground: a 600 × 600 m rolling height field with 3,000 tree trunks (capsules), as a
// hunting level has, loaded through the engine as the game loads a scene.
#pragma once

#include <cmath>
#include <cstdint>
#include <memory>

#include "platform/core/engine.h"
#include "platform/core/registry.h"
#include "platform/nav/register_types.h"
#include "platform/physics/colliders.h"
#include "platform/physics/register_types.h"

namespace ws::bench {

constexpr float kTerrainSize = 600;
constexpr int kTerrainResolution = 257;
constexpr int kTrees = 3000;

// A tiny fixed-seed generator, so every run measures the same ground.
struct Lcg {
    uint32_t s = 12345;
    float next() {
        s = s * 1664525u + 1013904223u;
        return float(s >> 8) / float(1 << 24);
    }
};

inline float hills(float x, float z) {
    return 6.0f * std::sin(x * 0.021f) * std::cos(z * 0.017f) + 2.0f * std::sin(z * 0.05f + x * 0.03f);
}

inline void registerOnce() {
    static const bool done = [] {
        registerPhysicsTypes(Registry::global());
        registerNavTypes(Registry::global());
        return true;
    }();
    (void)done;
}

// Fills a scene with the terrain and the trees, centred on the origin.
inline TerrainCollider& buildTerrainScene(Scene& s) {
    SceneObject& ground = s.createObject("Terrain");
    ground.transform().setPosition({-kTerrainSize / 2, 0, -kTerrainSize / 2});
    auto& t = ground.addComponent<TerrainCollider>();
    t.resolution = kTerrainResolution;
    t.size = kTerrainSize;
    for (int z = 0; z < t.resolution; ++z)
        for (int x = 0; x < t.resolution; ++x)
            t.heights.push_back(hills(float(x) * t.spacing(), float(z) * t.spacing()));
    Lcg r;
    for (int i = 0; i < kTrees; ++i) {
        const float x = (r.next() - 0.5f) * (kTerrainSize - 10), z = (r.next() - 0.5f) * (kTerrainSize - 10);
        SceneObject& tree = s.createObject("Tree");
        tree.transform().setPosition({x, t.heightAt(x + kTerrainSize / 2, z + kTerrainSize / 2) + 4, z});
        auto& c = tree.addComponent<CapsuleCollider>();
        c.radius = 0.35f;
        c.height = 8;
    }
    return t;
}

// Ground height at world (x, z).
inline float groundAt(const TerrainCollider& t, float x, float z) {
    return t.heightAt(x + kTerrainSize / 2, z + kTerrainSize / 2);
}

}  // namespace ws::bench
