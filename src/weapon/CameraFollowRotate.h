// Keeps an object at an offset from a target and turned toward it (or as the target is turned).
#pragma once

#include "platform/core/codec.h"
#include "platform/core/component.h"
#include "platform/core/math.h"
#include "platform/core/reflect.h"

namespace ws {

enum class OffsetSpace { Self, World };
template <>
struct EnumNames<OffsetSpace> {
    static constexpr const char* const list[] = {"Self", "World"};
    static constexpr const char* const* names = list;
    static constexpr int count = 2;
};

class CameraFollowRotate : public Component {
  public:
    Ref<SceneObject> target;
    vec3 offsetPosition{0.0f};
    OffsetSpace offsetPositionSpace = OffsetSpace::Self;
    bool lookAt = true;

    static void reflect(TypeBuilder<CameraFollowRotate>& t);
    void onLateFrame() override;
};

}  // namespace ws
