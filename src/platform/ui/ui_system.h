// The scene's widget layer: its canvases, their layout and drawing, and pointer hit tests.
//
// Canvases draw in sortingOrder (then in the order they became active); inside a canvas, widgets
// draw depth first in hierarchy order, so later siblings and children draw on top. Only active
// objects and enabled graphics draw or catch pointers.
#pragma once

#include <functional>
#include <vector>

#include "platform/core/scene.h"
#include "platform/render/draw_list_2d.h"
#include "platform/ui/rect_transform.h"

namespace ws {

class Canvas;
class Graphic;

class UiSystem : public SceneSystem {
  public:
    explicit UiSystem(Scene& scene) : scene_(scene) {}

    // Window pixels that layout works in: while buildDrawList runs, the size it was given;
    // otherwise the window size in the Input service (the size last drawn when there is none).
    vec2 screenSize() const;

    // Clears `list` and fills it with this frame's widgets for a window of width × height pixels.
    void buildDrawList(DrawList2D& list, int screenWidth, int screenHeight);

    // The topmost active raycast-target graphic under a window pixel; nullptr when none.
    Graphic* raycast(vec2 pixel);

    void addCanvas(Canvas& c);
    void removeCanvas(Canvas& c);

  private:
    using GraphicVisitor = std::function<void(Graphic&, const UiPlacement&, const Canvas&)>;
    // Calls f for every active, enabled graphic in draw order with its placement and canvas.
    void forEachGraphic(const GraphicVisitor& f);
    void visit(const Canvas& canvas, SceneObject& o, const UiPlacement& placement, const GraphicVisitor& f);

    Scene& scene_;
    vec2 drawSize_{1280, 720};
    bool drawing_ = false;
    std::vector<Ref<Canvas>> canvases_;
};

}  // namespace ws
