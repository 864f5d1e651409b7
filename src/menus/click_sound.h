// The menus' click: the audio source of the scene object named "ButtonClickSound", played from
// its start. A scene without that object plays nothing.
#pragma once

namespace ws {

class Scene;

void playClickSound(Scene& scene);

}  // namespace ws
