// [SECTION] Rosters         components that report themselves while live
// [SECTION] Static batches  merging scenery that shares a material
// [SECTION] Frame           cameras, culling, draw order, effects, overlay
// [SECTION] Visibility      onLeaveView
#include "platform/render/renderer.h"

#include <algorithm>
#include <map>
#include <stdexcept>
#include <tuple>

#include "platform/core/engine.h"
#include "platform/render/camera.h"
#include "platform/render/image_effects.h"
#include "platform/render/material.h"
#include "platform/render/mesh_renderer.h"
#include "platform/render/particle_system.h"
#include "platform/render/trail_renderer.h"
#include "platform/services/app_services.h"

namespace ws {

// Several renderers merged into one world-space mesh. Each Member records what its renderer looked
// like when merged; updateBatches compares that with the present state, and the raw pointers serve
// only for this comparison. A renderer's batch_ is the index of its batch in batches_, or -1 when
// it is drawn on its own.
struct Renderer::Batch {
    struct Member {
        Ref<MeshRenderer> renderer;
        uint64_t transformVersion;
        const Mesh* mesh;
        const Material* material;
    };
    std::shared_ptr<Mesh> mesh;
    std::shared_ptr<Material> material;
    int layer = 0;
    std::vector<Member> members;
};

// One entry in a camera's draw lists. It owns nothing: model points into a transform or at
// kIdentity, so an item is good only while its camera is being drawn.
struct Renderer::DrawItem {
    const Mesh* mesh;
    const Material* material;
    const mat4* model;
    const SkinnedMeshRenderer* skinned;
    float distance;  // metres from the camera, for the draw order
    int indexCount;  // -1: the whole mesh
};

Renderer::Renderer(Scene& /*scene*/) {}

// Defined here, where Batch is a complete type, because batches_ owns its elements through
// unique_ptr.
Renderer::~Renderer() = default;

// [SECTION] Rosters

template <class T>
void Renderer::roster(std::vector<T*>& list, T& c, bool on) {
    // Each component stores its own slot, with -1 for not listed, so adding or removing it twice
    // is harmless and removal needs no search.
    if (on) {
        if (c.rosterIndex_ >= 0) return;
        c.rosterIndex_ = static_cast<int>(list.size());
        list.push_back(&c);
        return;
    }
    if (c.rosterIndex_ < 0) return;
    // The last entry fills the gap: removing B from [A, B, C] leaves [A, C] with C now at slot 1.
    // Order is therefore not kept. When c is itself the last entry it is written over itself,
    // which is why its index is set to -1 only at the end.
    T* last = list.back();
    list[c.rosterIndex_] = last;
    last->rosterIndex_ = c.rosterIndex_;
    list.pop_back();
    c.rosterIndex_ = -1;
}

void Renderer::track(Camera& c, bool on) {
    roster(cameras_, c, on);
}
void Renderer::track(ParticleSystem& p, bool on) {
    roster(particles_, p, on);
}
void Renderer::track(TrailRenderer& t, bool on) {
    roster(trails_, t, on);
}
void Renderer::track(Light& l, bool on) {
    roster(lights_, l, on);
}
void Renderer::track(RenderComponent& r, bool on) {
    roster(renderers_, r, on);
    // reportLeftView reads visible_ even from renderers that are off the roster, so a stale true
    // would keep the object from being told that it left the view.
    if (!on) r.visible_ = false;
}

// [SECTION] Static batches

// Scenery is grouped by material, layer and a square of the ground, so a batch still culls: a few
// hundred draws cover a large level, and what is behind the camera is skipped by the square.
namespace {
constexpr float kBatchCellMetres = 64.0f;
}

// Runs once a frame before any camera draws: breaks up stale batches, closes the gaps they leave,
// then merges every eligible renderer that has no batch. An unchanged scene only pays for the
// checks.
void Renderer::updateBatches() {
    // A batch whose member moved, went away, changed mesh or material is broken up; its members
    // are batched again below with whatever they are now.
    bool dissolved = false;
    for (size_t b = 0; b < batches_.size(); ++b) {
        Batch& batch = *batches_[b];
        bool intact = true;
        for (const Batch::Member& m : batch.members) {
            MeshRenderer* r = m.renderer.get();
            if (!r || !r->isActiveAndEnabled() || r->batch_ != int(b) || !r->batchStatic ||
                r->mesh.get() != m.mesh || r->materials.size() != 1 || r->materials[0].get() != m.material ||
                r->transform().version() != m.transformVersion) {
                intact = false;
                break;
            }
        }
        if (intact) continue;
        for (const Batch::Member& m : batch.members)
            if (MeshRenderer* r = m.renderer.get(); r && r->batch_ == int(b)) r->batch_ = -1;
        // The slot is emptied, not erased, so that the batch_ indices of later batches stay right
        // until the loop is done.
        batches_[b].reset();
        dissolved = true;
    }
    if (dissolved) {
        size_t kept = 0;
        for (size_t b = 0; b < batches_.size(); ++b) {
            if (!batches_[b]) continue;
            // Moving a batch down means renumbering its members: if batch 1 of 0 to 2 was
            // dissolved, batch 2 becomes 1. The renderers need no null check, as the loop above
            // has just found these batches intact.
            for (const Batch::Member& m : batches_[b]->members) m.renderer->batch_ = int(kept);
            batches_[kept++] = std::move(batches_[b]);
        }
        batches_.resize(kept);
    }

    using Key = std::tuple<const Material*, int, int, int>;
    std::map<Key, std::vector<MeshRenderer*>> pending;
    for (RenderComponent* rc : renderers_) {
        if (rc->batch_ >= 0) continue;
        auto* r = dynamic_cast<MeshRenderer*>(rc);
        // A batch is one mesh drawn with one material, so a renderer with several materials, or
        // with detail levels to choose by distance, has to stay on its own.
        if (!r || !r->batchStatic || !r->mesh || r->mesh->drawOnly || !r->lods.empty() ||
            r->materials.size() != 1 || !r->materials[0])
            continue;
        Bounds wb;
        r->worldBounds(wb);
        const vec3 c = wb.centre();
        // floor rather than a plain cast keeps the squares equal on both sides of zero: x = 100
        // falls in square 1, x = 10 in 0 and x = -10 in -1. Height plays no part.
        pending[{r->materials[0].get(), r->object().layer, int(std::floor(c.x / kBatchCellMetres)),
                 int(std::floor(c.z / kBatchCellMetres))}]
            .push_back(r);
    }
    for (auto& [key, list] : pending) {
        auto batch = std::make_unique<Batch>();
        batch->material = list.front()->materials[0];
        batch->layer = std::get<1>(key);
        MeshData merged;
        for (MeshRenderer* r : list) {
            // Vertices are baked into world space, which is why the batch is later drawn with the
            // identity matrix and why a member's transform version has to be watched.
            merged.append(r->mesh->data, r->transform().localToWorld());
            batch->members.push_back(
                {Ref<MeshRenderer>(r), r->transform().version(), r->mesh.get(), r->materials[0].get()});
            // The size before the push_back below is the index this batch is about to get.
            r->batch_ = static_cast<int>(batches_.size());
        }
        // A count mismatch means some vertices came without normals; they are then computed anew
        // for the whole merged mesh.
        if (merged.normals.size() != merged.positions.size()) merged.computeNormals();
        batch->mesh = std::make_shared<Mesh>(std::move(merged));
        batches_.push_back(std::move(batch));
    }
}

// [SECTION] Frame

namespace {

// The six clip planes of a view-projection matrix, facing inwards. Transposing makes t[i] row i,
// and -w <= x <= w turns into row 3 plus and minus row 0, likewise for y and z. The planes are not
// normalised, which is fine for overlaps because both sides of its test scale alike.
struct Frustum {
    vec4 planes[6];
    explicit Frustum(const mat4& m) {
        const glm::mat4 t = glm::transpose(m);
        planes[0] = t[3] + t[0];
        planes[1] = t[3] - t[0];
        planes[2] = t[3] + t[1];
        planes[3] = t[3] - t[1];
        planes[4] = t[3] + t[2];
        planes[5] = t[3] - t[2];
    }
    bool overlaps(const Bounds& b) const {
        const vec3 c = b.centre(), e = b.size() * 0.5f;
        for (const vec4& p : planes) {
            // r is the box's half extent along the plane's normal. With normal (1, 0, 0), offset 0
            // and a half width of 1, a centre at x = -3 gives -3 < -1, so the box is wholly
            // outside. A box near a corner of the frustum can pass while outside, which only costs
            // a draw.
            const float r = e.x * std::abs(p.x) + e.y * std::abs(p.y) + e.z * std::abs(p.z);
            if (glm::dot(vec3(p), c) + p.w < -r) return false;
        }
        return true;
    }
};

// Draw items keep a pointer to their matrix, so the identity used for batches needs a lasting
// address.
const mat4 kIdentity(1.0f);

// The field of view whose shadows and weather drops are the reference for narrower ones.
const float kTanHalfReference = 0.57735f;  // tan(30 degrees)

}  // namespace

// Chooses the detail level for one view. A narrower view asks for more detail and a lower render
// scale for less, since both change how many pixels the object covers.
const Mesh* Renderer::meshFor(const RenderComponent& r, const Bounds& wb, const vec3& eye,
                              float tanHalf) const {
    const float scale = std::clamp(quality_.renderScale, 0.1f, 1.0f);
    if (const auto* skinned = dynamic_cast<const SkinnedMeshRenderer*>(&r)) {
        const float d = std::max(glm::distance(wb.centre(), eye), 0.01f);
        // Roughly the share of the view's height the object fills: a 2 m diagonal at 10 m with
        // tanHalf 0.5 and full scale gives 2 / (2 * 10 * 0.5) = 0.2. The floor on d avoids
        // dividing by zero when the eye is at the centre.
        return skinned->meshFor(glm::length(wb.size()) * scale / (2.0f * d * tanHalf));
    }
    // The cast is unchecked: whatever is not a SkinnedMeshRenderer has to be a MeshRenderer here.
    const auto& m = static_cast<const MeshRenderer&>(r);
    if (m.lods.empty()) return m.mesh.get();
    // Distance from the eye to the nearest point of the box, zero inside it. Half the reference
    // tangent makes 100 m count as 50, and a render scale of 0.5 doubles it back to 100. Views
    // wider than the reference leave the distance as it is.
    const float nearest = glm::length(glm::max(glm::max(wb.min - eye, eye - wb.max), vec3(0)));
    return m.meshAt(nearest * std::min(1.0f, tanHalf / kTanHalfReference) / scale);
}

int Renderer::drawnIndices(const Mesh* mesh, const Material* mat) const {
    if (!mat->vegetation || quality_.vegetationDensity >= 1.0f) return -1;
    // Scattered meshes list their pieces in random order, so the first share of the triangles is
    // a share of the pieces spread over the whole ground.
    const float share = std::clamp(quality_.vegetationDensity, 0.0f, 1.0f);
    // Whole triangles only: 1001 triangles at a share of 0.5 give 500, or 1500 indices. A share of
    // zero gives 0, which is an empty draw, unlike -1.
    return int(double(mesh->triangleCount()) * share) * 3;
}

// Draws one frame. The order matters: the frame number goes up before cameras stamp what they see,
// batches are settled before they are drawn, and leaving the view is judged only after every
// camera has drawn.
void Renderer::render(RenderDevice& device, int width, int height) {
    device_ = &device;
    width_ = width;
    height_ = height;
    ++frame_;
    device.beginFrame(width, height);
    updateBatches();

    ViewParams base;
    if (!lights_.empty()) {
        const Light& l = *lights_.front();
        base.lightDirection = glm::normalize(l.transform().forward());
        base.lightColour =
            Colour(l.colour.r * l.intensity, l.colour.g * l.intensity, l.colour.b * l.intensity);
    } else {
        base.lightDirection = glm::normalize(base.lightDirection);
    }
    base.sun = !lights_.empty();
    base.ambient = settings_.ambientLight;
    base.fogColour = settings_.fogColour;
    // Zero density stands for no fog, so the scene and the quality level can each switch it off.
    base.fogDensity = settings_.fog && quality_.fog ? std::max(settings_.fogDensity, 0.0f) : 0.0f;
    base.vertexLighting = quality_.vertexLighting;

    // A copy is sorted because each camera's rosterIndex_ must keep matching its slot in cameras_.
    // The index also breaks ties in depth, as std::sort alone does not keep equal elements in
    // order.
    std::vector<Camera*> order = cameras_;
    std::sort(order.begin(), order.end(), [](const Camera* a, const Camera* b) {
        return a->depth != b->depth ? a->depth < b->depth : a->rosterIndex_ < b->rosterIndex_;
    });
    device.beginScene(quality_.renderScale, quality_.msaa);
    sceneW_ = device.sceneWidth();
    sceneH_ = device.sceneHeight();
    for (Camera* cam : order) drawCamera(device, *cam, base);
    device.endScene(overlay_);
    // Read after endScene, which can still add draws for the overlay.
    drawCalls_ = device.drawCalls();
    triangles_ = device.triangles();
    reportLeftView();
}

// Draws one camera's picture: shadows first, then clearing, opaque things, sky, see-through
// things, particles, trails and effects. The shared scratch lists are refilled for each camera.
void Renderer::drawCamera(RenderDevice& device, Camera& cam, const ViewParams& base) {
    cam.setScreenSize(width_, height_);
    const glm::ivec4 rect = cam.pixelRect();
    device.setViewport(rect.x, rect.y, rect.z, rect.w);

    ViewParams v = base;
    v.view = cam.viewMatrix();
    // The quality level can only shorten the view: a farClip of 1000 with a drawDistance of 500
    // gives 500. The nearClip term keeps a tiny drawDistance from putting the far plane at or
    // before the near one.
    const float far = std::min(cam.farClip, std::max(quality_.drawDistance, cam.nearClip + 1.0f));
    v.projection = cam.projectionMatrix(far);
    const Transform& ct = cam.transform();
    v.cameraPosition = ct.position();
    v.cameraRight = ct.right();
    v.cameraUp = ct.up();
    v.nearClip = cam.nearClip;
    v.farClip = far;
    const bool clearsScreen = cam.clearMode == ClearMode::Skybox || cam.clearMode == ClearMode::Colour;
    // Cameras drawn over the world (the rifle in the hands) are not shaded by it.
    shadowsDrawn_ = false;
    if (clearsScreen && quality_.shadows && !lights_.empty()) drawShadows(device, cam, v);
    if (clearsScreen && shadowsDrawn_) {
        v.shadows = true;
        v.shadowMatrix = shadowMatrix_;
        v.shadowTexel = shadowTexel_;
        v.shadowNormalOffset = shadowOffset_;
        v.softShadows = quality_.softShadows;
    }

    std::vector<EffectPass> passes;
    for (ImageEffect* e : cam.object().getComponents<ImageEffect>())
        if (e->isActiveAndEnabled()) passes.push_back(e->pass());
    if (!passes.empty()) device.beginEffects(!clearsScreen);

    switch (cam.clearMode) {
        case ClearMode::Skybox:
        case ClearMode::Colour:
            device.clear(&cam.backgroundColour, true);
            break;
        case ClearMode::DepthOnly:
            device.clear(nullptr, true);
            break;
        case ClearMode::Nothing:
            break;
    }

    device.setView(v);
    const Frustum frustum(v.projection * v.view);
    const uint32_t mask = static_cast<uint32_t>(cam.cullingMask);
    // The range check comes before the shift, since shifting a 32-bit value by a negative amount
    // or by 32 and more is undefined.
    auto inMask = [mask](int layer) { return layer >= 0 && layer < 32 && (mask >> layer) & 1u; };

    opaque_.clear();
    transparent_.clear();
    // Grass and brush end where they would be a few pixels high (farther through a narrow view).
    const float tanHalfView = std::tan(glm::radians(cam.verticalView()) * 0.5f);
    // A view with a tenth of the reference tangent sees vegetation ten times as far; a wider one
    // never sees it less far than the set distance.
    const float vegetationReach =
        quality_.vegetationDistance * std::max(1.0f, kTanHalfReference / tanHalfView);
    auto add = [&](const Mesh* mesh, const Material* mat, const mat4* model, const SkinnedMeshRenderer* sk,
                   const Bounds& b) {
        if (!mat) return;
        if (mat->vegetation &&
            glm::length(glm::max(glm::max(b.min - v.cameraPosition, v.cameraPosition - b.max), vec3(0))) >
                vegetationReach)
            return;
        // Opaque things go nearest first, so what they hide fails the depth test before it is
        // shaded: the nearest point of a large piece (a terrain chunk, a cell of trees) counts.
        // See-through things are ordered by their middles.
        const bool seeThrough = mat->transparent();
        const float d = seeThrough
                            ? glm::distance(b.centre(), v.cameraPosition)
                            : glm::length(glm::max(
                                  glm::max(b.min - v.cameraPosition, v.cameraPosition - b.max), vec3(0)));
        (seeThrough ? transparent_ : opaque_).push_back({mesh, mat, model, sk, d, drawnIndices(mesh, mat)});
    };
    for (const auto& batch : batches_) {
        if (!inMask(batch->layer) || !frustum.overlaps(batch->mesh->bounds)) continue;
        // All members count as seen once the batch's box is in view, even those outside the view
        // themselves.
        for (const Batch::Member& m : batch->members) m.renderer->seenFrame_ = frame_;
        add(batch->mesh.get(), batch->material.get(), &kIdentity, nullptr, batch->mesh->bounds);
    }
    for (RenderComponent* r : renderers_) {
        if (r->batch_ >= 0 || !inMask(r->object().layer)) continue;
        Bounds wb;
        if (!r->worldBounds(wb) || !frustum.overlaps(wb)) continue;
        r->seenFrame_ = frame_;
        const auto* skinned = dynamic_cast<const SkinnedMeshRenderer*>(r);
        const Mesh* mesh = meshFor(*r, wb, v.cameraPosition, tanHalfView);
        for (const auto& mat : r->materials)
            add(mesh, mat.get(), &r->transform().localToWorld(), skinned, wb);
    }
    // Opaque: nearest first; see-through: farthest first.
    std::sort(opaque_.begin(), opaque_.end(), [](const DrawItem& a, const DrawItem& b) {
        // Everything whose box contains the eye has distance 0; ordering such ties by material
        // puts equal materials side by side.
        return a.distance != b.distance ? a.distance < b.distance : a.material < b.material;
    });
    std::sort(transparent_.begin(), transparent_.end(),
              [](const DrawItem& a, const DrawItem& b) { return a.distance > b.distance; });

    auto draw = [&](const DrawItem& it) {
        MeshDraw d;
        d.mesh = it.mesh;
        d.material = it.material;
        d.model = *it.model;
        d.indexCount = it.indexCount;
        if (it.skinned && !it.skinned->bones.empty()) {
            // The scratch buffer is overwritten by the next skinned item, so d.bones holds only
            // until drawMesh returns.
            it.skinned->skinMatrices(skinScratch_);
            d.bones = skinScratch_.data();
            d.boneCount = static_cast<int>(skinScratch_.size());
        }
        device.drawMesh(d);
    };
    for (const DrawItem& it : opaque_) draw(it);
    // The sky precedes the see-through items so that they can blend over it.
    if (cam.clearMode == ClearMode::Skybox && settings_.skybox) device.drawSky(*settings_.skybox);
    for (const DrawItem& it : transparent_) draw(it);

    const float share = std::clamp(quality_.particleDensity, 0.0f, 1.0f);
    for (ParticleSystem* p : particles_) {
        if (!inMask(p->object().layer) || p->particleCount() == 0) continue;
        particleScratch_.clear();
        p->buildQuads(particleScratch_, share,
                      p->weather ? std::min(1.0f, tanHalfView / kTanHalfReference) : 1.0f, v.cameraPosition);
        device.drawParticles(particleScratch_, p->texture.get(), p->additive);
    }
    for (TrailRenderer* t : trails_) {
        if (!inMask(t->object().layer)) continue;
        trailScratch_.clear();
        t->buildStrip(v.cameraPosition, trailScratch_);
        device.drawTrail(trailScratch_, t->additive);
    }

    if (!passes.empty()) device.endEffects(passes);
}

// Fits an orthographic box, seen from the sun, around the near part of the camera's view and draws
// the casters in it. The results go into the shadow members, which drawCamera copies into the
// view. The position, clip distances and light direction in v must already be set.
void Renderer::drawShadows(RenderDevice& device, const Camera& cam, ViewParams& v) {
    // The shaded stretch of the view: the quality level's distance at 60 degrees, farther as the
    // view narrows so that the scope's few metres across still get the map's texels.
    const float tanHalf = std::tan(glm::radians(cam.verticalView()) * 0.5f);
    const float reach =
        std::min(v.farClip, quality_.shadowDistance * std::max(1.0f, kTanHalfReference / tanHalf));
    const float aspect = cam.aspect();
    const Transform& ct = cam.transform();
    const vec3 fwd = ct.forward(), right = ct.right(), up = ct.up();
    vec3 corners[8];
    // Bit 0 of i picks right or left, bit 1 up or down, and i >= 4 the far end: corner 5 is far,
    // right and down.
    for (int i = 0; i < 8; ++i) {
        const float d = i < 4 ? v.nearClip : reach;
        const float sx = (i & 1) ? 1.0f : -1.0f, sy = (i & 2) ? 1.0f : -1.0f;
        corners[i] =
            v.cameraPosition + fwd * d + right * (sx * d * tanHalf * aspect) + up * (sy * d * tanHalf);
    }
    const vec3 light = v.lightDirection;
    // The map's up follows the view across the sun's direction, so a long narrow view fills it.
    vec3 mapUp = fwd - light * glm::dot(fwd, light);
    // Looking almost along the sunlight leaves nearly nothing of fwd to normalise. The camera's up
    // is perpendicular to fwd, so it still gives a usable direction.
    if (glm::length(mapUp) < 1e-3f) mapUp = up - light * glm::dot(up, light);
    mapUp = glm::normalize(mapUp);
    // With the eye at the origin this matrix only rotates; where the map lies comes entirely from
    // lo and hi.
    const mat4 lightView = glm::lookAtLH(vec3(0), light, mapUp);
    vec3 lo(1e30f), hi(-1e30f);
    for (const vec3& c : corners) {
        const vec3 p = vec3(lightView * vec4(c, 1.0f));
        lo = glm::min(lo, p);
        hi = glm::max(hi, p);
    }
    const int res = std::max(16, quality_.shadowResolution);
    // Whole texels, so the shadows' edges do not crawl as the view pans.
    const float texel = std::max(std::max(hi.x - lo.x, hi.y - lo.y), 0.01f) / float(res);
    // With texels of 0.1 m a left edge of 12.37 snaps to 12.3. The far edges are then rebuilt from
    // the snapped ones, so the box stays exactly res texels wide and high.
    lo.x = std::floor(lo.x / texel) * texel;
    lo.y = std::floor(lo.y / texel) * texel;
    hi.x = lo.x + texel * float(res);
    hi.y = lo.y + texel * float(res);
    lo.z -= 300.0f;  // casters between the sun and the view: cliffs, trees, the hide's roof
    const mat4 lightViewProj = glm::orthoLH_NO(lo.x, hi.x, lo.y, hi.y, lo.z, hi.z) * lightView;
    const Frustum lightFrustum(lightViewProj);
    const uint32_t mask = static_cast<uint32_t>(cam.cullingMask);
    auto inMask = [mask](int layer) { return layer >= 0 && layer < 32 && (mask >> layer) & 1u; };
    auto casts = [](const Material* m) {
        return m && m->shader == ShaderKind::Lit && !m->transparent() && m->castsShadows;
    };

    device.beginShadows(lightViewProj, res);
    MeshDraw d;
    for (const auto& batch : batches_) {
        if (!inMask(batch->layer) || !casts(batch->material.get()) ||
            !lightFrustum.overlaps(batch->mesh->bounds))
            continue;
        d = {};
        d.mesh = batch->mesh.get();
        d.material = batch->material.get();
        d.indexCount = drawnIndices(d.mesh, d.material);
        device.drawMesh(d);
    }
    // Nothing here stamps seenFrame_: an object that only casts a shadow into the picture does not
    // count as in view.
    for (RenderComponent* r : renderers_) {
        if (r->batch_ >= 0 || !inMask(r->object().layer)) continue;
        Bounds wb;
        if (!r->worldBounds(wb) || !lightFrustum.overlaps(wb)) continue;
        const auto* skinned = dynamic_cast<const SkinnedMeshRenderer*>(r);
        // The detail the camera sees, so a thing shades itself as it is drawn.
        const Mesh* mesh = meshFor(*r, wb, v.cameraPosition, tanHalf);
        for (const auto& mat : r->materials) {
            if (!casts(mat.get())) continue;
            // Reset for each draw, so that bones from a skinned caster are not carried over to the
            // next one.
            d = {};
            d.mesh = mesh;
            d.material = mat.get();
            d.model = r->transform().localToWorld();
            d.indexCount = drawnIndices(mesh, mat.get());
            if (skinned && !skinned->bones.empty()) {
                skinned->skinMatrices(skinScratch_);
                d.bones = skinScratch_.data();
                d.boneCount = static_cast<int>(skinScratch_.size());
            }
            device.drawMesh(d);
            break;  // one depth draw covers the mesh whatever its other materials
        }
    }
    device.endShadows();

    // Scales first, then shifts, taking clip coordinates from -1..1 to the 0..1 of a texture,
    // depth included.
    const mat4 toTexture = glm::translate(mat4(1.0f), vec3(0.5f)) * glm::scale(mat4(1.0f), vec3(0.5f));
    shadowsDrawn_ = true;
    shadowMatrix_ = toTexture * lightViewProj;
    shadowTexel_ = 1.0f / float(res);
    // One and a half texels in metres, whereas shadowTexel_ is a texel as a fraction of the map's
    // width.
    shadowOffset_ = texel * 1.5f;
}

// [SECTION] Visibility

void Renderer::reportLeftView() {
    std::vector<Ref<SceneObject>> left;
    for (RenderComponent* r : renderers_) {
        const bool now = r->seenFrame_ == frame_;
        if (r->visible_ && !now) left.emplace_back(&r->object());
        r->visible_ = now;
    }
    for (const Ref<SceneObject>& o : left) {
        // An earlier callback may have destroyed this object, which is why the list holds Refs and
        // not plain pointers.
        if (!o) continue;
        bool stillSeen = false;
        for (RenderComponent* r : o->getComponents<RenderComponent>()) stillSeen |= r->visible_;
        if (stillSeen) continue;
        // An object with two renderers that both left is told once.
        if (std::count(left.begin(), left.end(), o) > 1 && &*std::find(left.begin(), left.end(), o) != &o)
            continue;
        // The components are copied out first because onLeaveView may add or remove some while the
        // loop runs.
        std::vector<Ref<Component>> targets;
        for (const auto& c : o->components()) targets.emplace_back(c.get());
        for (const Ref<Component>& c : targets)
            if (c && c->isActiveAndEnabled()) c->onLeaveView();
    }
}

// Reads back the last rendered frame at its own size, so that device must still exist. Throws if
// there is no frame, if the device cannot supply pixels or if writing fails.
void Renderer::screenshot(const std::string& path) {
    std::vector<uint8_t> rgba;
    if (!device_ || width_ <= 0 || height_ <= 0 || !device_->readPixels(width_, height_, rgba))
        throw std::runtime_error("cannot take the screenshot " + path +
                                 ": no frame has been drawn with pixels");
    if (!writePng(path, width_, height_, rgba))
        throw std::runtime_error("cannot write the screenshot " + path);
}

// Does nothing without a device or a Renderer. Quality is set before rendering so that one level
// holds for the whole frame; with no App the renderer keeps the one it has.
void renderFrame(Scene& scene, int width, int height) {
    RenderDevice* device = scene.engine().service<RenderDevice>();
    Renderer* r = scene.system<Renderer>();
    if (!device || !r) return;
    if (const App* app = scene.engine().service<App>()) r->setQuality(app->quality.current());
    r->render(*device, width, height);
}

}  // namespace ws
