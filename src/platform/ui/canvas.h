// The root of a screen layout. Its children are laid out in a virtual canvas scaled from the
// reference resolution (1280 × 720) to the window.
//
// The scale blends, in log space, the width ratio (match 0) and the height ratio (match 1). The
// game uses match 1 (height): on a landscape phone the height is the tight direction, so every
// widget keeps its designed height and wider screens simply get more room between the edges that
// widgets are anchored to. A scene may set 0.5 for a layout that should shrink on narrow tablets.
// `fitWidth` keeps the layout's width on screen as well: a window narrower than that (a tablet, a
// phone held upright) scales the layout down until its width fits, so a landscape layout stays
// whole in a portrait window. The width is the reference width, or, while panels that carry a
// LayoutWidth are shown, the widest they ask for: a narrow menu card is scaled only as far as it
// needs, and reads larger upright and on a tablet than a layout that spans the whole reference.
#pragma once

#include <vector>

#include "platform/core/component.h"
#include "platform/core/math.h"
#include "platform/core/reflect.h"

namespace ws {

class LayoutWidth;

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

  private:
    friend class LayoutWidth;
    float fittedWidth() const;              // what `fitWidth` keeps on screen
    std::vector<Ref<LayoutWidth>> widths_;  // the shown panels' asks
};

// On a panel: the width in canvas units its layout needs on screen (see Canvas::fitWidth).
class LayoutWidth : public Component {
  public:
    static void reflect(TypeBuilder<LayoutWidth>& t);

    float width = 1280;

    void onActivate() override;
    void onDeactivate() override;
};

}  // namespace ws
