/*
 * Runs the hints as one timed sequence: each step waits, hides the hints on screen and shows the
 * next. onBegin only puts up hint 0 while the saved key reads 0, and the sequence takes that hint
 * down after its first wait.
 */
#include "level/TutorialHandler.h"

#include "platform/core/scene_object.h"
#include "platform/store/pref_store.h"
#include "state/SavedKeys.h"

namespace ws {

Ref<TutorialHandler> TutorialHandler::instsnce;

void TutorialHandler::reflect(TypeBuilder<TutorialHandler>& t) {
    t.staticField("instsnce", &TutorialHandler::instsnce)
        .field("TutorialObjects", &TutorialHandler::TutorialObjects)
        .sequence("Tutorialss", &TutorialHandler::Tutorialss);
}

namespace {
void show(const std::vector<Ref<SceneObject>>& hints, size_t k, bool on) {
    // A short list or an empty slot skips that hint without disturbing the timing of the others.
    if (k < hints.size() && hints[k]) hints[k]->setActive(on);
}
}  // namespace

void TutorialHandler::onCreate() {
    instsnce = this;
}

void TutorialHandler::onBegin() {
    if (prefs().getInt(SavedKeys::Tutorial) == 0) show(TutorialObjects, 0, true);
}

Sequence TutorialHandler::Tutorialss() {
    // Real time: neither the pause nor a result panel's near-frozen clock holds the hints up.
    co_await waitRealtime(5);
    show(TutorialObjects, 0, false);
    show(TutorialObjects, 1, true);
    show(TutorialObjects, 2, true);
    co_await waitRealtime(5);
    show(TutorialObjects, 1, false);
    show(TutorialObjects, 2, false);
    show(TutorialObjects, 3, true);
    co_await waitRealtime(5);
    show(TutorialObjects, 3, false);
    show(TutorialObjects, 4, true);
    co_await waitRealtime(5);
    show(TutorialObjects, 4, false);
    // Written only after the fourth wait, 20 seconds in; leaving earlier keeps the key at 0 and
    // the tutorial unseen.
    prefs().setInt(SavedKeys::Tutorial, 1);
}

}  // namespace ws
