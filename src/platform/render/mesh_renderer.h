// Drawn meshes. Each material of `materials` draws the whole mesh, in order; swapping the list (or
// an entry) at run time changes the look from the next frame, static batches included.
#pragma once

#include <memory>
#include <vector>

#include "platform/core/component.h"
#include "platform/core/mesh.h"
#include "platform/core/object.h"

namespace ws {

template <class T>
class TypeBuilder;
class Material;
class SceneObject;

// What every drawn component shares: materials, world bounds for culling, visibility.
class RenderComponent : public Component {
  public:
    std::vector<std::shared_ptr<Material>> materials;

    static void reflect(TypeBuilder<RenderComponent>& t);
    void onActivate() override;
    void onDeactivate() override;

    Material* material() const { return materials.empty() ? nullptr : materials.front().get(); }
    void setMaterial(std::shared_ptr<Material> m);  // replaces the first material
    // World-space box around what this draws; empty renderers return false.
    virtual bool worldBounds(Bounds& out) const = 0;
    // Drawn by at least one camera in the last frame.
    bool isVisible() const { return visible_; }

  private:
    friend class Renderer;
    int rosterIndex_ = -1;
    bool visible_ = false;
    uint64_t seenFrame_ = 0;
    int batch_ = -1;  // the static batch holding this renderer, -1 when drawn on its own
};

class MeshRenderer : public RenderComponent {
  public:
    std::shared_ptr<Mesh> mesh;
    // Scenery that never moves: merged with others of the same material into a few large draws.
    // Moving, disabling or re-materialing it later still works; its batch is rebuilt. A mesh that
    // is only drawn (Mesh::drawOnly) and a renderer with levels of detail are drawn on their own.
    bool batchStatic = false;
    // Coarser meshes of the same thing: lods[i] draws from lodDistances[i] metres on (ascending),
    // measured from the camera to the nearest point of the bounds at a 60 degree view; a narrower
    // view pushes the distances out in proportion, so the scope sees what it magnifies in detail.
    std::vector<std::shared_ptr<Mesh>> lods;
    std::vector<float> lodDistances;

    static void reflect(TypeBuilder<MeshRenderer>& t);
    bool worldBounds(Bounds& out) const override;
    // The mesh to draw `metres` away at a 60 degree view.
    const Mesh* meshAt(float metres) const;
};

// A mesh bent by bones: child transforms listed in `bones`, matched by the mesh's bone indices.
class SkinnedMeshRenderer : public RenderComponent {
  public:
    std::shared_ptr<Mesh> mesh;
    // Coarser meshes on the same bones: the first once the model covers less than a quarter of the
    // view's height, the next below a twelfth, and so on by thirds.
    std::vector<std::shared_ptr<Mesh>> lods;
    std::vector<Ref<SceneObject>> bones;
    // For each bone, mesh space (this object's) to the bone's space at rest. Left empty, they are
    // taken from where the bones are when the renderer is created.
    std::vector<mat4> bindPoses;

    static void reflect(TypeBuilder<SkinnedMeshRenderer>& t);
    void onCreate() override;
    bool worldBounds(Bounds& out) const override;
    // Bone world x bind pose for each bone; a removed bone keeps its rest pose.
    void skinMatrices(std::vector<mat4>& out) const;
    // The mesh to draw when the model's bounds cover `screenShare` of the view's height.
    const Mesh* meshFor(float screenShare) const;
};

// Transforms a local box into a world box that holds it.
Bounds transformBounds(const Bounds& b, const mat4& m);

}  // namespace ws
