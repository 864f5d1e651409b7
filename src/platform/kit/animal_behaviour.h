// An animal that lives on its own over the navmesh: it grazes, walks about its home ground, looks
// up when a hunter comes near, bolts from him and from gunfire close by, and calms down again; a
// predator prowls toward the hunter instead of running. It steers the NavAgent on its object, plays
// the clips of the Animation on the object or below it with cross-fades, and keeps the model's feet
// on the terrain between the navmesh's height samples.
//
//   {"type": "AnimalBehaviour", "walkSpeed": 1.3, "runSpeed": 8, "fleeDistance": 25}
//
// It knows nothing of who hunts it: the hunter is the active object with `threatTag`, and shots
// reach it as alarms raised at a point (raiseAlarm), which the bullet kit raises at the muzzle and
// at every strike.
#pragma once

#include <string>

#include "platform/core/component.h"
#include "platform/core/math.h"
#include "platform/core/object.h"
#include "platform/core/reflect.h"

namespace ws {

class Animation;
class Camera;
class NavAgent;
class TerrainCollider;

enum class AnimalState { Graze, Walk, Alert, Flee, Prowl };

template <>
struct EnumNames<AnimalState> {
    static constexpr const char* const list[] = {"Graze", "Walk", "Alert", "Flee", "Prowl"};
    static constexpr const char* const* names = list;
    static constexpr int count = 5;
};

class AnimalBehaviour : public Component {
  public:
    static void reflect(TypeBuilder<AnimalBehaviour>& t);

    // [SECTION] health
    float startingHealth = 100;
    float currentHealth = 100;  // set to startingHealth at begin
    // Sent to the own object (every component that has it) whenever the health changes.
    std::string healthMessage = "ChangeHealthBar";

    // [SECTION] temper
    bool predator = false;             // prowls toward the hunter instead of fleeing
    std::string threatTag = "Player";  // who it watches

    // [SECTION] speeds, metres per second
    float walkSpeed = 1.3f;
    float runSpeed = 8.0f;
    float prowlSpeed = 2.0f;

    // [SECTION] ranges, metres
    float wanderRadius = 30;   // walks go to points this far from home at most
    float homeRadius = 55;     // a flight ends this far from home at most, so it stays in the area
    float alertDistance = 45;  // a hunter nearer makes it look up
    float fleeDistance = 24;   // a hunter nearer makes it bolt
    float prowlDistance = 70;  // a predator drifts toward a hunter nearer than this
    float fleeLength = 45;     // how far one flight runs

    // [SECTION] times, seconds of game time
    float grazeMinSeconds = 4;
    float grazeMaxSeconds = 11;
    float alertSeconds = 3;   // how long it stares before grazing again
    float stareSeconds = 12;  // how long it stares at a hunter who stays near before it bolts
    float calmSeconds = 5;    // how long it stands after a flight before it grazes
    float prowlSeconds = 25;  // how long an alarm keeps a predator prowling, however far the hunter

    // [SECTION] clips: states of the Animation
    std::string idleClip = "idle";
    std::string walkClip = "walk";
    std::string runClip = "run";
    std::string grazeClip = "graze";
    float fadeSeconds = 0.3f;
    // Farther than this from the main camera, as its view shows it (the distance scaled by the
    // zoom), the animal takes its turn every fourth frame: a far-off animal is a few pixels tall.
    // Farther than this and out of the camera's view, it takes its turn every eighth frame.
    float fullRateDistance = 80;

    // [SECTION] read by tests and the driver
    AnimalState state = AnimalState::Graze;
    vec3 home{0.0f};  // where it began
    // It lives on every n-th frame only: its thinking, its walk and its clips all take their turn
    // on the same frame, with the game time of the frames between, so that its hit zones move once
    // for all of it. 1 near, 4 far off in view, 8 far off and out of view.
    int every = 1;

    // Lowers the health (never below 0), tells the own object and makes the animal react as to an
    // alarm from the hunter. Receives the bullet kit's damage message.
    void ApplyDamage(float damage);
    // Something loud at `point`: every animal within `range` metres of it bolts away from it (a
    // predator prowls toward the hunter instead). Cost grows with the animals alive, once a shot.
    static void raiseAlarm(const vec3& point, float range);
    // This animal hears an alarm at `point`.
    void alarm(const vec3& point);

    void onBegin() override;
    void onActivate() override;
    void onDeactivate() override;
    void onFrame() override;

  private:
    void enter(AnimalState s);
    void walkTo(const vec3& p, float speed);
    bool wanderPoint(vec3& out) const;
    bool fleePoint(const vec3& from, vec3& out) const;
    void faceToward(const vec3& p, float dt);
    void keepFeetDown();
    struct View;
    const View* view();
    void pickRate();
    SceneObject* threat();
    void healthChanged();

    Ref<NavAgent> agent_;
    Ref<Animation> anim_;
    Ref<SceneObject> threat_;
    Ref<TerrainCollider> terrain_;
    Ref<Camera> camera_;          // the main camera, looked for again at most once a second
    double cameraLookup_ = -1;    // game time of that search
    Transform* model_ = nullptr;  // the object carrying the clips; its height follows the terrain
    mat4 terrainInverse_{1.0f};   // the terrain's world-to-local matrix, at terrainVersion_
    uint64_t terrainVersion_ = ~0ull;
    float timer_ = 0;           // seconds left in the current state, where it has an end
    float prowlFor_ = 0;        // seconds an alarm still keeps a predator prowling
    float stared_ = 0;          // seconds this look-up has stared at a hunter near it
    vec3 danger_{0.0f};         // what it last ran from
    double threatLookup_ = -1;  // game time of the last search for the hunter
    int phase_ = 0;             // which frames of `every` are its turns
    float owed_ = 0;            // game time since its last turn
    std::string playing_;
};

}  // namespace ws
