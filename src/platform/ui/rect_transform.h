// The layout of a widget: anchors within the parent's rect, a pivot, an offset and a size.
//
// Canvas units run from the canvas's bottom-left corner with y up, as designers lay screens out;
// window pixels run from the top-left with y down, as the draw list wants them. The scale of an
// object's Transform (x and y) scales its rect and its children about its pivot, so panels can pop
// in with a scale tween; rotation is not applied to widgets.
//
// An object under a canvas without a RectTransform fills its parent.
#pragma once

#include "platform/core/component.h"
#include "platform/core/math.h"
#include "platform/core/reflect.h"

namespace ws {

class Canvas;

struct UiRect {
    vec2 min{0};
    vec2 size{0};
    vec2 max() const { return min + size; }
    vec2 centre() const { return min + size * 0.5f; }
    bool contains(vec2 p) const {
        return p.x >= min.x && p.y >= min.y && p.x <= min.x + size.x && p.y <= min.y + size.y;
    }
};

class RectTransform : public Component {
  public:
    static void reflect(TypeBuilder<RectTransform>& t);

    vec2 anchorMin{0.5f};  // fractions of the parent's rect, (0, 0) bottom-left
    vec2 anchorMax{0.5f};
    vec2 pivot{0.5f};             // fraction of this rect that anchoredPosition places
    vec2 anchoredPosition{0.0f};  // canvas units from the anchors' reference point to the pivot
    vec2 sizeDelta{100.0f};       // canvas units added to the anchors' span

    // Anchors and pivot to one point ((0, 0) bottom-left ... (1, 1) top-right) with a fixed size.
    void anchorAt(vec2 anchor, vec2 position, vec2 size);
    // Anchors to the parent's edges, inset by `inset` canvas units on each side.
    void stretch(float inset = 0);

    // The rect in canvas units (see above) with every scale above it applied.
    UiRect canvasRect() const;
    // The same in window pixels, top-left origin, y down.
    UiRect pixelRect() const;
    // A window pixel as a fraction of this rect: (0, 0) bottom-left, (1, 1) top-right.
    vec2 pixelToNormalized(vec2 pixel) const;
};

// Where an object's rect sits: its rect in its parent's space (`local`) and how that space maps to
// canvas units (canvas = origin + scale * point). The layout pass passes placements down the tree.
struct UiPlacement {
    UiRect local;
    vec2 origin{0};
    vec2 scale{1};
    UiRect canvas() const { return {origin + scale * local.min, scale * local.size}; }
};

// The placement of a canvas's root: the whole canvas.
UiPlacement canvasPlacement(const Canvas& c);
// The placement of `child` inside a parent placed at `parent`.
UiPlacement placeChild(const UiPlacement& parent, const SceneObject& child);
// The placement of an object, worked out from its canvas down; empty when it is under no canvas.
UiPlacement placementOf(const SceneObject& o);
// The nearest canvas at or above the object; nullptr when none.
Canvas* canvasOf(const SceneObject& o);

}  // namespace ws
