// Small display helpers for the showroom and the weather: platform parts, not game rules.
#pragma once

#include "platform/core/component.h"
#include "platform/core/math.h"
#include "platform/core/object.h"

namespace ws {

template <class T>
class TypeBuilder;
class SceneObject;

// Turns its object about the world's up axis, as a display stand does.
class Turntable : public Component {
  public:
    float speed = 20;  // degrees a second of game time; positive turns right seen from above

    static void reflect(TypeBuilder<Turntable>& t);
    void onFrame() override;
};

// Keeps its object where the main camera is, plus an offset in world axes: weather that covers
// the player wherever they go without filling the whole ground with particles.
class FollowCamera : public Component {
  public:
    vec3 offset{0};  // metres

    static void reflect(TypeBuilder<FollowCamera>& t);
    void onLateFrame() override;
};

// Pins a widget (its RectTransform) to where `target` plus `offset` appears on screen through the
// main camera, so a caption stays under the thing it names; hidden while the point is behind it.
class ScreenLabel : public Component {
  public:
    Ref<SceneObject> target;
    vec3 offset{0};  // metres, world axes

    static void reflect(TypeBuilder<ScreenLabel>& t);
    void onLateFrame() override;
};

}  // namespace ws
