// An image widget: a tinted sprite (or a plain colour), stretched, 9-sliced or partly filled.
#pragma once

#include <memory>

#include "platform/ui/graphic.h"
#include "platform/ui/sprite.h"

namespace ws {

enum class ImageType { Simple, Sliced, Filled };
enum class FillMethod { Horizontal, Vertical, Radial360 };

template <>
struct EnumNames<ImageType> {
    static constexpr const char* const list[] = {"Simple", "Sliced", "Filled"};
    static constexpr const char* const* names = list;
    static constexpr int count = 3;
};
template <>
struct EnumNames<FillMethod> {
    static constexpr const char* const list[] = {"Horizontal", "Vertical", "Radial360"};
    static constexpr const char* const* names = list;
    static constexpr int count = 3;
};

class Image : public Graphic {
  public:
    static void reflect(TypeBuilder<Image>& t);

    std::shared_ptr<Sprite> sprite;           // none: a plain rectangle of the colour
    ImageType imageType = ImageType::Simple;  // "type" names the component in files
    FillMethod fillMethod = FillMethod::Horizontal;
    // Where the fill starts. Horizontal: 0 left, 1 right. Vertical: 0 bottom, 1 top.
    // Radial360: 0 bottom, 1 right, 2 top, 3 left.
    int fillOrigin = 0;
    float fillAmount = 1;  // 0..1, used when type is Filled
    bool fillClockwise = true;

    void paint(UiPainter& p, const UiRect& pixels, float pixelsPerUnit) override;
};

}  // namespace ws
