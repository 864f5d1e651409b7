// The one ray both look-aheads on the bullet cast.
#pragma once

namespace ws {

class Component;

// For the bullet camera's bullet only: when an animal zone lies within `reachMetres` ahead of it,
// slows time to `timeScale` and answers true; when anything else lies there first, the camera
// stops following the shot. Other bullets see nothing.
bool lookAheadForZone(Component& onBullet, float reachMetres, float timeScale);

}  // namespace ws
