// A ribbon left behind a moving object (the bullet's trace), fading over `time` seconds of game
// time, turned to face each camera.
#pragma once

#include <deque>

#include "platform/core/component.h"
#include "platform/core/math.h"
#include "platform/render/render_device.h"

namespace ws {

template <class T>
class TypeBuilder;

class TrailRenderer : public Component {
  public:
    float time = 0.5f;      // seconds a point lives
    float width = 0.05f;    // metres at the head
    float endWidth = 0.0f;  // metres at the tail
    Colour colour = colours::white;
    Colour endColour{1, 1, 1, 0};
    float minVertexDistance = 0.1f;  // metres between recorded points
    bool emitting = true;
    bool additive = false;

    static void reflect(TypeBuilder<TrailRenderer>& t);
    void onActivate() override;
    void onDeactivate() override;
    void onLateFrame() override;

    void clear() { points_.clear(); }
    size_t pointCount() const { return points_.size(); }
    // The ribbon as seen from `eye`; empty with fewer than two points.
    void buildStrip(const vec3& eye, std::vector<TrailVertex>& out) const;

  private:
    friend class Renderer;
    struct Point {
        vec3 position;
        double born;  // game time, seconds
    };
    std::deque<Point> points_;
    int rosterIndex_ = -1;
};

}  // namespace ws
