#include "level/ObjectiveTrigger.h"

#include "level/ObjectiveHandler.h"
#include "platform/core/registry.h"
#include "platform/core/scene_object.h"
#include "platform/physics/colliders.h"

namespace ws {

void ObjectiveTrigger::reflect(TypeBuilder<ObjectiveTrigger>& t) {
    t.field("kind", &ObjectiveTrigger::kind)
        .field("button", &ObjectiveTrigger::button)
        .field("message", &ObjectiveTrigger::message)
        .op("Done", &ObjectiveTrigger::Done);
}

void ObjectiveTrigger::onFrame() {
    if (kind == TriggerKind::Start) {
        // The first frame, once everything of the scene has begun (marks stand on the ground).
        if (ObjectiveHandler* tracker = ObjectiveHandler::instance.get(); tracker && !tracker->Started) {
            tracker->PreObjective();
            tracker->InitObjeiveMech();
        }
        setEnabled(false);
        return;
    }
    if (kind != TriggerKind::Cleared) return;
    ObjectiveHandler* tracker = ObjectiveHandler::instance.get();
    if (!tracker || !tracker->Started || tracker->fading || tracker->finished()) return;
    const Objective* o = tracker->current();
    if (!o || o->type != ObjectiveTypes::Kill || tracker->Enemies > 0 || clearedAt_ == tracker->Progress)
        return;
    clearedAt_ = tracker->Progress;
    tracker->Progressed();
}

void ObjectiveTrigger::onDeactivate() {
    if (button) button->setActive(false);
}

void ObjectiveTrigger::onZoneEnter(Collider& other) {
    if (kind != TriggerKind::Reach || !other.object().compareTag("Player")) return;
    ObjectiveHandler* tracker = ObjectiveHandler::instance.get();
    if (!tracker || !tracker->Started || tracker->fading) return;
    if (!message.empty()) tracker->settextontext(message);
    if (button) {
        button->setActive(true);
        return;
    }
    Done();
}

void ObjectiveTrigger::Done() {
    ObjectiveHandler* tracker = ObjectiveHandler::instance.get();
    if (!tracker || !object().activeSelf()) return;
    // Once: the zone (and its button) go now, before the fade takes them with the objective.
    object().setActive(false);
    tracker->Progressed();
}

}  // namespace ws
