/*
 * Converts between window pixels, y down, and canvas units, y up, through one scale worked out
 * afresh on each call. Canvases enlist with the scene's UiSystem while active, and LayoutWidth
 * components with their canvas, whose widest entry limits the scale when fitWidth is set.
 */
#include "platform/ui/canvas.h"

#include <algorithm>
#include <cmath>

#include "platform/core/registry.h"
#include "platform/core/scene.h"
#include "platform/core/scene_object.h"
#include "platform/ui/rect_transform.h"
#include "platform/ui/ui_system.h"

namespace ws {

void Canvas::reflect(TypeBuilder<Canvas>& t) {
    t.field("referenceResolution", &Canvas::referenceResolution)
        .field("matchWidthOrHeight", &Canvas::matchWidthOrHeight)
        .field("fitWidth", &Canvas::fitWidth)
        .field("sortingOrder", &Canvas::sortingOrder);
}

vec2 Canvas::screenSize() const {
    const UiSystem* ui = scene().system<UiSystem>();
    return ui ? ui->screenSize() : referenceResolution;
}

float Canvas::scaleFactor() const {
    const vec2 screen = screenSize();
    if (referenceResolution.x <= 0 || referenceResolution.y <= 0) return 1;
    // With a 1280 × 720 reference and a 2560 × 720 window, logW is 1 and logH is 0: match 0 gives
    // scale 2, match 1 gives 1, and 0.5 gives about 1.41.
    const float logW = std::log2(screen.x / referenceResolution.x);
    const float logH = std::log2(screen.y / referenceResolution.y);
    const float m = glm::clamp(matchWidthOrHeight, 0.0f, 1.0f);
    const float scale = std::exp2(logW + (logH - logW) * m);
    // An upright 720 × 1280 window at match 1 has scale 1.78, but fitting 1280 units needs 0.5625,
    // so the smaller wins.
    return fitWidth ? std::min(scale, screen.x / fittedWidth()) : scale;
}

float Canvas::fittedWidth() const {
    float widest = 0;
    for (const Ref<LayoutWidth>& w : widths_)
        if (w) widest = std::max(widest, w->width);
    return widest > 0 ? widest : referenceResolution.x;
}

vec2 Canvas::size() const {
    return screenSize() / scaleFactor();
}

vec2 Canvas::pixelToCanvas(vec2 pixel) const {
    const float s = scaleFactor();
    // The y axis flips: in a window 720 pixels high at scale 1, pixel y 0 is canvas y 720.
    return {pixel.x / s, (screenSize().y - pixel.y) / s};
}

vec2 Canvas::canvasToPixel(vec2 point) const {
    const float s = scaleFactor();
    return {point.x * s, screenSize().y - point.y * s};
}

void Canvas::onActivate() {
    if (UiSystem* ui = scene().system<UiSystem>()) ui->addCanvas(*this);
}

void Canvas::onDeactivate() {
    if (UiSystem* ui = scene().system<UiSystem>()) ui->removeCanvas(*this);
}

void LayoutWidth::reflect(TypeBuilder<LayoutWidth>& t) {
    t.field("width", &LayoutWidth::width);
}

void LayoutWidth::onActivate() {
    if (Canvas* c = canvasOf(object())) c->widths_.push_back(this);
}

void LayoutWidth::onDeactivate() {
    if (Canvas* c = canvasOf(object())) std::erase(c->widths_, Ref<LayoutWidth>(this));
}

}  // namespace ws
