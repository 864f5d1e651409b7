/*
 * Destroys the object it sits on, through its scene, when LoadIT is called.
 */
#include "menus/loadingcustom.h"

#include "platform/core/scene.h"

namespace ws {

void loadingcustom::reflect(TypeBuilder<loadingcustom>& t) {
    t.op("LoadIT", &loadingcustom::LoadIT);
}

void loadingcustom::LoadIT() {
    scene().destroy(object());
}

}  // namespace ws
