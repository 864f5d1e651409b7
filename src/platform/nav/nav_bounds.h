// Where agents may go at all: the navmesh is built only within `radius` metres (across the ground)
// of this object. Ground further out, and static solids wholly beyond it, are left out of the
// build, which costs nothing for ground that nobody walks (the far side of a ring of cliffs).
// With several in a scene the navmesh covers each one's disc; with none, all of the scene.
#pragma once

#include "platform/core/component.h"

namespace ws {

template <class T>
class TypeBuilder;

class NavBounds : public Component {
  public:
    float radius = 0;  // metres

    static void reflect(TypeBuilder<NavBounds>& t);
};

}  // namespace ws
