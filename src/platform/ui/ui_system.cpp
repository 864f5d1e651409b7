#include "platform/ui/ui_system.h"

#include <algorithm>

#include "platform/core/engine.h"
#include "platform/input/input.h"
#include "platform/ui/canvas.h"
#include "platform/ui/graphic.h"
#include "platform/ui/ui_painter.h"

namespace ws {

vec2 UiSystem::screenSize() const {
    if (!drawing_)
        if (const Input* in = scene_.engine().service<Input>())
            return vec2(in->screenWidth(), in->screenHeight());
    return drawSize_;
}

void UiSystem::addCanvas(Canvas& c) {
    removeCanvas(c);
    canvases_.emplace_back(&c);
}

void UiSystem::removeCanvas(Canvas& c) {
    std::erase_if(canvases_, [&](const Ref<Canvas>& r) { return !r || r.get() == &c; });
}

void UiSystem::visit(const Canvas& canvas, SceneObject& o, const UiPlacement& placement,
                     const GraphicVisitor& f) {
    for (auto& comp : o.components())
        if (comp->isActiveAndEnabled())
            if (auto* g = dynamic_cast<Graphic*>(comp.get())) f(*g, placement, canvas);
    for (Transform* child : o.transform().children()) {
        SceneObject& co = child->object();
        // A canvas inside a canvas is laid out as a plain widget of its parent.
        if (co.activeInHierarchy()) visit(canvas, co, placeChild(placement, co), f);
    }
}

void UiSystem::forEachGraphic(const GraphicVisitor& f) {
    std::vector<Canvas*> order;
    for (const Ref<Canvas>& r : canvases_) {
        Canvas* c = r.get();
        if (!c || !c->isActiveAndEnabled()) continue;
        const Transform* parent = c->object().transform().parent();
        if (!parent || !canvasOf(parent->object())) order.push_back(c);  // nested ones draw with their parent
    }
    std::stable_sort(order.begin(), order.end(),
                     [](Canvas* a, Canvas* b) { return a->sortingOrder < b->sortingOrder; });
    for (Canvas* c : order) visit(*c, c->object(), canvasPlacement(*c), f);
}

void UiSystem::buildDrawList(DrawList2D& list, int screenWidth, int screenHeight) {
    // A screenshot may be drawn at another size than the window's.
    drawSize_ = vec2(std::max(screenWidth, 1), std::max(screenHeight, 1));
    drawing_ = true;
    list.clear();
    UiPainter painter(list);
    forEachGraphic([&](Graphic& g, const UiPlacement& pl, const Canvas& c) {
        const float s = c.scaleFactor();
        const UiRect r = pl.canvas();
        const UiRect pixels{c.canvasToPixel({r.min.x, r.max().y}), r.size * s};
        g.paint(painter, pixels, s * pl.scale.y);
    });
    drawing_ = false;
}

Graphic* UiSystem::raycast(vec2 pixel) {
    Graphic* top = nullptr;
    forEachGraphic([&](Graphic& g, const UiPlacement& pl, const Canvas& c) {
        if (g.raycastTarget && pl.canvas().contains(c.pixelToCanvas(pixel))) top = &g;
    });
    return top;
}

}  // namespace ws
