// The shot report card: how far, where it struck, with which rifle and zoom, how far the bullet
// fell below the line of aim, how long it flew and what it paid. The strike handler notes every
// scoring shot; a kill by that shot completes the record, pops up the gameplay screen's card and,
// for a clean kill (the animal's first wound), enters the best-shots list.
//
// A card fills its lines, children named Distance, Zone, Rifle, Zoom, Drop, Flight and Coins, each
// with a Text, from the last kill each time it is shown.
#pragma once

#include "platform/core/component.h"
#include "platform/core/reflect.h"
#include "state/BestShots.h"

namespace ws {

class ShotReport : public Component {
  public:
    static void reflect(TypeBuilder<ShotReport>& t);

    // The card the gameplay screen pops up at a kill (another card, on the success panel, only
    // shows the last kill when it is shown).
    bool PopUp = false;

    // The last kill's shot; `hasKill` is false until a shot of this run killed.
    static ShotRecord lastKill;
    static bool hasKill;

    void onActivate() override;

    // From the strike handler: `shot` scored on `animal`, which was unhurt before it when `clean`.
    static void scored(const ShotRecord& shot, SceneObject* animal, bool clean);
    // From the animal's death, once: when the last scoring shot struck it, that shot killed.
    static void killed(const SceneObject& animal, int killReward);

    // The next shot is fired: the card of the last kill makes way for its bullet.
    static void hidePopUp(Scene& scene);

    // The text of one line of the card for `shot`.
    static std::string line(const std::string& name, const ShotRecord& shot);

  private:
    void fill();
};

}  // namespace ws
