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

namespace ws {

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

struct Renderer::DrawItem {
    const Mesh* mesh;
    const Material* material;
    const mat4* model;
    const SkinnedMeshRenderer* skinned;
    float distance;  // metres from the camera, for sorting see-through things
};

Renderer::Renderer(Scene& /*scene*/) {}

Renderer::~Renderer() = default;

// ---------------------------------------------------------------- [SECTION] Rosters

template <class T>
void Renderer::roster(std::vector<T*>& list, T& c, bool on) {
    if (on) {
        if (c.rosterIndex_ >= 0) return;
        c.rosterIndex_ = static_cast<int>(list.size());
        list.push_back(&c);
        return;
    }
    if (c.rosterIndex_ < 0) return;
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
    if (!on) r.visible_ = false;
}

// ---------------------------------------------------------------- [SECTION] Static batches

// Scenery is grouped by material, layer and a square of the ground, so a batch still culls: a few
// hundred draws cover a large level, and what is behind the camera is skipped by the square.
namespace {
constexpr float kBatchCellMetres = 64.0f;
}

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
        batches_[b].reset();
        dissolved = true;
    }
    if (dissolved) {
        size_t kept = 0;
        for (size_t b = 0; b < batches_.size(); ++b) {
            if (!batches_[b]) continue;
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
        if (!r || !r->batchStatic || !r->mesh || r->materials.size() != 1 || !r->materials[0]) continue;
        Bounds wb;
        r->worldBounds(wb);
        const vec3 c = wb.centre();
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
            merged.append(r->mesh->data, r->transform().localToWorld());
            batch->members.push_back(
                {Ref<MeshRenderer>(r), r->transform().version(), r->mesh.get(), r->materials[0].get()});
            r->batch_ = static_cast<int>(batches_.size());
        }
        if (merged.normals.size() != merged.positions.size()) merged.computeNormals();
        batch->mesh = std::make_shared<Mesh>(std::move(merged));
        batches_.push_back(std::move(batch));
    }
}

// ---------------------------------------------------------------- [SECTION] Frame

namespace {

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
            const float r = e.x * std::abs(p.x) + e.y * std::abs(p.y) + e.z * std::abs(p.z);
            if (glm::dot(vec3(p), c) + p.w < -r) return false;
        }
        return true;
    }
};

const mat4 kIdentity(1.0f);

}  // namespace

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
    base.ambient = settings_.ambientLight;
    base.fogColour = settings_.fogColour;
    base.fogDensity = settings_.fog ? std::max(settings_.fogDensity, 0.0f) : 0.0f;

    std::vector<Camera*> order = cameras_;
    std::sort(order.begin(), order.end(), [](const Camera* a, const Camera* b) {
        return a->depth != b->depth ? a->depth < b->depth : a->rosterIndex_ < b->rosterIndex_;
    });
    for (Camera* cam : order) drawCamera(device, *cam, base);
    if (overlay_) device.drawOverlay(*overlay_);
    drawCalls_ = device.drawCalls();
    reportLeftView();
}

