// The root of a screen layout. Its children are laid out in a virtual canvas scaled from the
// reference resolution (1280 × 720) to the window.
//
// The scale blends, in log space, the width ratio (match 0) and the height ratio (match 1). The
// game uses match 1 (height): on a landscape phone the height is the tight direction, so every
// widget keeps its designed height and wider screens simply get more room between the edges that
// widgets are anchored to. A scene may set 0.5 for a layout that should shrink on narrow tablets.
// `fitWidth` keeps the reference width on screen as well: a window narrower than the reference
// shape (a tablet, a phone held upright) scales the layout down until its width fits, so a
// landscape layout stays whole in a portrait window.
#pragma once

#include "platform/core/component.h"
#include "platform/core/math.h"
#include "platform/core/reflect.h"

namespace ws {

class Canvas : public Component {
  public:
    static void reflect(TypeBuilder<Canvas>& t);

    vec2 referenceResolution{1280.0f, 720.0f};
    float matchWidthOrHeight = 1.0f;  // 0 width, 1 height, log-space blend between
    bool fitWidth = false;            // never wider than the window: see above
    int sortingOrder = 0;             // higher draws on top and is hit first

    vec2 screenSize() const;    // window pixels (from the scene's UiSystem)
    float scaleFactor() const;  // window pixels per canvas unit
    vec2 size() const;          // the canvas in canvas units
    vec2 pixelToCanvas(vec2 pixel) const;
    vec2 canvasToPixel(vec2 point) const;

    void onActivate() override;
    void onDeactivate() override;
};

}  // namespace ws
