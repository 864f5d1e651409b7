// Keeps its widget clear of others: where its rect, as laid out, overlaps a shown one of `of`, it
// moves down until it lies `gap` canvas units below it, and on until it overlaps none. A card that
// pops up under the top bar drops below the bar's side panels where the screen is too narrow for
// it to fit between them, and the texts under the card drop with it.
#pragma once

#include <vector>

#include "platform/core/component.h"
#include "platform/core/math.h"
#include "platform/core/reflect.h"

namespace ws {

class RectTransform;

class StayClear : public Component {
  public:
    static void reflect(TypeBuilder<StayClear>& t);

    std::vector<Ref<RectTransform>> of;
    float gap = 6;

    void onCreate() override;
    void onLateFrame() override;

  private:
    vec2 laidOut_{0};  // the widget's own anchored position, from the scene
};

}  // namespace ws
