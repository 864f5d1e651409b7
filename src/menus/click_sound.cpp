/*
 * Searches the scene for the click object on each call, inactive objects included, and plays its
 * AudioSource if there is one.
 */
#include "menus/click_sound.h"

#include "platform/audio/audio_source.h"
#include "platform/core/scene.h"
#include "platform/core/scene_object.h"

namespace ws {

void playClickSound(Scene& scene) {
    if (SceneObject* o = scene.findByName("ButtonClickSound", /*includeInactive=*/true))
        if (auto* source = o->getComponent<AudioSource>()) source->play();
}

}  // namespace ws
