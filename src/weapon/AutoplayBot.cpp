#include "weapon/AutoplayBot.h"

#include <algorithm>
#include <cmath>

#include "animals/DamageCharacter.h"
#include "animals/DamageManager.h"
#include "animals/PrisonDogcontroller.h"
#include "hud/GamePlay_UI_Handler_B.h"
#include "level/ObjectiveHandler.h"
#include "level/ObjectiveTrigger.h"
#include "level/level_table.h"
#include "platform/core/engine.h"
#include "platform/core/registry.h"
#include "platform/core/scene.h"
#include "platform/input/input.h"
#include "platform/kit/animal_behaviour.h"
#include "platform/kit/as_bullet_hiter.h"
#include "platform/kit/fps_controller.h"
#include "platform/nav/nav_world.h"
#include "platform/physics/colliders.h"
#include "platform/physics/physics_world.h"
#include "platform/render/camera.h"
#include "platform/services/analytics.h"
#include "platform/services/app_services.h"
#include "platform/store/pref_store.h"
#include "platform/ui/button.h"
#include "platform/ui/image.h"
#include "state/GlobalScripts.h"
#include "state/SavedKeys.h"
#include "weapon/Gun.h"
#include "weapon/GunHanddle.h"
#include "weapon/bulletRayHit.h"
#include "weapon/camRAy.h"

