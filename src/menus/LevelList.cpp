/*
 * Opens and locks the level entries by comparing each index with one saved progress number, then
 * handles the player's choice. onActivate runs Start_, which loads the number through progressKey_
 * and marks the entries; SelectLevel then publishes the chosen index in GlobalScripts and decides
 * whether the start button appears. Derived lists supply the key, the string that
 * SelectLevelAnimal writes to, and an optional startExtra step.
 */
#include "menus/LevelList.h"

#include "level/Game_Controller_GZ1.h"
#include "menus/MainMenuScript_B.h"
#include "menus/click_sound.h"
#include "platform/core/scene_object.h"
#include "platform/services/analytics.h"
#include "platform/store/pref_store.h"
#include "state/GlobalScripts.h"

namespace ws {

namespace {
void setActive(const Ref<SceneObject>& o, bool on) {
    if (o) o->setActive(on);
}
void setChildActive(SceneObject& o, size_t child, bool on) {
    if (Transform* c = o.transform().child(child)) c->object().setActive(on);
}
}  // namespace

const char* LevelList::objectiveLine(int index) {
    static const char* const kLines[] = {
        "Aim for the Body",          "Kill With Head Shot ",      "Hunt The Deer With LUNGS Shot",
        "Hunt With a BRAIN SHOT",    "Kill Bear With HEART SHOT", "Kill Hippo With HEAD SHOT",
        "Kill RHINO With HEAD SHOT", "Becarfull From Attack",     "Kill ZEBRA With HEAD SHOT",
        "Kill Wolf With a HEAD SHOT"};
    if (index >= 0 && index < 10) return kLines[index];
    // An empty string clears the line, whereas the nullptr below makes SelectLevel keep the old
    // text.
    if (index >= 10 && index <= 14) return "";
    return nullptr;
}

void LevelList::onActivate() {
    setActive(BackMain, true);
    Start_();
}

void LevelList::onDeactivate() {
    // Hidden on closing, so the next opening doesn't begin with a button left over from an earlier
    // selection.
    if (Start_button) Start_button->object().setActive(false);
}

void LevelList::Start_() {
    startExtra();
    Game_Controller_GZ1::Forest = true;
    PrefStore& store = prefs();
    UnlockedLevels = store.getInt(progressKey_);
    const int count = static_cast<int>(Levels.size());
    // An out-of-range value is lowered in the store; the value read still opens every entry.
    if (UnlockedLevels >= count) store.setInt(progressKey_, count - 1);
    for (const Ref<SceneObject>& entry : Levels) setActive(entry, true);
    for (int i = 0; i < count; ++i) {
        SceneObject* entry = Levels[static_cast<size_t>(i)].get();
        if (!entry) continue;
        // Progress is the highest open index: with 3, entries 0 to 3 open and entry 4 onwards
        // shows its lock.
        if (UnlockedLevels < i) {
            setChildActive(*entry, 1, true);
        } else {
            for (const Ref<SceneObject>& h : LevelSelectors) setActive(h, false);
            setChildActive(*entry, 1, false);
            setChildActive(*entry, 2, true);
            if (auto* b = entry->getComponent<Button>()) b->interactable = true;
        }
    }
}

void LevelList::SelectLevel(int index) {
    GlobalScripts::CurrLevelIndex = index;
    // The highlights go off first, so at most one is left on, and an index past the list leaves
    // none.
    for (const Ref<SceneObject>& h : LevelSelectors) setActive(h, false);
    if (index >= 0 && static_cast<size_t>(index) < LevelSelectors.size())
        setActive(LevelSelectors[static_cast<size_t>(index)], true);
    analytics().customEvent("Level_Selected" + std::to_string(index), Json{{"Level_Selected", index}});
    if (const char* line = objectiveLine(index); line && Obj_text) Obj_text->text = line;
    // Uses the same test as Start_, so a locked level can be selected and described but gets no
    // start button.
    if (Start_button) Start_button->object().setActive(UnlockedLevels >= index);
    playClickSound(scene());
}

void LevelList::SelectLevelAnimal(std::string name) {
    *animalName_ = std::move(name);
}

void LevelList::Select_Env() {
    setActive(GunSelectionPanel, true);
    setActive(GunsModels, true);
    playClickSound(scene());
}

void LevelList::Start_Game() {
    if (MainMenuScript_B::instance) MainMenuScript_B::instance->OnOK();
}

void LevelList::Backtomain() {
    playClickSound(scene());
}

void LevelList::backtoLevel() {}

}  // namespace ws
