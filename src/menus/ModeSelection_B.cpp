/*
 * Opens cards from the saved forest progress and brings the saved mode number into range, both as
 * the screen begins.
 */
#include "menus/ModeSelection_B.h"

#include "platform/core/engine.h"
#include "platform/core/scene_object.h"
#include "platform/store/pref_store.h"
#include "platform/ui/button.h"
#include "state/SavedKeys.h"

namespace ws {

Ref<ModeSelection_B> ModeSelection_B::inst;

void ModeSelection_B::reflect(TypeBuilder<ModeSelection_B>& t) {
    t.staticField("inst", &ModeSelection_B::inst)
        .field("levelsContent", &ModeSelection_B::levelsContent)
        .field("levelOpen", &ModeSelection_B::levelOpen)
        .field("buttonSound", &ModeSelection_B::buttonSound);
}

void ModeSelection_B::onCreate() {
    inst = this;
}

// A missing card, child or Button is passed over, so an incomplete card opens as far as it can.
void ModeSelection_B::openCard(size_t k) {
    if (k >= levelsContent.size() || !levelsContent[k]) return;
    Transform& card = levelsContent[k]->transform();
    if (Transform* lock = card.child(0)) lock->object().setActive(false);
    if (auto* button = levelsContent[k]->getComponent<Button>()) button->interactable = true;
    if (Transform* look = card.child(2)) look->object().setActive(false);
}

void ModeSelection_B::onBegin() {
    PrefStore& store = prefs();
    const int forest = store.getInt(SavedKeys::Unlocked);
    // A saved value of 6 opens the snow card only; 10 opens snow and desert.
    if (forest > 5) openCard(1);
    if (forest > 9) openCard(2);
    gameClock().timeScale = 1.0f;
    // The saved number ends up from 1 to 3: 0 is stored as 1, 2 stays, 7 is stored as 3.
    if (store.getInt(SavedKeys::ModeOpen) <= 0) store.setInt(SavedKeys::ModeOpen, 1);
    if (store.getInt(SavedKeys::ModeOpen) > 2) store.setInt(SavedKeys::ModeOpen, 3);
    levelOpen = store.getInt(SavedKeys::ModeOpen);
    store.flush();
}

}  // namespace ws
