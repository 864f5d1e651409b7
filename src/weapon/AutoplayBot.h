// The autoplay bot: plays a hunt level the way a player would, through the player's own controls.
// On a campaign level it also walks (the move stick's axis) along the navmesh to the zone its
// objective asks for, or toward kill targets it cannot see, and presses a rescue's button.
// It drags the look finger, taps the scope and zoom buttons, holds the breath and holds fire on
// the virtual buttons of platform/input, and taps the objective panel's OK. It knows of an animal
// only what the view shows: inside the camera's field of view, within sight distance and with a
// clear line to one of its hit zones (ray casts; a tree, a wall or the ground hides it). With no
// animal in sight it lowers the scope and turns to search. A predator running at the hunter comes
// first: heard within earshot, it turns to it at once, and shoots it wherever the aim finds it. It
// leads a moving animal, and lets one that bolts run until it stops. It fires only when the aiming ray runs
// into the animal's zone first, so the rifle's fire rate, bolt and reload pace it as they pace a
// player.
#pragma once

#include <string>
#include <vector>

#include "platform/core/component.h"
#include "platform/core/json_fwd.h"
#include "platform/core/math.h"
#include "platform/core/object.h"
#include "platform/core/reflect.h"

namespace ws {

class Engine;
class Camera;
class GunHanddle;
class DamageManager;
class AS_BulletHiter;
class camRAy;
class GamePlay_UI_Handler_B;

class AutoplayBot : public Component {
  public:
    float sightDistance = 400;  // metres: farther animals are lost in the haze
    float searchTurn = 40;      // degrees a second of yaw while no animal is in sight
    float aimGain = 0.25f;      // share of the aiming error the finger corrects each frame
    float readSeconds = 1;      // real seconds the objective panel stays up before OK is tapped
    // The zone aimed at first, by tag ("Head", "Brain", "Heart"...). Empty: the level decides (the
    // brain for level 13, the heart for 14, the head otherwise); any zone of the animal does once
    // the aim has held long enough, except where the level asks for the organ.
    std::string preferredZone;
    float chargerEarshot = 45;  // metres: a predator running at the hunter is heard this far
    float fleeingSpeed = 2.5f;  // metres a second: an animal moving faster is let go until it stops

    // When the level is over (its result sent), the bot asks the game to quit.
    bool quitWhenOver = false;

    // Read by tests and the driver.
    Ref<SceneObject> target;  // the animal being hunted, while it is in sight
    int shotsFired = 0;       // cartridges the bot has fired
    // "won", "failed" (the hunter died, or the kill lacked the organ the level asks for), "out of
    // time", or "unfinished" while the level goes on.
    std::string result = "unfinished";

    static void reflect(TypeBuilder<AutoplayBot>& t);
    void onBegin() override;
    void onFrame() override;
    void onDeactivate() override;

    // One line's worth: the result, the game seconds since the objective was dismissed, shots
    // fired, the shots scored by zone tag, kills, the predators that turned on the hunter
    // (charges), the hunter's health and the coins earned since the bot began.
    Json report() const;

  private:
    struct Sighting {
        SceneObject* animal = nullptr;
        AS_BulletHiter* zone = nullptr;  // the zone aimed at
        vec3 point{0.0f};                // its centre, world space
        float distance = 0;
        bool charging = false;  // a predator running at the hunter
    };
    bool dismissObjective();
    void watchResult();
    bool findParts();
    Sighting look() const;
    SceneObject* charger(float earshot);
    bool organShot(const vec3& from, const vec3& dir, float distance, const SceneObject& animal) const;
    bool inView(const vec3& point) const;
    // The first thing a bullet from the eye toward `point` would strike is a hit zone of `animal`
    // that also reaches `zone` (when given) before anything else.
    bool clearShot(const vec3& from, const vec3& dir, float distance, const SceneObject& animal,
                   const AS_BulletHiter* zone) const;
    void turn(float yawDegrees, float pitchDegrees);
    void tap(const char* button);
    void hold(const char* button, bool on);
    void releaseAll();
    void setZoomFor(float distance);
    void walk(bool on);
    bool playObjective(const vec3& forward);
    std::string zoneWanted() const;
    bool organOnly() const;

    Ref<GunHanddle> holder_;
    Ref<Camera> camera_;
    Ref<camRAy> aimRay_;
    bool fireHeld_ = false, breathHeld_ = false;
    const char* tapped_ = nullptr;  // a button pressed last frame, released this one
    int tapCooldown_ = 0;           // frames before the next tap
    bool fingerDown_ = false;
    int spot_ = 0;  // which resting place of the look finger is in use
    vec2 finger_{0.0f};
    double objectiveSince_ = -1;  // real time the objective panel was first seen
    double aimSince_ = 0;         // game time the current target was first aimed at
    int shotsAtAim_ = 0;          // shotsFired then
    SceneObject* lastTarget_ = nullptr;
    vec3 lastPoint_{0.0f};
    vec3 velocity_{0.0f};                     // the target's estimated velocity, metres a second
    Ref<SceneObject> lastBullet_;             // the rifle's bullet last counted
    std::vector<Ref<SceneObject>> chargers_;  // every aggressive model met, for the report
    int startCoins_ = 0;
    double playSince_ = -1;    // game time the objective was dismissed
    double playUntil_ = -1;    // game time the result came
    size_t eventsBefore_ = 0;  // analytics events sent before this level
    // The campaign: the way to the objective's zone, and when it was found.
    bool walking_ = false;
    std::vector<vec3> path_;
    vec3 pathGoal_{0.0f};
    double pathAt_ = 0;
};

// Adds a scene-switch hook that puts the bot on the object tagged "Player" of every scene with a
// rifle holder (the gameplay scenes). The host calls it for --autoplay; quitWhenOver ends the run
// with the level.
void installAutoplay(Engine& e, bool quitWhenOver = false);

// The report of the bot in the current scene, or an unfinished one when there is none.
Json autoplayReport();

}  // namespace ws
