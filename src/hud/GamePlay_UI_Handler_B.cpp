#include "hud/GamePlay_UI_Handler_B.h"

#include <algorithm>

#include "menus/Guns_Selection_GZ1.h"
#include "platform/core/registry.h"

#include "animals/DamageManager.h"
#include "level/Game_Controller_GZ1.h"
#include "level/ObjectiveHandler.h"
#include "level/TutorialHandler.h"
#include "level/level_table.h"
#include "platform/audio/audio_source.h"
#include "platform/core/engine.h"
#include "platform/core/scene_object.h"
#include "platform/input/input.h"
#include "platform/scene/scene_loader.h"
#include "platform/services/analytics.h"
#include "platform/store/pref_store.h"
#include "platform/ui/slider.h"
#include "state/GlobalScripts.h"
#include "state/SavedKeys.h"
#include "weapon/Gun.h"
#include "weapon/bulletRayHit.h"
#include "weapon/zone_table.h"

namespace ws {

Ref<GamePlay_UI_Handler_B> GamePlay_UI_Handler_B::instance;

void GamePlay_UI_Handler_B::reflect(TypeBuilder<GamePlay_UI_Handler_B>& t) {
    using H = GamePlay_UI_Handler_B;
    t.staticField("instance", &H::instance)
        .field("successPanel", &H::successPanel)
        .field("failedPanel", &H::failedPanel)
        .field("pausedPanel", &H::pausedPanel)
        .field("loadingPanel", &H::loadingPanel)
        .field("loadingimage", &H::loadingimage)
        .field("loading", &H::loading)
        .field("GoodJobText", &H::GoodJobText)
        .field("GoodJobPanel", &H::GoodJobPanel)
        .field("story", &H::story)
        .field("i", &H::i)
        .field("kills", &H::kills)
        .field("index", &H::index)
        .field("hitText", &H::hitText)
        .field("ScoreText", &H::ScoreText)
        .field("UICanvas", &H::UICanvas)
        .field("ObjectivePanel", &H::ObjectivePanel)
        .field("GunsModel", &H::GunsModel)
        .field("GunsBolt", &H::GunsBolt)
        .field("DummyGuns", &H::DummyGuns)
        .field("HuntedAnimal", &H::HuntedAnimal)
        .field("BloodImage", &H::BloodImage)
        .op("Complete_level", &H::Complete_level)
        .op("Level_Completed", &H::Level_Completed)
        .op("Level_Failed", &H::Level_Failed)
        .op("Campaign_Completed", &H::Campaign_Completed)
        .op("Lev_Fail_Text", &H::Lev_Fail_Text)
        .op("Lev_Com_Wait", &H::Lev_Com_Wait)
        .op("Lev_Fail_Wait", &H::Lev_Fail_Wait)
        .sequence("success_delay", &H::success_delay)
        .op("OnTapNext", &H::OnTapNext)
        .op("OnTapRestart_Success", &H::OnTapRestart_Success)
        .op("OnTapHome", &H::OnTapHome)
        .op("OnTapRestart", &H::OnTapRestart)
        .sequence("Loading_off", &H::Loading_off)
        .op("hitText_Off", &H::hitText_Off)
        .op("text_off", &H::text_off)
        .op("HeadShotScore", &H::HeadShotScore)
        .op("BodyShotScore", &H::BodyShotScore)
        .op("BrainShotScore", &H::BrainShotScore)
        .op("HeartShotScore", &H::HeartShotScore)
        .op("LungsShotScore", &H::LungsShotScore)
        .op("OnObjectiveOk", &H::OnObjectiveOk)
        .op("OnTapPause", &H::OnTapPause)
        .op("OnTapResume", &H::OnTapResume)
        .sequence("SliderOff", &H::SliderOff);
}

namespace {

void setActive(const Ref<SceneObject>& o, bool on) {
    if (o) o->setActive(on);
}
template <class T>
const T* entry(const std::vector<T>& v, int i) {
    return i >= 0 && i < static_cast<int>(v.size()) ? &v[i] : nullptr;
}
void setTimeScale(float s) {
    gameClock().timeScale = s;
}
Text* textOf(const Ref<SceneObject>& o) {
    return o ? o->getComponent<Text>() : nullptr;
}

// The three environments in the order results treat them: their progress key and event words.
struct Environment {
    bool* flag;
    const char* key;
    const char* success;
    const char* fail;
};
const Environment kEnvironments[] = {
    {&Game_Controller_GZ1::Forest, SavedKeys::Unlocked, "Forest_Levels_Success", "Forest_Levels_Fail"},
    {&Game_Controller_GZ1::Snow, SavedKeys::Unlocked1, "Snow_Levels_Success", "Snow_Levels_Fail"},
    {&Game_Controller_GZ1::Desert, SavedKeys::Unlocked2, "Desert_Levels_Success", "Desert_Levels_Fail"},
};

// "Forest_Levels_Success" + 3, with the parameter Forest_Levels_Success = 3.
void sendProgressEvent(const char* word, int n) {
    Json params = Json::object();
    params[word] = n;
    analytics().customEvent(word + std::to_string(n), params);
}

}  // namespace

int GamePlay_UI_Handler_B::levelIndex() const {
    return GlobalScripts::CurrLevelIndex;
}

// [SECTION] start

void GamePlay_UI_Handler_B::onCreate() {
    instance = this;
    setActive(UICanvas, true);
    for (size_t k = 0; k < GunsModel.size(); ++k) {
        setActive(GunsModel[k], false);
        if (const auto* bolt = entry(GunsBolt, static_cast<int>(k))) setActive(*bolt, false);
    }
    const int rifle = Guns_Selection_GZ1::g_no;
    if (const auto* m = entry(GunsModel, rifle)) setActive(*m, true);
    if (const auto* b = entry(GunsBolt, rifle)) setActive(*b, true);
    for (const auto& d : DummyGuns) setActive(d, false);
    if (const auto* d = entry(DummyGuns, rifle)) setActive(*d, true);
}

void GamePlay_UI_Handler_B::onBegin() {
    setActive(ObjectivePanel, true);
    setActive(UICanvas, true);
    if (levels::isMission(levelIndex())) index = levels::position(levelIndex());
}

void GamePlay_UI_Handler_B::onFrame() {
    // The desktop's pause key does what the pause and resume buttons do.
    const Input* input = Engine::current().service<Input>();
    if (input && input->getButtonDown("Pause")) {
        if (pausedPanel && pausedPanel->activeInHierarchy())
            OnTapResume();
        else if (GlobalScripts::GameStarted)
            OnTapPause();
    }
    // The campaign's tracker keeps the counter of its own targets.
    if (HuntedAnimal && !ObjectiveHandler::instance) {
        const int* need = entry(kills, levelIndex());
        HuntedAnimal->text =
            std::to_string(DamageManager::KilledAnimal) + "/" + (need ? std::to_string(*need) : "");
    }
    if (loading) {
        AudioListener::setPaused(true);
        if (loadingimage) {
            loadingimage->fillAmount += gameClock().deltaTime * 0.125f;
            if (loadingimage->fillAmount >= 1) {
                loading = false;
                startSequence("Loading_off");
            }
        }
    }
}

// [SECTION] results

void GamePlay_UI_Handler_B::Complete_level() {
    // A campaign level is won by its objectives alone, not by the animals of the ground.
    if (ObjectiveHandler::instance) return;
    const int L = levelIndex();
    const int position = levels::position(L);
    // The count the kill counter shows and the objective names, read at the level index for
    // missions too: at `index` a mission would be judged by a hunt level's count.
    const int* need = entry(kills, L);
    if (!need || DamageManager::KilledAnimal < *need) return;

    GlobalScripts::GameStarted = false;
    GlobalScripts::timeOver = true;

    // Positions 13 and 14 are won only through the brain and the heart. A brain shot that also
    // reached another organ is not the pure brain shot the objective asks for, so it fails rather
    // than leaving the player on a stopped clock with no result.
    bool won = true;
    if (position == levels::kBrainPosition)
        won = bulletRayHit::brain_s && !bulletRayHit::lung_s && !bulletRayHit::Heart_s;
    if (position == levels::kHeartPosition) won = bulletRayHit::Heart_s;

    // The banner would promise a success that the zone check is about to take back, so a kill
    // that fails the zone requirement shows no banner.
    if (won) {
        win();
    } else {
        invoke("Lev_Fail_Text", 1.5f);
        invoke("Lev_Fail_Wait", 3.0f);
    }
}

void GamePlay_UI_Handler_B::win() {
    if (!levels::isMission(levelIndex())) {
        if (GoodJobText) GoodJobText->object().setActive(true);
        startSequence("success_delay");
    }
    invoke("Lev_Com_Wait", 3.0f);
}

void GamePlay_UI_Handler_B::Campaign_Completed() {
    if (GlobalScripts::timeOver) return;  // the clock ran out, or the hunter fell, first
    GlobalScripts::GameStarted = false;
    GlobalScripts::timeOver = true;
    // Continue picks the campaign up at the next level; after the last one it replays that.
    const ObjectiveHandler* tracker = ObjectiveHandler::instance.get();
    const int last = tracker ? static_cast<int>(tracker->AllObjectives.size()) - 1 : levelIndex();
    prefs().setInt(SavedKeys::CurrentMission, std::min(levelIndex() + 1, std::max(last, 0)));
    // A campaign kill pays what a hunt's kill pays, here at the win.
    if (tracker) SavedKeys::addCoins(tracker->KilledEnem * kKillCoins);
    win();
}

Sequence GamePlay_UI_Handler_B::success_delay() {
    setActive(GoodJobPanel, true);
    // Real time: the game clock slows to 0.001 at 3 s, and the banner must still finish.
    for (char c : std::string(story)) {
        if (GoodJobText) GoodJobText->text += c;
        ++i;
        co_await waitRealtime(0.125);
    }
    if (i == static_cast<int>(story.size())) {
        if (GoodJobText) {
            GoodJobText->object().setActive(false);
            GoodJobText->text = "";
        }
        setActive(GoodJobPanel, false);
        setActive(successPanel, true);
    }
}

void GamePlay_UI_Handler_B::Lev_Com_Wait() {
    Level_Completed();
}
void GamePlay_UI_Handler_B::Lev_Fail_Wait() {
    Level_Failed();
}

void GamePlay_UI_Handler_B::Level_Completed() {
    setTimeScale(0.001f);
    const int L = levelIndex();
    PrefStore& store = prefs();
    for (const Environment& e : kEnvironments) {
        if (!*e.flag) continue;
        if (L >= store.getInt(e.key)) store.setInt(e.key, store.getInt(e.key) + 1);
        sendProgressEvent(e.success, store.getInt(e.key));
    }
    store.setInt(SavedKeys::Pressed, 1);
    // Missions have no banner to lead to the success panel; without one the player would face a
    // frozen level with only the pause button left.
    if (levels::isMission(L)) setActive(successPanel, true);
}

void GamePlay_UI_Handler_B::Level_Failed() {
    setTimeScale(0.0001f);
    setActive(failedPanel, true);
    for (const Environment& e : kEnvironments)
        if (*e.flag) sendProgressEvent(e.fail, prefs().getInt(e.key));
}

void GamePlay_UI_Handler_B::Lev_Fail_Text() {
    Gun* gun = Gun::instance.get();
    if (!gun) return;
    for (int k = 0; k < 3; ++k)
        if (const auto* cross = entry(gun->crossHairOwnUse, k))
            if (*cross) (*cross)->object().setActive(false);
}

void GamePlay_UI_Handler_B::reloadActiveScene() {
    if (auto* loader = Engine::current().service<SceneLoader>()) loader->load(scene().name());
}

void GamePlay_UI_Handler_B::OnTapNext() {
    setTimeScale(1);
    DamageManager::KilledAnimal = 0;
    const ObjectiveHandler* tracker = ObjectiveHandler::instance.get();
    const int last = tracker ? static_cast<int>(tracker->AllObjectives.size()) - 1 : levels::kLastLevel;
    if (levelIndex() >= last) {
        if (auto* loader = Engine::current().service<SceneLoader>()) loader->load("MainMenu");
        return;
    }
    ++GlobalScripts::CurrLevelIndex;
    reloadActiveScene();
}

void GamePlay_UI_Handler_B::OnTapRestart_Success() {
    setTimeScale(1);
    DamageManager::KilledAnimal = 0;
    reloadActiveScene();
}

void GamePlay_UI_Handler_B::OnTapHome() {
    setTimeScale(1);
    DamageManager::KilledAnimal = 0;
    if (auto* loader = Engine::current().service<SceneLoader>()) loader->load("MainMenu_B");
}

void GamePlay_UI_Handler_B::OnTapRestart() {
    setTimeScale(1);
    auto shown = [](const Ref<SceneObject>& o) { return o && o->activeInHierarchy(); };
    if (shown(successPanel) || shown(failedPanel) || shown(pausedPanel)) {
        setActive(successPanel, false);
        setActive(failedPanel, false);
        setActive(pausedPanel, false);
        setActive(loadingPanel, true);
    }
    loading = true;
    DamageManager::KilledAnimal = 0;
}

Sequence GamePlay_UI_Handler_B::Loading_off() {
    co_await waitSeconds(0.5);
    if (loadingimage) loadingimage->fillAmount = 0;
    loading = false;
    AudioListener::setPaused(false);
    setActive(loadingPanel, false);
    reloadActiveScene();
}

// [SECTION] shot score

void GamePlay_UI_Handler_B::ShowShotScore(int labelChild, const std::string& score) {
    setActive(hitText, true);
    setActive(ScoreText, true);
    if (Text* t = textOf(hitText)) t->text = "";
    if (hitText) {
        // Only the zone just hit is named; a label left over from an earlier hit would name two.
        for (size_t k = 0; k < hitText->transform().childCount(); ++k)
            hitText->transform().child(k)->object().setActive(static_cast<int>(k) == labelChild);
    }
    if (Text* t = textOf(ScoreText)) t->text = score;
    hitText_Off();
}

void GamePlay_UI_Handler_B::showZoneText(const std::string& label, const std::string& score) {
    setActive(hitText, true);
    setActive(ScoreText, true);
    if (Text* t = textOf(hitText)) t->text = label;
    if (Text* t = textOf(ScoreText)) t->text = score;
    invoke("text_off", 2.5f);
}

void GamePlay_UI_Handler_B::hitText_Off() {
    invoke("text_off", 2.5f);
}

void GamePlay_UI_Handler_B::text_off() {
    setActive(hitText, false);
    setActive(ScoreText, false);
}

void GamePlay_UI_Handler_B::HeadShotScore() {
    ShowShotScore(1, "$100");
}
void GamePlay_UI_Handler_B::BodyShotScore() {
    ShowShotScore(0, "$50");
}
void GamePlay_UI_Handler_B::BrainShotScore() {
    showZoneText("BRAIN SHOT", "$200");
}
void GamePlay_UI_Handler_B::HeartShotScore() {
    showZoneText("HEART SHOT", "$100");
}
void GamePlay_UI_Handler_B::LungsShotScore() {
    showZoneText("LUNGS SHOT", "$150");
}

// [SECTION] pause and play

void GamePlay_UI_Handler_B::OnObjectiveOk() {
    GlobalScripts::GameStarted = true;
    GlobalScripts::timeOver = false;
    setActive(ObjectivePanel, false);
    if (prefs().getInt(SavedKeys::Tutorial) == 0 && TutorialHandler::instsnce)
        TutorialHandler::instsnce->startSequence("Tutorialss");
}

void GamePlay_UI_Handler_B::OnTapPause() {
    GlobalScripts::GameStarted = false;
    setTimeScale(0.001f);
    setActive(pausedPanel, true);
}

void GamePlay_UI_Handler_B::OnTapResume() {
    GlobalScripts::GameStarted = true;
    setTimeScale(1);
    setActive(pausedPanel, false);
}

Sequence GamePlay_UI_Handler_B::SliderOff() {
    // Real time, so the scope closes 3 s after the kill whatever the slow motion.
    co_await waitRealtime(3);
    Gun* gun = Gun::instance.get();
    if (!gun) co_return;
    for (int k = 0; k < 3; ++k) {
        const auto* cross = entry(gun->crossHairOwnUse, k);
        if (!cross || !*cross || !(*cross)->enabled()) continue;
        if (gun->mainSlider) {
            gun->mainSlider->setValue(0);
            gun->mainSlider->object().setActive(false);
        }
        (*cross)->object().setActive(false);
    }
}

}  // namespace ws