void Renderer::drawCamera(RenderDevice& device, Camera& cam, const ViewParams& base) {
    cam.setScreenSize(width_, height_);
    const glm::ivec4 rect = cam.pixelRect();
    device.setViewport(rect.x, rect.y, rect.z, rect.w);

    std::vector<EffectPass> passes;
    for (ImageEffect* e : cam.object().getComponents<ImageEffect>())
        if (e->isActiveAndEnabled()) passes.push_back(e->pass());
    if (!passes.empty())
        device.beginEffects(cam.clearMode == ClearMode::DepthOnly || cam.clearMode == ClearMode::Nothing);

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

    ViewParams v = base;
    v.view = cam.viewMatrix();
    v.projection = cam.projectionMatrix();
    const Transform& ct = cam.transform();
    v.cameraPosition = ct.position();
    v.cameraRight = ct.right();
    v.cameraUp = ct.up();
    v.nearClip = cam.nearClip;
    v.farClip = cam.farClip;
    device.setView(v);
    const Frustum frustum(v.projection * v.view);
    const uint32_t mask = static_cast<uint32_t>(cam.cullingMask);
    auto inMask = [mask](int layer) { return layer >= 0 && layer < 32 && (mask >> layer) & 1u; };

    opaque_.clear();
    transparent_.clear();
    auto add = [&](const Mesh* mesh, const Material* mat, const mat4* model, const SkinnedMeshRenderer* sk,
                   const Bounds& b) {
        if (!mat) return;
        const float d = glm::distance(b.centre(), v.cameraPosition);
        (mat->transparent() ? transparent_ : opaque_).push_back({mesh, mat, model, sk, d});
    };
    for (const auto& batch : batches_) {
        if (!inMask(batch->layer) || !frustum.overlaps(batch->mesh->bounds)) continue;
        for (const Batch::Member& m : batch->members) m.renderer->seenFrame_ = frame_;
        add(batch->mesh.get(), batch->material.get(), &kIdentity, nullptr, batch->mesh->bounds);
    }
    for (RenderComponent* r : renderers_) {
        if (r->batch_ >= 0 || !inMask(r->object().layer)) continue;
        Bounds wb;
        if (!r->worldBounds(wb) || !frustum.overlaps(wb)) continue;
        r->seenFrame_ = frame_;
        const auto* skinned = dynamic_cast<const SkinnedMeshRenderer*>(r);
        const Mesh* mesh = skinned ? skinned->mesh.get() : static_cast<const MeshRenderer*>(r)->mesh.get();
        for (const auto& mat : r->materials)
            add(mesh, mat.get(), &r->transform().localToWorld(), skinned, wb);
    }
    // Opaque: grouped by material to save state changes; see-through: farthest first.
    std::sort(opaque_.begin(), opaque_.end(), [](const DrawItem& a, const DrawItem& b) {
        return a.material != b.material ? a.material < b.material : a.distance < b.distance;
    });
    std::sort(transparent_.begin(), transparent_.end(),
              [](const DrawItem& a, const DrawItem& b) { return a.distance > b.distance; });

    auto draw = [&](const DrawItem& it) {
        MeshDraw d;
        d.mesh = it.mesh;
        d.material = it.material;
        d.model = *it.model;
        if (it.skinned && !it.skinned->bones.empty()) {
            it.skinned->skinMatrices(skinScratch_);
            d.bones = skinScratch_.data();
            d.boneCount = static_cast<int>(skinScratch_.size());
        }
        device.drawMesh(d);
    };
    for (const DrawItem& it : opaque_) draw(it);
    if (cam.clearMode == ClearMode::Skybox && settings_.skybox) device.drawSky(*settings_.skybox);
    for (const DrawItem& it : transparent_) draw(it);

    for (ParticleSystem* p : particles_) {
        if (!inMask(p->object().layer) || p->particleCount() == 0) continue;
        particleScratch_.clear();
        p->buildQuads(particleScratch_);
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

// ---------------------------------------------------------------- [SECTION] Visibility

void Renderer::reportLeftView() {
    std::vector<Ref<SceneObject>> left;
    for (RenderComponent* r : renderers_) {
        const bool now = r->seenFrame_ == frame_;
        if (r->visible_ && !now) left.emplace_back(&r->object());
        r->visible_ = now;
    }
    for (const Ref<SceneObject>& o : left) {
        if (!o) continue;
        bool stillSeen = false;
        for (RenderComponent* r : o->getComponents<RenderComponent>()) stillSeen |= r->visible_;
        if (stillSeen) continue;
        // An object with two renderers that both left is told once.
        if (std::count(left.begin(), left.end(), o) > 1 && &*std::find(left.begin(), left.end(), o) != &o)
            continue;
        std::vector<Ref<Component>> targets;
        for (const auto& c : o->components()) targets.emplace_back(c.get());
        for (const Ref<Component>& c : targets)
            if (c && c->isActiveAndEnabled()) c->onLeaveView();
    }
}

void Renderer::screenshot(const std::string& path) {
    std::vector<uint8_t> rgba;
    if (!device_ || width_ <= 0 || height_ <= 0 || !device_->readPixels(width_, height_, rgba))
        throw std::runtime_error("cannot take the screenshot " + path +
                                 ": no frame has been drawn with pixels");
    if (!writePng(path, width_, height_, rgba))
        throw std::runtime_error("cannot write the screenshot " + path);
}

void renderFrame(Scene& scene, int width, int height) {
    RenderDevice* device = scene.engine().service<RenderDevice>();
    Renderer* r = scene.system<Renderer>();
    if (device && r) r->render(*device, width, height);
}

}  // namespace ws
