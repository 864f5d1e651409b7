/*
 * Turns a press on an environment card into game-wide flags, a highlighted card and an open list
 * panel. The three card methods only name an environment; choose does the work for all of them,
 * closing what an earlier card opened before it opens its own. The list behaviour comes from
 * LevelList, which is given this class's saved key and a pointer to its animal string.
 */
#include "menus/LevelSelection1_B1.h"

#include "level/Game_Controller_GZ1.h"
#include "menus/click_sound.h"
#include "platform/core/scene_object.h"
#include "platform/services/analytics.h"
#include "state/SavedKeys.h"

namespace ws {

std::string LevelSelection1_B1::AnimalName;

LevelSelection1_B1::LevelSelection1_B1() : LevelList(SavedKeys::Unlocked1, &AnimalName) {}

void LevelSelection1_B1::reflect(TypeBuilder<LevelSelection1_B1>& t) {
    using L = LevelSelection1_B1;
    // The name ends in a double s here, unlike in the other two lists, so a lookup of it must use
    // this spelling.
    reflectList(t, "UnlockedLevelss");
    t.staticField("AnimalName", &L::AnimalName)
        .field("borders", &L::borders)
        .field("Mission1Levels", &L::Mission1Levels)
        .field("Mission2Levels", &L::Mission2Levels)
        .field("Mission3Levels", &L::Mission3Levels)
        .field("Modescrollview", &L::Modescrollview)
        .field("LevelsSelectionPanel", &L::LevelsSelectionPanel)
        .field("lookAtArray", &L::lookAtArray)
        .field("MainCamera", &L::MainCamera)
        .field("unlocklevel", &L::unlocklevel)
        .op("Environmen_SelForest", &L::Environmen_SelForest)
        .op("Environmen_SelSnow", &L::Environmen_SelSnow)
        .op("Desert_Selection", &L::Desert_Selection)
        .op("OnBackButton", &L::OnBackButton)
        .op("MissionsSliderOff", &L::MissionsSliderOff)
        .op("AllBordersoff", &L::AllBordersoff)
        .op("LevelSelected", &L::LevelSelected);
}

void LevelSelection1_B1::startExtra() {
    AllBordersoff();
}

void LevelSelection1_B1::choose(Env env) {
    using G = Game_Controller_GZ1;
    // Desert makes no click here; forest and snow do.
    if (env != Desert) playClickSound(scene());
    G::Forest = env == Forest;
    G::Snow = env == Snow;
    G::Desert = env == Desert;
    MissionsSliderOff();
    // The chooser sets the forest flag a second time: on for forest, off for snow, and the
    // desert flag again for desert.
    if (env == Forest) G::Forest = true;
    if (env == Snow) G::Forest = false;
    if (env == Desert) G::Desert = true;
    AllBordersoff();
    // The enum value is the index into borders, so a highlight for desert needs at least three
    // entries; a shorter list or an empty entry is passed over.
    if (static_cast<size_t>(env) < borders.size() && borders[env]) borders[env]->setActive(true);
    const Ref<SceneObject>& panel = env == Forest ? Mission1Levels
                                    : env == Snow ? Mission2Levels
                                                  : Mission3Levels;
    if (panel) panel->setActive(true);
    static const char* const kWords[] = {"forest", "snow", "desert"};
    // Snow, for example, sends the event Environmen_Selsnow with snow as its parameter.
    analytics().customEvent(std::string("Environmen_Sel") + kWords[env],
                            Json{{"Environmen_Sel", kWords[env]}});
}

void LevelSelection1_B1::Environmen_SelForest() {
    choose(Forest);
}
void LevelSelection1_B1::Environmen_SelSnow() {
    choose(Snow);
}
void LevelSelection1_B1::Desert_Selection() {
    choose(Desert);
}

// Returns to the cards but leaves the environment flags and the highlight as the last choice set
// them.
void LevelSelection1_B1::OnBackButton() {
    MissionsSliderOff();
    if (Modescrollview) Modescrollview->setActive(true);
}

void LevelSelection1_B1::MissionsSliderOff() {
    for (const Ref<SceneObject>& p : {Mission1Levels, Mission2Levels, Mission3Levels})
        if (p) p->setActive(false);
}

void LevelSelection1_B1::AllBordersoff() {
    for (const Ref<SceneObject>& b : borders)
        if (b) b->setActive(false);
}

void LevelSelection1_B1::LevelSelected() {}

}  // namespace ws
