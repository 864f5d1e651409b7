#include "weapon/GunPlacement.h"

#include <algorithm>
#include <cmath>
#include <glm/gtc/matrix_transform.hpp>
#include <limits>

#include "platform/core/mesh.h"
#include "platform/core/registry.h"
#include "platform/core/scene_object.h"
#include "platform/render/camera.h"
#include "platform/render/mesh_renderer.h"
#include "platform/ui/rect_transform.h"
#include "weapon/Gun.h"

namespace ws {
namespace {

// Pixels kept between the rifle and a control, so that its sway does not bring it back over one.
constexpr float kMargin = 6;

}  // namespace

void GunPlacement::reflect(TypeBuilder<GunPlacement>& t) {
    t.field("gunCam", &GunPlacement::gunCam)
        .field("controls", &GunPlacement::controls)
        .field("places", &GunPlacement::places)
        .field("screenBox", &GunPlacement::screenBox)
        .field("place", &GunPlacement::place);
}

vec4 GunPlacement::rifleBox() {
    const Camera& cam = *gunCam;
    const vec2 screen(float(cam.screenWidth()), float(cam.screenHeight()));
    const mat4 projection = cam.projectionMatrix();
    const glm::ivec4 rect = cam.pixelRect();
    const float nearest = cam.nearClip * 1.01f;
    vec2 lo(std::numeric_limits<float>::max()), hi(std::numeric_limits<float>::lowest());
    auto pixel = [&](const vec3& v) {  // a point in the camera's space to window pixels, y down
        const vec4 c = projection * vec4(v, 1);
        return vec2(float(rect.x) + (c.x / c.w * 0.5f + 0.5f) * float(rect.z),
                    screen.y - (float(rect.y) + (c.y / c.w * 0.5f + 0.5f) * float(rect.w)));
    };
    // Every edge of every face, cut where it passes the lens and where it leaves the screen: the
    // rifle reaches past the eye and off the screen's edges, and only what is on screen counts.
    auto edge = [&](vec3 a, vec3 b) {
        if (a.z < nearest && b.z < nearest) return;
        if (a.z < nearest) a = glm::mix(a, b, (nearest - a.z) / (b.z - a.z));
        if (b.z < nearest) b = glm::mix(b, a, (nearest - b.z) / (a.z - b.z));
        const vec2 p = pixel(a), d = pixel(b) - p;
        float t0 = 0, t1 = 1;
        for (int axis = 0; axis < 2; ++axis) {
            if (std::abs(d[axis]) < 1e-6f) {
                if (p[axis] < 0 || p[axis] > screen[axis]) return;
                continue;
            }
            float ta = -p[axis] / d[axis], tb = (screen[axis] - p[axis]) / d[axis];
            if (ta > tb) std::swap(ta, tb);
            t0 = std::max(t0, ta);
            t1 = std::min(t1, tb);
        }
        if (t0 > t1) return;
        lo = glm::min(lo, glm::min(p + d * t0, p + d * t1));
        hi = glm::max(hi, glm::max(p + d * t0, p + d * t1));
    };
    // Each rifle as it rests in the holder (it sways about that, and rises into it at the start).
    const mat4 holderToView = cam.viewMatrix() * transform().localToWorld();
    for (Gun* gun : object().getComponentsInChildren<Gun>()) {
        const Transform& g = gun->transform();
        const mat4 rest = glm::translate(mat4(1), gun->positionTemp) * glm::mat4_cast(gun->rotationTemp) *
                          glm::scale(mat4(1), g.localScale());
        const mat4 worldToView = holderToView * rest * glm::inverse(g.localToWorld());
        for (MeshRenderer* r : gun->object().getComponentsInChildren<MeshRenderer>()) {
            if (!r->mesh || !((cam.cullingMask >> r->object().layer) & 1)) continue;
            const mat4 model = worldToView * r->transform().localToWorld();
            const MeshData& m = r->mesh->data;
            std::vector<vec3> view(m.positions.size());
            for (size_t i = 0; i < view.size(); ++i) view[i] = vec3(model * vec4(m.positions[i], 1));
            for (size_t i = 0; i + 2 < m.indices.size(); i += 3)
                for (int k = 0; k < 3; ++k) edge(view[m.indices[i + k]], view[m.indices[i + (k + 1) % 3]]);
        }
    }
    if (lo.x > hi.x) return vec4(0);
    return {lo.x, lo.y, hi.x - lo.x, hi.y - lo.y};
}

float GunPlacement::overlap(const vec4& box) const {
    float total = 0;
    for (const Ref<RectTransform>& c : controls) {
        if (!c || !c->object().activeInHierarchy()) continue;
        const UiRect r = c->pixelRect();
        const float x = std::min(box.x + box.z, r.max().x + kMargin) - std::max(box.x, r.min.x - kMargin);
        const float y = std::min(box.y + box.w, r.max().y + kMargin) - std::max(box.y, r.min.y - kMargin);
        if (x > 0 && y > 0) total += x * y;
    }
    return total;
}

void GunPlacement::onLateFrame() {
    if (!gunCam || places.empty()) return;
    // What the placement depends on: the window, the rifle shown, the controls' rects.
    float shown = 0;
    for (MeshRenderer* r : object().getComponentsInChildren<MeshRenderer>())
        if (r->mesh) shown += float(r->mesh->triangleCount());
    std::vector<float> layout{float(gunCam->screenWidth()), float(gunCam->screenHeight()), shown};
    for (const Ref<RectTransform>& c : controls) {
        if (!c || !c->object().activeInHierarchy()) continue;
        const UiRect r = c->pixelRect();
        layout.insert(layout.end(), {r.min.x, r.min.y, r.size.x, r.size.y});
    }
    if (layout != layout_) {
        layout_ = std::move(layout);
        float least = std::numeric_limits<float>::max();
        for (size_t i = 0; i < places.size(); ++i) {
            transform().setLocalPosition(places[i]);
            const float o = overlap(rifleBox());
            if (o < least) {
                least = o;
                place = int(i);
            }
            if (o <= 0) break;
        }
        transform().setLocalPosition(places[size_t(place)]);
        screenBox = rifleBox();
    }
}

}  // namespace ws
