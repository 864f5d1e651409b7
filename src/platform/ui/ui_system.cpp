#include "platform/ui/ui_system.h"

#include <algorithm>
#include <utility>

#include "platform/core/engine.h"
#include "platform/input/input.h"
#include "platform/render/texture.h"
#include "platform/ui/canvas.h"
#include "platform/ui/font.h"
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
    // Texts take their glyphs' places in the font atlas as they are painted; one painted later may
    // grow the atlas (or start it over), which moves every place taken before it. Then the frame is
    // painted again, until a pass leaves the atlas as it found it (a start-over refills it once more).
    auto atlases = [] { return std::pair{Font::regular().atlas().height, Font::bold().atlas().height}; };
    for (int pass = 0; pass < 3; ++pass) {
        const auto before = atlases();
        list.clear();
        UiPainter painter(list);
        forEachGraphic([&](Graphic& g, const UiPlacement& pl, const Canvas& c) {
            const float s = c.scaleFactor();
            const UiRect r = pl.canvas();
            const UiRect pixels{c.canvasToPixel({r.min.x, r.max().y}), r.size * s};
            g.paint(painter, pixels, s * pl.scale.y);
        });
        if (atlases() == before) break;
    }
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
