#include "level/ObjectiveHandler.h"

#include "hud/GamePlay_UI_Handler_B.h"
#include "level/TimerF.h"
#include "platform/core/engine.h"
#include "platform/core/registry.h"
#include "platform/core/scene.h"
#include "platform/core/scene_object.h"
#include "platform/render/mesh_renderer.h"
#include "platform/store/pref_store.h"
#include "state/GlobalScripts.h"
#include "state/SavedKeys.h"

namespace ws {

Ref<ObjectiveHandler> ObjectiveHandler::instance;

void AssociatedObject::reflect(TypeBuilder<AssociatedObject>& t) {
    using A = AssociatedObject;
    t.field("DisableOnNext", &A::DisableOnNext)
        .field("Template", &A::Template)
        .field("AObject", &A::AObject)
        .field("Instanced", &A::Instanced);
}

void Objective::reflect(TypeBuilder<Objective>& t) {
    using O = Objective;
    t.field("type", &O::type)
        .field("SwitchPlayer", &O::SwitchPlayer)
        .field("PositionRef", &O::PositionRef)
        .field("Use", &O::Use)
        .field("AsociatedObjectsToEnable", &O::AsociatedObjectsToEnable)
        .field("AsociatedObjectsToDisable", &O::AsociatedObjectsToDisable)
        .field("AsociatedObjects", &O::AsociatedObjects);
}

void Level::reflect(TypeBuilder<Level>& t) {
    t.field("SwitchPlayer", &Level::SwitchPlayer)
        .field("PositionRef", &Level::PositionRef)
        .field("Name", &Level::Name)
        .field("All", &Level::All);
}

void ObjectiveHandler::reflect(TypeBuilder<ObjectiveHandler>& t) {
    using H = ObjectiveHandler;
    t.staticField("instance", &H::instance)
        .field("AllObjectives", &H::AllObjectives)
        .field("AllObjectivesTemp", &H::AllObjectivesTemp)
        .field("currentLevel", &H::currentLevel)
        .field("Progress", &H::Progress)
        .field("Started", &H::Started)
        .field("Enemies", &H::Enemies)
        .field("TotalEnemies", &H::TotalEnemies)
        .field("KilledEnem", &H::KilledEnem)
        .field("killedEnemies", &H::killedEnemies)
        .field("lastcheckpointtext", &H::lastcheckpointtext)
        .field("toFade", &H::toFade)
        .field("fading", &H::fading)
        .field("fadeIn", &H::fadeIn)
        .field("fadeOut", &H::fadeOut)
        .field("players", &H::players)
        .field("players1", &H::players1)
        .field("Player", &H::Player)
        .field("finished", &H::finished_)
        .op("PreObjective", &H::PreObjective)
        .op("InitObjeiveMech", &H::InitObjeiveMech)
        .op("Progressed", &H::Progressed)
        .op("EnemyKilled", &H::EnemyKilled)
        .op("Pauseenemies", &H::Pauseenemies)
        .op("Resumeenemies", &H::Resumeenemies)
        .op("settextontext", &H::settextontext)
        .op("checklastobjective", &H::checklastobjective)
        .op("on_highlightedtext", &H::on_highlightedtext)
        .op("off_highlightedtext", &H::off_highlightedtext)
        .op("SwitchPlayerPosition", &H::SwitchPlayerPosition)
        .op("CalculateLevelTime", &H::CalculateLevelTime);
}

namespace {

void setActive(const Ref<SceneObject>& o, bool on) {
    if (o) o->setActive(on);
}

// The hunter variant's body: shown, its own mesh hidden (the view is first-person) and its third
// part, the menu pose, switched off.
void useVariant(const Ref<SceneObject>& variant) {
    if (!variant) return;
    variant->setActive(true);
    const auto& parts = variant->transform().children();
    if (!parts.empty())
        if (auto* mesh = parts[0]->object().getComponent<MeshRenderer>()) mesh->setEnabled(false);
    if (parts.size() > 2) parts[2]->object().setActive(false);
}

}  // namespace

// ---------------------------------------------------------------------------------------------
// Lifecycle

void ObjectiveHandler::onCreate() {
    const int selection = prefs().getInt(SavedKeys::Selection);
    if (selection == 0) useVariant(players);
    if (selection == 1) useVariant(players1);
    instance = this;
    AllObjectivesTemp = AllObjectives;
    currentLevel = GlobalScripts::CurrLevelIndex;
}

void ObjectiveHandler::onBegin() {
    Started = false;
}

void ObjectiveHandler::onFrame() {
    if (!Started || !fading || !toFade) return;
    const float dt = gameClock().deltaTime;
    float a = toFade->colour.a;
    if (fadeIn) {
        if (a < 1) setFadeAlpha(a += dt);
        if (a >= 1) {
            fadeIn = false;
            fadeOut = true;
            OutOfViewProcess();
        }
    } else if (fadeOut) {
        if (a > 0) setFadeAlpha(a -= dt);
        if (a <= 0) {
            fading = fadeIn = fadeOut = false;
            toFade->object().setActive(false);
        }
    }
}

// ---------------------------------------------------------------------------------------------
// The objective run

Level* ObjectiveHandler::level() {
    if (currentLevel < 0 || currentLevel >= static_cast<int>(AllObjectives.size())) return nullptr;
    return &AllObjectives[static_cast<size_t>(currentLevel)];
}

Objective* ObjectiveHandler::current() {
    Level* l = level();
    if (!l || Progress < 0 || Progress >= static_cast<int>(l->All.size())) return nullptr;
    return &l->All[static_cast<size_t>(Progress)];
}

void ObjectiveHandler::PreObjective() {
    Progress = 0;
    Objective* first = current();
    if (first && first->Use) applySwitches(*first);
}

void ObjectiveHandler::InitObjeiveMech() {
    Progress = 0;
    Started = true;
    finished_ = false;
    currentLevel = GlobalScripts::CurrLevelIndex;
    Objective* first = current();
    if (!first) return;
    if (first->type == ObjectiveTypes::Kill) Enemies = static_cast<int>(first->AsociatedObjects.size());
    CalculateLevelTime();
    bringIn(*first);
    if (first->SwitchPlayer) SwitchPlayerPosition(first->PositionRef);
    if (first->Use) applySwitches(*first);
    TotalEnemies = Enemies;
    showCounter();
}

void ObjectiveHandler::bringIn(Objective& o) {
    for (AssociatedObject& a : o.AsociatedObjects) {
        if (!a.Template) {
            setActive(a.AObject, true);
        } else if (a.AObject) {
            Transform& at = a.AObject->transform();
            a.Instanced = Ref<SceneObject>(&instantiate(*a.Template, at.position(), at.rotation()));
        }
    }
}

void ObjectiveHandler::applySwitches(const Objective& o) {
    for (const Ref<SceneObject>& e : o.AsociatedObjectsToEnable) setActive(e, true);
    for (const Ref<SceneObject>& d : o.AsociatedObjectsToDisable) setActive(d, false);
}

void ObjectiveHandler::takeAway(Objective& o) {
    for (AssociatedObject& a : o.AsociatedObjects) {
        if (!a.DisableOnNext) continue;
        if (!a.Template)
            setActive(a.AObject, false);
        else if (a.Instanced)
            scene().destroy(*a.Instanced);
    }
}

void ObjectiveHandler::CalculateLevelTime() {
    TimerF* timer = TimerF::timemanager.get();
    if (!timer) return;
    const float each = currentLevel <= 5 ? 80.0f : currentLevel <= 10 ? 60.0f : 40.0f;
    timer->time = static_cast<float>(Enemies) * each;
}

void ObjectiveHandler::SwitchPlayerPosition(const Ref<SceneObject>& target) {
    if (Player && target) Player->transform().setPosition(target->transform().position());
}

void ObjectiveHandler::Progressed() {
    Level* l = level();
    if (!l) return;
    ++Progress;
    scenario();
    if (Progress < static_cast<int>(l->All.size())) {
        if (toFade) {
            toFade->object().setActive(true);
            fading = fadeIn = true;
            fadeOut = false;
        }
        return;
    }
    // The last objective is done: what it brought in goes, and the level is won.
    if (!l->All.empty()) takeAway(l->All.back());
    if (!finished_) {
        finished_ = true;
        if (GamePlay_UI_Handler_B* hud = GamePlay_UI_Handler_B::instance.get()) hud->Campaign_Completed();
    }
}

void ObjectiveHandler::OutOfViewProcess() {
    Level* l = level();
    if (!l) return;
    if (Progress >= 1 && Progress - 1 < static_cast<int>(l->All.size()))
        takeAway(l->All[static_cast<size_t>(Progress - 1)]);
    Objective* o = current();
    if (!o) return;
    bringIn(*o);
    if (o->type == ObjectiveTypes::Kill) {
        Enemies = static_cast<int>(o->AsociatedObjects.size());
        // The counter counts every kill of the run, so its total grows with each kill objective:
        // "2/2" after the first two dogs reads "2/4" once two more come, not "4/2" later on.
        TotalEnemies += Enemies;
        showCounter();
    }
    if (o->SwitchPlayer) SwitchPlayerPosition(o->PositionRef);
    if (o->Use) applySwitches(*o);
}

void ObjectiveHandler::scenario() {
    auto deactivateEntry = [this](int levelIndex, size_t entry) {
        if (levelIndex >= static_cast<int>(AllObjectives.size())) return;
        Level& l = AllObjectives[static_cast<size_t>(levelIndex)];
        if (l.All.empty() || entry >= l.All[0].AsociatedObjects.size()) return;
        setActive(l.All[0].AsociatedObjects[entry].AObject, false);
    };
    switch (currentLevel * 100 + Progress) {
        case 103:
            checklastobjective(" Now Shoot Barral to Destroy Tank ");
            break;
        case 104:
            checklastobjective(" Go to the Final Check Point. ");
            break;
        case 203:
            checklastobjective("Congratulations All prisoners are free Now");
            break;
        case 1102:
            deactivateEntry(11, 1);
            invoke("Progressed", 3.0f);
            break;
        case 1202:
            deactivateEntry(12, 1);
            invoke("Progressed", 3.0f);
            break;
        case 1302:
            deactivateEntry(13, 2);
            break;
        case 1402:
            deactivateEntry(14, 1);
            break;
        default:
            break;
    }
}

// ---------------------------------------------------------------------------------------------
// Kills

void ObjectiveHandler::EnemyKilled() {
    const Objective* o = current();
    const bool kill = o && o->type == ObjectiveTypes::Kill;
    if (!kill && Enemies == 0) return;
    --Enemies;
    ++KilledEnem;
    showCounter();
}

void ObjectiveHandler::showCounter() {
    if (killedEnemies) killedEnemies->text = std::to_string(KilledEnem) + "/" + std::to_string(TotalEnemies);
}

void ObjectiveHandler::Pauseenemies() {
    Objective* o = current();
    if (!o || o->type != ObjectiveTypes::Kill) return;
    for (const AssociatedObject& a : o->AsociatedObjects)
        if (a.DisableOnNext) setActive(a.AObject, false);
}

void ObjectiveHandler::Resumeenemies() {
    Objective* o = current();
    if (!o || o->type != ObjectiveTypes::Kill) return;
    for (const AssociatedObject& a : o->AsociatedObjects)
        if (a.DisableOnNext) setActive(a.AObject, true);
}

// ---------------------------------------------------------------------------------------------
// Banner and fade

void ObjectiveHandler::checklastobjective(std::string text) {
    if (lastcheckpointtext) lastcheckpointtext->text = std::move(text);
    invoke("on_highlightedtext", 3.0f);
    invoke("off_highlightedtext", 8.0f);
}

void ObjectiveHandler::settextontext(std::string text) {
    if (lastcheckpointtext) lastcheckpointtext->text = std::move(text);
    invoke("on_highlightedtext", 0.1f);
    invoke("off_highlightedtext", 3.0f);
}

void ObjectiveHandler::on_highlightedtext() {
    showFrame(true);
}

void ObjectiveHandler::off_highlightedtext() {
    showFrame(false);
}

void ObjectiveHandler::showFrame(bool on) {
    if (!lastcheckpointtext) return;
    if (Transform* frame = lastcheckpointtext->transform().parent()) frame->object().setActive(on);
}

void ObjectiveHandler::setFadeAlpha(float a) {
    toFade->colour.a = a < 0 ? 0 : a > 1 ? 1 : a;
}

}  // namespace ws
