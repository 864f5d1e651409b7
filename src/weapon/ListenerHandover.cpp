/*
 * Switches the AudioListener of the object named FPSCamera, and does nothing when that object or
 * its listener is absent.
 */
#include "weapon/ListenerHandover.h"

#include "platform/audio/audio_source.h"
#include "platform/core/scene.h"
#include "platform/core/scene_object.h"

namespace ws {

void ListenerHandover::setPlayerListener(bool on) {
    if (SceneObject* cam = scene().findByName("FPSCamera", true))
        if (auto* ears = cam->getComponent<AudioListener>()) ears->setEnabled(on);
}

}  // namespace ws
