/*
 * Runs the menu by switching whole panels on and off, and starts gameplay in more than one way.
 * Continue and New Game store a level index first and then ask for LoadTheScene after a fixed
 * delay. OnOK instead starts loadWithBar, which loads its scene in the background and lets it in
 * once the bar is full; it writes no level index itself, so the one already in GlobalScripts
 * stands. Most handlers act on their own object, while SelectBtton and Back go through the shared
 * instance.
 */
#include "menus/MainMenuScript_B.h"

#include <algorithm>
#include <cstdio>

#include "level/level_table.h"
#include "menus/click_sound.h"
#include "platform/audio/audio_source.h"
#include "platform/core/engine.h"
#include "platform/core/registry.h"
#include "platform/core/scene_object.h"
#include "platform/scene/scene_loader.h"
#include "platform/services/app_services.h"
#include "platform/store/pref_store.h"
#include "platform/ui/image.h"
#include "state/GlobalScripts.h"
#include "state/SavedKeys.h"

namespace ws {

Ref<MainMenuScript_B> MainMenuScript_B::instance;
bool MainMenuScript_B::adsalternative = false;
int32_t MainMenuScript_B::index = 0;

void MainMenuScript_B::reflect(TypeBuilder<MainMenuScript_B>& t) {
    using M = MainMenuScript_B;
    t.staticField("instance", &M::instance)
        .staticField("adsalternative", &M::adsalternative)
        .staticField("index", &M::index)
        .field("loadingText", &M::loadingText)
        .field("yesLoadLevel", &M::yesLoadLevel)
        .field("loadingBar", &M::loadingBar)
        .field("loading", &M::loading)
        .field("ExitPanel", &M::ExitPanel)
        .field("MainMenuPanel", &M::MainMenuPanel)
        .field("LevelSelection", &M::LevelSelection)
        .field("PrivacySubPanel", &M::PrivacySubPanel)
        .field("Playbtn", &M::Playbtn)
        .field("RateBtn", &M::RateBtn)
        .field("Morebtn", &M::Morebtn)
        .field("ExitBtn", &M::ExitBtn)
        .field("PrivacyBtn", &M::PrivacyBtn)
        .field("live", &M::live)
        .field("rateAddress", &M::rateAddress)
        .field("moreGamesAddress", &M::moreGamesAddress)
        .op("OnPlayButtonClicked", &M::OnPlayButtonClicked)
        .op("OnBackToMain", &M::OnBackToMain)
        .op("ChangePlayer", &M::ChangePlayer)
        .op("SelectBtton", &M::SelectBtton)
        .op("Back", &M::Back)
        .op("OnOkay", &M::OnOkay)
        .op("OnExit", &M::OnExit)
        .op("OnClickYes", &M::OnClickYes)
        .op("OnClickNo", &M::OnClickNo)
        .op("OnRateButtonClicked", &M::OnRateButtonClicked)
        .op("OnMoreButtonClicked", &M::OnMoreButtonClicked)
        .op("OnClickPrivacy", &M::OnClickPrivacy)
        .op("OnClickCross", &M::OnClickCross)
        .op("OnClickContinue", &M::OnClickContinue)
        .op("OnClickNewGame", &M::OnClickNewGame)
        .op("OnClickRange", &M::OnClickRange)
        .op("OnReset", &M::OnReset)
        .op("LoadTheScene", &M::LoadTheScene)
        .op("startScene", &M::startScene)
        .op("OnOK", &M::OnOK)
        .sequence("GamePlay_Scene", &M::GamePlay_Scene);
}

namespace {
// Scene references may be empty, and an empty one is skipped, so the handlers below need no checks
// of their own.
void setActive(const Ref<SceneObject>& o, bool on) {
    if (o) o->setActive(on);
}
}  // namespace

void MainMenuScript_B::onCreate() {
    gameClock().timeScale = 1.0f;
    // The newest menu replaces any earlier one as the target of SelectBtton and Back.
    instance = this;
}

void MainMenuScript_B::showLive(bool mainView) {
    // The comparison flips with the view: for the main view entry 2 goes off and the rest on, for
    // the selection view entry 2 goes on and the rest off.
    for (size_t k = 0; k < live.size(); ++k) setActive(live[k], (k == 2) != mainView);
}

void MainMenuScript_B::setMainButtons(bool on) {
    for (const Ref<SceneObject>& b : {RateBtn, Morebtn, PrivacyBtn, ExitBtn, Playbtn}) setActive(b, on);
}

void MainMenuScript_B::OnPlayButtonClicked() {
    prefs().setInt(SavedKeys::Selection, index);
    setActive(MainMenuPanel, false);
    setActive(LevelSelection, true);
    showLive(false);
    playClickSound(scene());
}

void MainMenuScript_B::OnBackToMain() {
    setActive(MainMenuPanel, true);
    setActive(LevelSelection, false);
    showLive(true);
    playClickSound(scene());
}

// Hides the main panel without opening another view.
void MainMenuScript_B::ChangePlayer() {
    setActive(MainMenuPanel, false);
    playClickSound(scene());
}

// Works on the registered instance rather than on this object, and stores the selection even when
// there is none. Unlike OnPlayButtonClicked it makes no click and leaves the decorations alone.
void MainMenuScript_B::SelectBtton() {
    prefs().setInt(SavedKeys::Selection, index);
    if (!instance) return;
    setActive(instance->MainMenuPanel, false);
    setActive(instance->LevelSelection, true);
}

void MainMenuScript_B::Back() {
    if (!instance) return;
    setActive(instance->MainMenuPanel, true);
    setActive(instance->LevelSelection, false);
}

void MainMenuScript_B::OnOkay() {
    setActive(MainMenuPanel, true);
    playClickSound(scene());
}

void MainMenuScript_B::OnExit() {
    setActive(ExitPanel, true);
    playClickSound(scene());
}

void MainMenuScript_B::OnClickYes() {
    playClickSound(scene());
    app().quit();
}

void MainMenuScript_B::OnClickNo() {
    playClickSound(scene());
    setActive(ExitPanel, false);
}

void MainMenuScript_B::OnRateButtonClicked() {
    playClickSound(scene());
    app().openAddress(rateAddress);
}

void MainMenuScript_B::OnMoreButtonClicked() {
    playClickSound(scene());
    app().openAddress(moreGamesAddress);
}

// The five main buttons go off while the dialog is open; OnClickCross is the step that brings them
// back.
void MainMenuScript_B::OnClickPrivacy() {
    playClickSound(scene());
    setActive(PrivacySubPanel, true);
    setMainButtons(false);
}

void MainMenuScript_B::OnClickCross() {
    playClickSound(scene());
    setActive(PrivacySubPanel, false);
    setMainButtons(true);
}

// A saved mission below 0 becomes 0 and one past the hunts becomes the last hunt index, so the
// stored level stays within the hunts.
void MainMenuScript_B::OnClickContinue() {
    setActive(loading, true);
    // The campaign goes on at the level after the last one won (saved by the gameplay HUD).
    GlobalScripts::CurrLevelIndex =
        std::clamp(prefs().getInt(SavedKeys::CurrentMission), 0, levels::kHuntLevels - 1);
    // The method is given as text, so renaming LoadTheScene means changing this string as well.
    invoke("LoadTheScene", 10.0f);
    playClickSound(scene());
}

void MainMenuScript_B::OnClickNewGame() {
    setActive(loading, true);
    // Saved and live progress are reset together; with the saved one left alone, Continue would
    // return to the old mission.
    prefs().setInt(SavedKeys::CurrentMission, 0);
    GlobalScripts::CurrLevelIndex = 0;
    playClickSound(scene());
    invoke("LoadTheScene", 15.0f);
}

// Does the same reset as a new game but stays in the menu.
void MainMenuScript_B::OnReset() {
    prefs().setInt(SavedKeys::CurrentMission, 0);
    GlobalScripts::CurrLevelIndex = 0;
    playClickSound(scene());
}

void MainMenuScript_B::OnClickRange() {
    playClickSound(scene());
    SceneLoader::get().load("PracticeRange");
}

void MainMenuScript_B::LoadTheScene() {
    SceneLoader::get().load("Game_Play_GZ1");
}

void MainMenuScript_B::startScene() {
    SceneLoader::get().load(5);
}

void MainMenuScript_B::OnOK() {
    // The gameplay scene's dresser resumes the sound once it has dressed the level.
    AudioListener::setPaused(true);
    setActive(loading, true);
    setActive(MainMenuPanel, false);
    setActive(LevelSelection, false);
    playClickSound(scene());
    startSequence(loadWithBar(), "loadWithBar");
}

Sequence MainMenuScript_B::loadWithBar() {
    // One frame passes before the load begins, so the panel changes made in OnOK come first.
    co_await nextFrame();
    load_ = SceneLoader::get().loadAsync("Game_Play_B");
    // Held back until the loop below releases it, so a quick load cannot replace the menu while
    // the bar is still filling.
    load_->allowSceneActivation = false;
    // The bar sets the pace: about 500 frames from empty, however fast the scene is ready, and
    // it waits full for a slower load. A load that fails is reported by the loader; the menu stays.
    while (!load_->isDone() && !load_->failed()) {
        Image* bar = loadingBar ? loadingBar->getComponent<Image>() : nullptr;
        float fill = 0.0f;
        if (bar) {
            // The cap yields exactly 1.0, which the equality test below relies on. From empty, 250
            // frames give about half a bar, shown as 50%.
            bar->fillAmount = std::min(1.0f, bar->fillAmount + 0.002f);
            fill = bar->fillAmount;
        }
        if (loadingText) {
            char label[48];
            std::snprintf(label, sizeof label, "<size=35>%.0f%%</size>", fill * 100.0f);
            loadingText->text = label;
        }
        if (load_->progress() >= 0.9f && fill == 1.0f) load_->allowSceneActivation = true;
        co_await nextFrame();
    }
}

Sequence MainMenuScript_B::GamePlay_Scene() {
    co_await waitSeconds(0.1);
    SceneLoader::get().load(5);
}

}  // namespace ws
