/*
 * Gives a controller its link to the scene: delayed operations, sequences and activation are all
 * passed on to the Scene that its object belongs to. Names are looked up in the component's
 * TypeInfo before anything reaches the scene. All of this needs object_ and type_, which are still
 * null while a constructor runs, so none of it may be used there.
 */
#include "platform/core/component.h"

#include <stdexcept>

#include "platform/core/registry.h"
#include "platform/core/scene.h"
#include "platform/core/scene_object.h"

namespace ws {

Transform& Component::transform() const {
    return object_->transform();
}
Scene& Component::scene() const {
    return object_->scene();
}

void Component::setEnabled(bool on) {
    // Setting the same value again must not trigger another refresh.
    if (enabled_ == on) return;
    enabled_ = on;
    object_->scene().refreshActive(*object_);
}

void Component::invoke(std::string_view op, float seconds, Arg arg) {
    const OpInfo* info = type_->findOp(op);
    if (!info) throw std::invalid_argument(type_->name + " has no operation \"" + std::string(op) + "\"");
    // The last argument is the repeat interval; -1 marks a single run.
    scene().schedule(*this, *info, std::move(arg), seconds, -1.0f);
}

void Component::invokeRepeating(std::string_view op, float seconds, float every) {
    const OpInfo* info = type_->findOp(op);
    if (!info) throw std::invalid_argument(type_->name + " has no operation \"" + std::string(op) + "\"");
    scene().schedule(*this, *info, {}, seconds, every);
}

void Component::cancelInvoke(std::string_view op) {
    scene().cancelScheduled(*this, op);
}
void Component::cancelInvoke() {
    // The empty name stands for all operations, as it does for sequences in stopAllSequences.
    scene().cancelScheduled(*this, {});
}
bool Component::isInvoking(std::string_view op) const {
    return scene().isScheduled(*this, op);
}

void Component::startSequence(Sequence seq, std::string_view name) {
    scene().startSequence(*this, std::move(seq), std::string(name));
}

void Component::startSequence(std::string_view name) {
    const SequenceInfo* info = type_->findSequence(name);
    if (!info) throw std::invalid_argument(type_->name + " has no sequence \"" + std::string(name) + "\"");
    scene().startSequence(*this, info->start(type_->fromComponent(this)), std::string(name));
}

void Component::stopSequence(std::string_view name) {
    scene().stopSequences(*this, name);
}
void Component::stopAllSequences() {
    scene().stopSequences(*this, {});
}

// Operations are tried first, so one hides a sequence of the same name. A sequence is started
// without arg. Unlike invoke, an unknown name is no error here, which lets callers probe for a
// handler.
bool Component::call(std::string_view op, const Arg& arg) {
    if (const OpInfo* info = type_->findOp(op)) {
        info->call(type_->fromComponent(this), arg);
        return true;
    }
    if (const SequenceInfo* seq = type_->findSequence(op)) {
        scene().startSequence(*this, seq->start(type_->fromComponent(this)), std::string(op));
        return true;
    }
    return false;
}

}  // namespace ws
