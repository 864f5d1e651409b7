#include "level/PracticeRange.h"

#include <cstdio>

#include "hud/ShotReport.h"
#include "level/RangeTarget.h"
#include "menus/Guns_Selection_GZ1.h"
#include "platform/core/engine.h"
#include "platform/core/registry.h"
#include "platform/core/scene_object.h"
#include "platform/scene/scene_loader.h"
#include "platform/store/pref_store.h"
#include "platform/ui/text.h"
#include "state/SavedKeys.h"
#include "weapon/Gun.h"

namespace ws {

Ref<PracticeRange> PracticeRange::instance;
int PracticeRange::atHand = -1;

void PracticeRange::reflect(TypeBuilder<PracticeRange>& t) {
    t.field("Rifles", &PracticeRange::Rifles)
        .field("RifleText", &PracticeRange::RifleText)
        .field("ShotText", &PracticeRange::ShotText)
        .field("DistanceText", &PracticeRange::DistanceText)
        .field("DropText", &PracticeRange::DropText)
        .field("FlightText", &PracticeRange::FlightText)
        .field("RifleIndex", &PracticeRange::RifleIndex)
        .staticField("atHand", &PracticeRange::atHand)
        .field("LastDistance", &PracticeRange::LastDistance)
        .field("LastDrop", &PracticeRange::LastDrop)
        .op("NextRifle", &PracticeRange::NextRifle)
        .op("Home", &PracticeRange::Home);
}

namespace {
bool owned(int rifle) {
    const char* key = SavedKeys::gunKey(rifle);
    return rifle == 0 || (key && prefs().getInt(key) == 1);
}
}  // namespace

// Before the rifle holder begins: it takes up the rifle left active, as in a level.
void PracticeRange::onCreate() {
    instance = this;
    gameClock().timeScale = 1.0f;  // whatever the last screen left
    const int chosen = atHand >= 0 ? atHand : Guns_Selection_GZ1::g_no;
    RifleIndex = chosen >= 0 && chosen < int(Rifles.size()) && owned(chosen) ? chosen : 0;
    for (size_t k = 0; k < Rifles.size(); ++k)
        if (Rifles[k]) Rifles[k]->setActive(int(k) == RifleIndex);
    if (RifleText && RifleIndex < int(Rifles.size()) && Rifles[size_t(RifleIndex)])
        if (Gun* g = Rifles[size_t(RifleIndex)]->getComponent<Gun>()) {
            ShotRecord named;
            named.rifle = g->RifleName;
            RifleText->text = ShotReport::line("Rifle", named);
        }
}

void PracticeRange::NextRifle() {
    const int n = int(Rifles.size());
    for (int step = 1; step <= n; ++step)
        if (const int k = (RifleIndex + step) % n; owned(k)) {
            atHand = k;
            SceneLoader::get().load("PracticeRange");
            return;
        }
}

void PracticeRange::Report(const RangeTarget& target, const ShotRecord& shot) {
    LastDistance = shot.distance;
    LastDrop = shot.drop;
    if (ShotText)
        ShotText->text = "HIT: " + std::to_string(target.Distance) + " M " + ShotReport::line("Animal", shot);
    if (DistanceText) DistanceText->text = ShotReport::line("Distance", shot);
    if (DropText) DropText->text = ShotReport::line("Drop", shot);
    if (FlightText) FlightText->text = ShotReport::line("Flight", shot);
}

void PracticeRange::Home() {
    atHand = -1;
    SceneLoader::get().load("MainMenu");
}

}  // namespace ws
