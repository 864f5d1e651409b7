// The practice range: plates and animal silhouettes at 50, 100, 200, 300 and 400 m, no clock and
// no coins. The hunter takes any rifle he owns (NEXT RIFLE), and each strike is told on the
// range's panel: the lane, the distance, the drop and the flight time.
#pragma once

#include <string>
#include <vector>

#include "platform/core/component.h"
#include "platform/core/reflect.h"
#include "state/BestShots.h"

namespace ws {

class Text;
class RangeTarget;

class PracticeRange : public Component {
  public:
    static void reflect(TypeBuilder<PracticeRange>& t);
    static Ref<PracticeRange> instance;

    std::vector<Ref<SceneObject>> Rifles;  // the rifle in the hunter's hands, by rifle index
    Ref<Text> RifleText;                   // the rifle at hand
    Ref<Text> ShotText;                    // the last strike, or how to start
    Ref<Text> DistanceText, DropText, FlightText;
    int RifleIndex = 0;  // the rifle at hand
    // The rifle NEXT RIFLE chose, for the range as it loads again with it; -1: the shop's choice.
    static int atHand;
    float LastDistance = 0, LastDrop = 0;  // the last strike, metres

    void onCreate() override;

    // From a target's strike.
    void Report(const RangeTarget& target, const ShotRecord& shot);
    void NextRifle();  // the range again, with the next rifle the player owns
    void Home();       // back to the menu
};

}  // namespace ws
