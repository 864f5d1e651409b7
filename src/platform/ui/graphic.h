// A widget that draws something (Text, Image) and may catch pointers.
#pragma once

#include "platform/core/component.h"
#include "platform/core/math.h"
#include "platform/core/reflect.h"
#include "platform/ui/rect_transform.h"

namespace ws {

class UiPainter;

class Graphic : public Component {
  public:
    static void reflect(TypeBuilder<Graphic>& t);

    Colour colour = colours::white;
    bool raycastTarget = true;  // pointers stop on it (and it blocks the look drag)
    // Set by the Selectable that targets this graphic (pressed, disabled); not a file value.
    Colour tint = colours::white;

    Colour drawColour() const {
        return {colour.r * tint.r, colour.g * tint.g, colour.b * tint.b, colour.a * tint.a};
    }

    // Adds this widget's triangles. `pixels` is its rect in window pixels; `pixelsPerUnit` the
    // window pixels per canvas unit at this widget (canvas and object scales together).
    virtual void paint(UiPainter& p, const UiRect& pixels, float pixelsPerUnit) = 0;

  protected:
    Graphic() = default;
};

}  // namespace ws