namespace ws {

namespace {

constexpr int kFinger = 7;  // the look finger; the player's own fingers start at 0
// Rays from the eye start this far out: a long ray misses colliders right at its origin.
constexpr float kStandOff = 0.1f;
// Where the look finger rests, as shares of the window; the first that is not on a widget serves.
constexpr vec2 kSpots[] = {{0.5f, 0.45f}, {0.62f, 0.35f}, {0.38f, 0.35f}, {0.5f, 0.2f}, {0.75f, 0.6f}};
constexpr int kSpotCount = int(std::size(kSpots));

float yawOf(const vec3& d) {
    return glm::degrees(std::atan2(d.x, d.z));
}
float pitchOf(const vec3& d) {
    return glm::degrees(std::asin(std::clamp(d.y / glm::length(d), -1.0f, 1.0f)));
}

bool belongsTo(const SceneObject& o, const SceneObject& animal) {
    return &o == &animal || o.transform().isChildOf(animal.transform());
}

vec3 zoneCentre(AS_BulletHiter& zone) {
    const Collider* c = zone.object().getComponent<Collider>();
    return zone.transform().transformPoint(c ? c->centre : vec3(0.0f));
}

// Half the smallest extent of a zone's collider, metres.
float zoneSize(AS_BulletHiter& zone) {
    if (auto* s = zone.object().getComponent<SphereCollider>()) return s->radius;
    if (auto* b = zone.object().getComponent<BoxCollider>())
        return 0.5f * std::min({b->size.x, b->size.y, b->size.z});
    return 0.1f;
}

bool active(const Ref<SceneObject>& o) {
    return o && o->activeInHierarchy();
}

}  // namespace

void AutoplayBot::reflect(TypeBuilder<AutoplayBot>& t) {
    t.field("sightDistance", &AutoplayBot::sightDistance)
        .field("searchTurn", &AutoplayBot::searchTurn)
        .field("aimGain", &AutoplayBot::aimGain)
        .field("readSeconds", &AutoplayBot::readSeconds)
        .field("preferredZone", &AutoplayBot::preferredZone)
        .field("chargerEarshot", &AutoplayBot::chargerEarshot)
        .field("fleeingSpeed", &AutoplayBot::fleeingSpeed)
        .field("quitWhenOver", &AutoplayBot::quitWhenOver)
        .field("target", &AutoplayBot::target)
        .field("shotsFired", &AutoplayBot::shotsFired)
        .field("result", &AutoplayBot::result);
}

void AutoplayBot::onBegin() {
    findParts();
    startCoins_ = prefs().getInt(SavedKeys::Coins);
    if (Analytics* a = Engine::current().service<Analytics>()) eventsBefore_ = a->events().size();
}

// The level is over once its result has gone out: a success or a failure event.
void AutoplayBot::watchResult() {
    if (result != "unfinished") return;
    Analytics* a = Engine::current().service<Analytics>();
    if (!a) return;
    const auto& log = a->events();
    for (size_t i = eventsBefore_; i < log.size(); ++i) {
        const std::string& name = log[i].name;
        if (name.find("_Levels_Success") != std::string::npos) {
            result = "won";
        } else if (name.find("_Levels_Fail") != std::string::npos) {
            // A campaign level's clock fails it only while objectives are left.
            const int needed = ObjectiveHandler::instance ? 1 : Gun::killsStillNeeded();
            result = GlobalScripts::timeOver && needed > 0 ? "out of time" : "failed";
        } else {
            continue;
        }
        playUntil_ = gameClock().time;
        if (quitWhenOver) app().quit();
        return;
    }
}

Json AutoplayBot::report() const {
    Json hits = Json::object();
    for (const auto& [tag, n] : bulletRayHit::scoredZones) hits[tag] = n;
    const double since = playSince_ < 0 ? gameClock().time : playSince_;
    const double until = playUntil_ < 0 ? gameClock().time : playUntil_;
    const DamageCharacter* hunter = object().getComponent<DamageCharacter>();
    const double health = hunter ? std::round(double(hunter->currentHealth) * 10) / 10 : 0.0;
    return {{"result", result},
            {"gameSeconds", std::round((until - since) * 100) / 100},
            {"shots", shotsFired},
            {"hits", hits},
            {"kills", ObjectiveHandler::instance ? ObjectiveHandler::instance->KilledEnem
                                                 : DamageManager::KilledAnimal},
            {"charges", int(chargers_.size())},
            {"health", health},
            {"coins", prefs().getInt(SavedKeys::Coins) - startCoins_}};
}

void AutoplayBot::onDeactivate() {
    releaseAll();
}

bool AutoplayBot::findParts() {
    if (!holder_) holder_ = object().getComponentInChildren<GunHanddle>();
    if (holder_ && !camera_) camera_ = holder_->FPScamera;
    if (camera_ && !aimRay_) aimRay_ = camera_->object().getComponent<camRAy>();
    return holder_ && camera_ && holder_->CurrentGun;
}

// [SECTION] controls

void AutoplayBot::hold(const char* button, bool on) {
    bool& held = std::string_view(button) == "Fire" ? fireHeld_ : breathHeld_;
    if (held == on) return;
    held = on;
    if (on)
        gameInput().pressVirtualButton(button);
    else
        gameInput().releaseVirtualButton(button);
}

// A tap is held across one frame so that the controls see it whichever runs first; the next one
// waits a few frames, as a thumb would.
void AutoplayBot::tap(const char* button) {
    if (tapped_ || tapCooldown_ > 0) return;
    gameInput().pressVirtualButton(button);
    tapped_ = button;
    tapCooldown_ = 6;
}

void AutoplayBot::releaseAll() {
    Input* in = Engine::current().service<Input>();
    if (!in) return;
    hold("Fire", false);
    hold("Breath", false);
    walk(false);
    if (tapped_) in->releaseVirtualButton(tapped_);
    tapped_ = nullptr;
    if (fingerDown_) in->pointer({kFinger, PointerPhase::Up, finger_});
    fingerDown_ = false;
}

// Drags the look finger by the pixels that turn the view by the given angles (degrees; yaw right
// and pitch up positive), at the view's current sensitivity. The finger goes back to its resting
// place when it nears the edge of the window, as a thumb lifts and lands again.
void AutoplayBot::turn(float yawDegrees, float pitchDegrees) {
    Input& in = gameInput();
    const vec2 screen(float(in.screenWidth()), float(in.screenHeight()));
    if (fingerDown_) {
        const Touch* t = in.touch(kFinger);
        if (t && t->onWidget) {  // landed on a widget: it turns nothing, try the next place
            in.pointer({kFinger, PointerPhase::Up, finger_});
            fingerDown_ = false;
            spot_ = (spot_ + 1) % kSpotCount;
            return;
        }
    }
    const vec2 share = finger_ / screen;
    if (!fingerDown_ || share.x < 0.1f || share.x > 0.9f || share.y < 0.1f || share.y > 0.9f) {
        if (fingerDown_) in.pointer({kFinger, PointerPhase::Up, finger_});
        finger_ = kSpots[spot_] * screen;
        in.pointer({kFinger, PointerPhase::Down, finger_});
        fingerDown_ = true;
        return;
    }
    const FPSController* view = holder_->CurrentGun->FPSmotor.get();
    const float perPixel = Input::kLookUnitsPerPixel * Input::kReferenceHeight / screen.y;
    const float degX = perPixel * (view ? view->sensitivityX * view->sensitivityXMult : 1.0f);
    const float degY = perPixel * (view ? view->sensitivityY * view->sensitivityYMult : 1.0f);
    if (degX <= 0 || degY <= 0) return;
    vec2 drag(yawDegrees / degX, -pitchDegrees / degY);  // window y runs down
    const float most = screen.y * 0.15f;
    if (glm::length(drag) > most) drag *= most / glm::length(drag);
    finger_ += drag;
    in.pointer({kFinger, PointerPhase::Move, finger_});
}

// Taps zoom until the scope shows the animal a good size: the weakest step whose field of view
// is at most twenty-five times the animal's apparent size.
void AutoplayBot::setZoomFor(float distance) {
    Gun& g = *holder_->CurrentGun;
    if (g.ZoomFOVLists.empty()) return;
    if (distance < 15) {
        if (g.Zooming) tap("ZoomOut");
        return;
    }
    const float wantFov = 25.0f * glm::degrees(std::atan(1.2f / distance));
    int want = int(g.ZoomFOVLists.size()) - 1;
    for (int i = 0; i < int(g.ZoomFOVLists.size()); ++i)
        if (g.ZoomFOVLists[size_t(i)] <= wantFov) {
            want = i;
            break;
        }
    if (!g.Zooming || g.IndexZoom < want)
        tap("ZoomIn");
    else if (g.IndexZoom > want)
        tap("ZoomOut");
}

// [SECTION] seeing

std::string AutoplayBot::zoneWanted() const {
    if (!preferredZone.empty()) return preferredZone;
    // The head and the organs triple the damage; of them the head is the biggest mark.
    const char* organ = organOnly() ? levels::requiredZone(GlobalScripts::CurrLevelIndex) : nullptr;
    return organ ? organ : "Head";
}

// Levels 13 and 14, and missions 28 and 29, are won only with a brain or a heart shot.
bool AutoplayBot::organOnly() const {
    // The campaign's levels 13 and 14 are won by their objectives, with any shot.
    return !ObjectiveHandler::instance && levels::requiredZone(GlobalScripts::CurrLevelIndex) != nullptr;
}

bool AutoplayBot::inView(const vec3& point) const {
    const Transform& eye = camera_->transform();
    const vec3 local = glm::inverse(eye.rotation()) * (point - eye.position());
    if (local.z <= 0.5f) return false;
    const float halfV = glm::radians(camera_->fieldOfView) * 0.5f;
    const float halfH = std::atan(std::tan(halfV) * camera_->aspect());
    return std::abs(std::atan2(local.x, local.z)) < halfH && std::abs(std::atan2(local.y, local.z)) < halfV;
}

bool AutoplayBot::clearShot(const vec3& from, const vec3& dir, float distance, const SceneObject& animal,
                            const AS_BulletHiter* zone) const {
    // Organs sit inside the body and head zones, so every crossing counts, nearest first.
    auto hits = Physics::raycastAll(from + dir * kStandOff, dir, distance + 2.0f);
    std::sort(hits.begin(), hits.end(),
              [](const RaycastHit& a, const RaycastHit& b) { return a.distance < b.distance; });
    for (const RaycastHit& h : hits) {
        if (!h.object || h.object->tag == "Player") continue;  // the bullet passes the hunter
        const bool ours = belongsTo(*h.object, animal) && h.object->getComponent<AS_BulletHiter>();
        if (!ours) return false;  // a tree, a wall, the ground or another animal takes the bullet
        if (!zone || h.object == &zone->object()) return true;
    }
    return false;
}

// On the levels that ask for one organ, the organ the bullet would reach first along this line
// decides. A bullet goes on through what it strikes: on the brain level a line that runs on into
// the heart spoils every later kill (the heart is remembered for the level), and the kill that
// ends the level must reach the brain before the lungs or the heart. On the heart level the kill
// that ends it must reach the heart first, unless a heart shot has been scored already.
bool AutoplayBot::organShot(const vec3& from, const vec3& dir, float distance,
                            const SceneObject& animal) const {
    const std::string organ = zoneWanted();
    const bool last = Gun::killsStillNeeded() <= 1;
    if (organ == "Heart" && (bulletRayHit::Heart_s || !last)) return true;
    auto hits = Physics::raycastAll(from + dir * kStandOff, dir, distance + 4.0f);
    std::sort(hits.begin(), hits.end(),
              [](const RaycastHit& a, const RaycastHit& b) { return a.distance < b.distance; });
    std::string first;
    for (const RaycastHit& h : hits) {
        if (!h.object || !belongsTo(*h.object, animal) || !h.object->getComponent<AS_BulletHiter>()) continue;
        const std::string& tag = h.object->tag;
        if (tag != "Brain" && tag != "Heart" && tag != "Lungs") continue;
        if (first.empty()) first = tag;
        if (tag == "Heart" && organ == "Brain" && !last) return false;
    }
    return last ? first == organ : true;
}

AutoplayBot::Sighting AutoplayBot::look() const {
    Sighting best;
    const vec3 eye = camera_->transform().position();
    const std::string wanted = zoneWanted();
    // The hunt's animals, and the campaign's targets: its guard dogs and the fuel barrel.
    std::vector<SceneObject*> alive;
    for (DamageManager* dm : scene().findComponents<DamageManager>())
        if (dm->hp > 0) alive.push_back(&dm->object());
    for (DamageCharacter* dc : scene().findComponents<DamageCharacter>())
        if (dc->currentHealth > 0 && dc->object().compareTag("Enemy")) alive.push_back(&dc->object());
    for (SceneObject* target : alive) {
        SceneObject& animal = *target;
        AS_BulletHiter* chosen = nullptr;
        vec3 point{0.0f};
        float rank = 1e9f;  // the wanted zone first, then the body, then any
        for (AS_BulletHiter* z : animal.getComponentsInChildren<AS_BulletHiter>()) {
            const vec3 p = zoneCentre(*z);
            const float d = glm::length(p - eye);
            if (d > sightDistance || d < 1.0f || !inView(p)) continue;
            const float r = z->object().tag == wanted ? 0.0f : z->object().tag == "Body" ? 1.0f : 2.0f;
            if (r >= rank || !clearShot(eye, (p - eye) / d, d, animal, z)) continue;
            rank = r;
            chosen = z;
            point = p;
        }
        if (!chosen) continue;
        const float d = glm::length(point - eye);
        // A predator running at the hunter comes before anything else in sight.
        const bool charging = animal.getComponent<PrisonDogcontroller>() != nullptr;
        if (!best.animal || charging > best.charging || (charging == best.charging && d < best.distance))
            best = {&animal, chosen, point, d, charging};
    }
    return best;
}

// The nearest predator running at the hunter, seen or not: its bark gives it away, as it would to a
// player. Nothing when none is within earshot, or none is near enough to give chase.
SceneObject* AutoplayBot::charger(float earshot) {
    SceneObject* nearest = nullptr;
    const vec3 here = transform().position();
    for (PrisonDogcontroller* p : scene().findComponents<PrisonDogcontroller>()) {
        // Each aggressive model is a predator that turned on the hunter: one charge.
        if (std::find(chargers_.begin(), chargers_.end(), Ref<SceneObject>(&p->object())) == chargers_.end())
            chargers_.emplace_back(&p->object());
        if (p->distance >= p->max_followdistance) continue;  // standing off: not coming
        const float d = glm::distance(p->transform().position(), here);
        if (d < earshot && (!nearest || d < glm::distance(nearest->transform().position(), here)))
            nearest = &p->object();
    }
    return nearest;
}

// [SECTION] playing

bool AutoplayBot::dismissObjective() {
    GamePlay_UI_Handler_B* hud = GamePlay_UI_Handler_B::instance.get();
    if (!hud || !active(hud->ObjectivePanel)) {
        objectiveSince_ = -1;
        return false;
    }
    const double now = gameClock().realtimeSinceStartup;
    if (objectiveSince_ < 0) objectiveSince_ = now;
    if (now - objectiveSince_ < readSeconds) return true;
    for (Button* b : hud->ObjectivePanel->getComponentsInChildren<Button>())
        if (b->interactable) {
            b->click();
            break;
        }
    return true;
}

void AutoplayBot::onFrame() {
    Input* in = Engine::current().service<Input>();
    if (!in) return;
    if (tapped_) {
        in->releaseVirtualButton(tapped_);
        tapped_ = nullptr;
    } else if (tapCooldown_ > 0) {
        --tapCooldown_;
    }
    watchResult();
    if (dismissObjective() || !findParts()) return;
    if (playSince_ < 0) playSince_ = gameClock().time;
    Gun& g = *holder_->CurrentGun;
    if (g.bullet && g.bullet.get() != lastBullet_.get()) {
        ++shotsFired;
        lastBullet_ = g.bullet;
    }
    GamePlay_UI_Handler_B* hud = GamePlay_UI_Handler_B::instance.get();
    const bool over =
        hud && (active(hud->successPanel) || active(hud->failedPanel) || active(hud->pausedPanel));
    // While the bullet camera has the view, or once the level is over, there is nothing to aim.
    if (over || !camera_->enabled()) {
        releaseAll();
        target = nullptr;
        return;
    }

    const Sighting s = look();
    const Transform& eye = aimRay_ ? aimRay_->transform() : camera_->transform();
    const vec3 forward = eye.forward();
    if (SceneObject* heard = charger(chargerEarshot); heard && !s.charging) {
        // Turn at once to what comes running, with the scope down to find it.
        walk(false);
        target = nullptr;
        lastTarget_ = nullptr;
        hold("Fire", false);
        hold("Breath", false);
        if (g.Zooming) tap("ZoomOut");
        const vec3 to = heard->transform().position() + vec3(0, 0.8f, 0) - eye.position();
        turn(std::remainder(yawOf(to) - yawOf(forward), 360.0f) * 0.5f,
             (pitchOf(to) - pitchOf(forward)) * 0.5f);
        return;
    }
    if (!s.animal) {
        target = nullptr;
        lastTarget_ = nullptr;
        hold("Fire", false);
        hold("Breath", false);
        if (g.Zooming) tap("ZoomOut");
        if (playObjective(forward)) return;
        walk(false);
        turn(searchTurn * gameClock().unscaledDeltaTime, -pitchOf(forward) * aimGain);
        return;
    }
    walk(false);

    // Where the animal will be when the bullet gets there, from how it has been moving.
    const double now = gameClock().time;
    const float dt = gameClock().deltaTime;
    if (s.animal != lastTarget_) {
        velocity_ = vec3(0.0f);
        aimSince_ = now;
        shotsAtAim_ = shotsFired;
    } else if (dt > 0) {
        velocity_ += ((s.point - lastPoint_) / dt - velocity_) * 0.2f;
    }
    lastTarget_ = s.animal;
    lastPoint_ = s.point;
    // A campaign target seen for long without a shot (a trunk in the line of fire): walk on
    // toward it for another look.
    if (!s.charging && now - aimSince_ > 6 && shotsFired == shotsAtAim_ && ObjectiveHandler::instance) {
        hold("Fire", false);
        hold("Breath", false);
        if (g.Zooming) tap("ZoomOut");
        if (playObjective(forward)) return;
    }
    target = s.animal;
    vec3 aimAt = s.point + velocity_ * (s.distance / 790.0f);
    // The rifle throws its shots up to Spread thousandths low and left of the aim, half a
    // thousandth on average on each world axis: aim that much high and right of the mark, as a
    // hunter who knows his rifle would, but never off the zone.
    const float bias = g.Spread > 0 ? std::min(0.0005f * s.distance, 0.4f * zoneSize(*s.zone)) : 0.0f;
    aimAt += vec3(bias);

    const vec3 want = aimAt - eye.position();
    const float yawErr = std::remainder(yawOf(want) - yawOf(forward), 360.0f);
    const float pitchErr = pitchOf(want) - pitchOf(forward);
    turn(yawErr * aimGain, pitchErr * aimGain);
    const float err = std::sqrt(yawErr * yawErr + pitchErr * pitchErr);
    if (err < 5.0f) setZoomFor(s.distance);
    hold("Breath", g.Zooming && err < 2.0f);

    // Fire when the aiming ray runs into the animal (the aiming mark turns green), the aim is
    // within the zone, and the scope has settled on the step it wants.
    const float zoneRadius = s.zone->object().tag == "Body" ? 0.25f : std::min(0.08f, zoneSize(*s.zone));
    const bool steady = err < glm::degrees(std::atan(zoneRadius / s.distance));
    const bool markOn = !aimRay_ || !aimRay_->simpleAim || aimRay_->simpleAim->colour == colours::green;
    // A charging predator is shot wherever the aim finds it; any other waits for a good look. The
    // shot that ends an organ level waits for a steady aim on the organ, however long that takes.
    const bool finalOrgan = organOnly() && Gun::killsStillNeeded() <= 1;
    const bool patient = !finalOrgan && (s.charging || now - aimSince_ > 1.5);
    const AS_BulletHiter* need = organOnly() || !patient ? s.zone : nullptr;
    // Along the line the shot will take on average.
    const vec3 thrown = g.Spread > 0 ? glm::normalize(forward - vec3(0.0005f)) : forward;
    const bool onTarget = clearShot(eye.position(), thrown, s.distance, *s.animal, need);
    // An animal running off is not worth the cartridge: the bot follows it and waits for it to stop.
    // On the organ levels even a walk spoils the shot: the bot waits for a calm animal to stand. A
    // predator walking in does not stop, and is taken as it comes.
    const AnimalBehaviour* ai = s.animal->getComponent<AnimalBehaviour>();
    const float letGo = organOnly() && !(ai && ai->predator) ? 0.3f : fleeingSpeed;
    const bool bolting = !s.charging && glm::length(vec2(velocity_.x, velocity_.z)) > letGo;
    const bool organOk = !organOnly() || organShot(eye.position(), thrown, s.distance, *s.animal);
    hold("Fire", markOn && onTarget && (steady || patient) && !bolting && organOk);
}

// [SECTION] the campaign

// Pushes the move stick's forward axis, as a thumb on the stick would.
// Pushed every frame it walks, since the stick itself writes the axis when touched or reset.
void AutoplayBot::walk(bool on) {
    if (!on && !walking_) return;
    walking_ = on;
    gameInput().setVirtualAxis("Vertical", on ? 1.0f : 0.0f);
}

// With nothing in sight on a campaign level: press the button of a rescue, walk to the zone the
// objective asks for, or toward the targets of a kill objective that none of them is seen from
// here, along the navmesh. False when the level gives the bot nowhere to go.
bool AutoplayBot::playObjective(const vec3& forward) {
    ObjectiveHandler* tracker = ObjectiveHandler::instance.get();
    if (!tracker || !tracker->Started || tracker->finished()) return false;
    if (tracker->fading) {
        walk(false);
        return true;
    }
    const vec3 here = transform().position();
    std::optional<vec3> goal;
    for (ObjectiveTrigger* t : scene().findComponents<ObjectiveTrigger>()) {
        if (t->kind != TriggerKind::Reach || !t->isActiveAndEnabled()) continue;
        if (active(t->button)) {
            walk(false);
            if (Button* b = t->button->getComponent<Button>(); b && b->interactable && tapCooldown_ == 0) {
                b->click();
                tapCooldown_ = 30;
            }
            return true;
        }
        goal = t->transform().position();
    }
    if (!goal) {
        const Objective* o = tracker->current();
        if (!o || o->type != ObjectiveTypes::Kill) return false;
        float best = 1e9f;
        for (DamageCharacter* dc : scene().findComponents<DamageCharacter>()) {
            if (dc->currentHealth <= 0 || !dc->object().compareTag("Enemy")) continue;
            const float d = glm::distance(dc->transform().position(), here);
            if (d < best) {
                best = d;
                goal = dc->transform().position();
            }
        }
        // Near enough to see what is there: look around first.
        if (!goal || best < 25) return false;
    }
    // The way there, found again every second or when the goal moves.
    const double now = gameClock().time;
    if (path_.empty() || now - pathAt_ > 1.0 || glm::distance(pathGoal_, *goal) > 2) {
        const NavWorld* nav = scene().system<NavWorld>();
        path_ = nav ? nav->findPath(here, *goal) : std::vector<vec3>{};
        if (path_.size() < 2) path_ = {here, *goal};
        pathAt_ = now;
        pathGoal_ = *goal;
    }
    // The first corner ahead: the way's own start is behind, and so is a corner reached.
    while (path_.size() > 1 && glm::length(vec2(path_[1].x - here.x, path_[1].z - here.z)) < 1.0f)
        path_.erase(path_.begin());
    const vec3 next = path_.size() > 1 ? path_[1] : path_.back();
    const vec3 to = next - here;
    const float yawErr = std::remainder(yawOf(to) - yawOf(forward), 360.0f);
    turn(yawErr * aimGain, -pitchOf(forward) * aimGain);
    walk(std::abs(yawErr) < 30.0f);
    return true;
}

void installAutoplay(Engine& e, bool quitWhenOver) {
    e.addSceneSwitchHook([quitWhenOver](Scene& s) {
        SceneObject* player = s.findWithTag("Player");
        if (player && s.findComponent<GunHanddle>(true) && !player->getComponent<AutoplayBot>())
            player->addComponent<AutoplayBot>().quitWhenOver = quitWhenOver;
    });
}

Json autoplayReport() {
    if (Engine::exists() && Engine::current().hasScene())
        if (AutoplayBot* bot = Engine::current().scene().findComponent<AutoplayBot>(true))
            return bot->report();
    return {{"result", "unfinished"}};
}

}  // namespace ws
