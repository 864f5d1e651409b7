/*
 * Each frame adds a sixth of deltaTime to the image's fill, if an image is set.
 */
#include "hud/fillerimg.h"

#include "platform/core/engine.h"

namespace ws {

void fillerimg::reflect(TypeBuilder<fillerimg>& t) {
    t.field("img", &fillerimg::img);
}

void fillerimg::onFrame() {
    if (img) img->fillAmount += gameClock().deltaTime / 6;
}

}  // namespace ws
