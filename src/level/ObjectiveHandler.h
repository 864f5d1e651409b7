// The objective tracker of the campaign: runs a level as an ordered list of objectives (secure a
// place, kill targets, rescue). Each objective brings its objects in (authored ones switched on, or
// copies of templates at anchors), switches others on and off and may move the hunter. Moving on
// is covered by a fade of a full-screen image, and the scene is rearranged while it is dark. It
// also keeps the kill counter "n/m", a timed banner for story messages, and sets the level time
// from the number of targets. Trigger zones and buttons of the scene call its operations;
// characters tagged "Enemy" report their deaths to EnemyKilled.
#pragma once

#include <memory>
#include <string>
#include <vector>

#include "platform/core/component.h"
#include "platform/core/reflect.h"
#include "platform/scene/template.h"
#include "platform/ui/image.h"
#include "platform/ui/text.h"

namespace ws {

enum class ObjectiveTypes { Secure = 0, Kill = 1, Rescue = 2 };

template <>
struct EnumNames<ObjectiveTypes> {
    static constexpr const char* const names[] = {"Secure", "Kill", "Rescue"};
    static constexpr int count = 3;
};

using TemplateRef = std::shared_ptr<Template>;

struct AssociatedObject {
    static void reflect(TypeBuilder<AssociatedObject>& t);

    bool DisableOnNext = false;  // taken away once the tracker moves past its objective
    TemplateRef Template;        // when set, a copy is made at AObject's place
    Ref<SceneObject> AObject;    // the object itself, or the anchor of the copy
    Ref<SceneObject> Instanced;  // the copy made from Template
};

struct Objective {
    static void reflect(TypeBuilder<Objective>& t);

    ObjectiveTypes type = ObjectiveTypes::Secure;
    bool SwitchPlayer = false;     // move the hunter when the objective starts
    Ref<SceneObject> PositionRef;  // where to
    bool Use = false;              // apply the two switch lists when the objective starts
    std::vector<Ref<SceneObject>> AsociatedObjectsToEnable;
    std::vector<Ref<SceneObject>> AsociatedObjectsToDisable;
    std::vector<AssociatedObject> AsociatedObjects;  // for a kill objective: its targets
};

struct Level {
    static void reflect(TypeBuilder<Level>& t);

    bool SwitchPlayer = false;
    Ref<SceneObject> PositionRef;
    std::string Name;            // the level's story, typed by the objective panel
    std::vector<Objective> All;  // in play order
};

class ObjectiveHandler : public Component {
  public:
    static void reflect(TypeBuilder<ObjectiveHandler>& t);

    static Ref<ObjectiveHandler> instance;

    std::vector<Level> AllObjectives;      // by level index
    std::vector<Level> AllObjectivesTemp;  // the list as it was at creation
    int currentLevel = 0;
    int Progress = 0;  // index of the current objective
    bool Started = false;
    int Enemies = 0;  // targets left in the current kill objective
    int TotalEnemies = 0;
    int KilledEnem = 0;
    Ref<Text> killedEnemies;       // "KilledEnem/TotalEnemies"
    Ref<Text> lastcheckpointtext;  // the banner; its parent is the frame shown and hidden
    Ref<Image> toFade;             // the full-screen fade
    bool fading = false, fadeIn = false, fadeOut = false;
    Ref<SceneObject> players, players1;  // the two hunter variants, by "Selection"
    Ref<SceneObject> Player;             // the hunter SwitchPlayerPosition moves

    void onCreate() override;
    void onBegin() override;
    void onFrame() override;

    void PreObjective();
    void InitObjeiveMech();
    void Progressed();
    void EnemyKilled();
    void Pauseenemies();
    void Resumeenemies();
    void settextontext(std::string text);
    void checklastobjective(std::string text);
    void on_highlightedtext();
    void off_highlightedtext();
    void SwitchPlayerPosition(const Ref<SceneObject>& target);
    void CalculateLevelTime();

    // The level in use and its current objective; null outside the authored lists.
    Level* level();
    Objective* current();
    // The run's last objective is done: every objective of the level has been passed.
    bool finished() const { return finished_; }

  private:
    void bringIn(Objective& o);
    void applySwitches(const Objective& o);
    void takeAway(Objective& o);  // the DisableOnNext objects of a finished objective
    void showCounter();
    void OutOfViewProcess();
    void scenario();
    void showFrame(bool on);
    void setFadeAlpha(float a);
    bool finished_ = false;
};

}  // namespace ws
