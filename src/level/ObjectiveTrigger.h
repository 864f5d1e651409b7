// What moves the campaign's tracker on from the scene. One per purpose:
//   Start    on the first frame: the level's first objective is set up and the run begins
//   Reach    a trigger zone on this object: the hunter entering it finishes the objective, or, with
//            `button`, shows that button (the rescue's "free them"), whose click calls Done
//   Cleared  the current kill objective has no targets left: it is finished
// Reach zones are brought in by their objective (its associated objects) and go when it is passed;
// a Cleared watcher stays on for the whole level.
#pragma once

#include <string>

#include "platform/core/component.h"
#include "platform/core/reflect.h"

namespace ws {

enum class TriggerKind { Start = 0, Reach = 1, Cleared = 2 };

template <>
struct EnumNames<TriggerKind> {
    static constexpr const char* const names[] = {"Start", "Reach", "Cleared"};
    static constexpr int count = 3;
};

class ObjectiveTrigger : public Component {
  public:
    static void reflect(TypeBuilder<ObjectiveTrigger>& t);

    TriggerKind kind = TriggerKind::Reach;
    Ref<SceneObject> button;  // Reach: shown on arrival instead of finishing the objective
    std::string message;      // Reach: a banner shown on arrival; none when empty

    void onFrame() override;
    void onDeactivate() override;
    void onZoneEnter(Collider& other) override;
    // The objective is done (the zone reached, or its button clicked): the tracker moves on.
    void Done();

  private:
    int clearedAt_ = -1;  // Cleared: the objective already reported
};

}  // namespace ws
