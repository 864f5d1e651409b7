/*
 * Writes the label only on activation, so coins changed while the screen stays open show at its
 * next opening.
 */
#include "menus/CoinBalance.h"

#include "platform/core/scene_object.h"
#include "platform/store/pref_store.h"
#include "platform/ui/text.h"
#include "state/SavedKeys.h"

namespace ws {

void CoinBalance::onActivate() {
    if (auto* t = object().getComponentInChildren<Text>(true))
        t->text = "$ " + std::to_string(prefs().getInt(SavedKeys::Coins));
}

}  // namespace ws
