#include "platform/kit/animal_behaviour.h"

#include <algorithm>
#include <cmath>
#include <cstring>
#include <limits>
#include <vector>

#include "platform/anim/animation.h"
#include "platform/core/engine.h"
#include "platform/core/registry.h"
#include "platform/core/scene_object.h"
#include "platform/nav/nav_agent.h"
#include "platform/nav/nav_world.h"
#include "platform/physics/colliders.h"
#include "platform/render/camera.h"

namespace ws {

namespace {

// The animals awake in the running scene, for alarms; one entry each, so an alarm costs one pass.
std::vector<Ref<AnimalBehaviour>>& awake() {
    static std::vector<Ref<AnimalBehaviour>> list;
    return list;
}

float flatDistance(const vec3& a, const vec3& b) {
    return glm::length(vec2(a.x - b.x, a.z - b.z));
}

vec3 flat(const vec3& v) {
    return vec3(v.x, 0, v.z);
}

}  // namespace

void AnimalBehaviour::reflect(TypeBuilder<AnimalBehaviour>& t) {
    using A = AnimalBehaviour;
    t.field("startingHealth", &A::startingHealth)
        .field("currentHealth", &A::currentHealth)
        .field("healthMessage", &A::healthMessage)
        .field("predator", &A::predator)
        .field("threatTag", &A::threatTag)
        .field("walkSpeed", &A::walkSpeed)
        .field("runSpeed", &A::runSpeed)
        .field("prowlSpeed", &A::prowlSpeed)
        .field("wanderRadius", &A::wanderRadius)
        .field("homeRadius", &A::homeRadius)
        .field("alertDistance", &A::alertDistance)
        .field("fleeDistance", &A::fleeDistance)
        .field("prowlDistance", &A::prowlDistance)
        .field("fleeLength", &A::fleeLength)
        .field("grazeMinSeconds", &A::grazeMinSeconds)
        .field("grazeMaxSeconds", &A::grazeMaxSeconds)
        .field("alertSeconds", &A::alertSeconds)
        .field("stareSeconds", &A::stareSeconds)
        .field("calmSeconds", &A::calmSeconds)
        .field("prowlSeconds", &A::prowlSeconds)
        .field("idleClip", &A::idleClip)
        .field("walkClip", &A::walkClip)
        .field("runClip", &A::runClip)
        .field("grazeClip", &A::grazeClip)
        .field("fadeSeconds", &A::fadeSeconds)
        .field("fullRateDistance", &A::fullRateDistance)
        .field("state", &A::state)
        .field("home", &A::home)
        .field("every", &A::every)
        .op("ApplyDamage", &A::ApplyDamage);
}

void AnimalBehaviour::onActivate() {
    awake().emplace_back(this);
}

void AnimalBehaviour::onDeactivate() {
    std::erase_if(awake(), [this](const Ref<AnimalBehaviour>& r) { return !r || r.get() == this; });
    if (agent_) {
        agent_->stop();
        agent_->held = false;
    }
    if (anim_) anim_->held = false;
}

void AnimalBehaviour::onBegin() {
    home = transform().position();
    currentHealth = startingHealth;
    agent_ = object().getComponent<NavAgent>();
    anim_ = object().getComponentInChildren<Animation>(true);
    // The clips' object moves up and down with the ground; the root is the agent's to place.
    model_ = anim_ && &anim_->object() != &object() ? &anim_->transform() : nullptr;
    terrain_ = scene().findComponent<TerrainCollider>();
    enter(AnimalState::Graze);
    // Herds placed together do not all lift their heads at the same moment.
    timer_ = gameRandom().range(0.0f, grazeMaxSeconds);
    // Nor take their turns on the same frames: the turns follow from where each began.
    uint32_t bits[2];
    std::memcpy(bits, &home.x, sizeof(float));
    std::memcpy(bits + 1, &home.z, sizeof(float));
    phase_ = int(((bits[0] * 0x9E3779B1u) ^ (bits[1] * 0x85EBCA77u)) >> 29);
}

void AnimalBehaviour::ApplyDamage(float damage) {
    currentHealth = std::max(0.0f, currentHealth - damage);
    healthChanged();
    SceneObject* h = threat();
    alarm(h ? h->transform().position() : transform().position());
}

void AnimalBehaviour::healthChanged() {
    if (!healthMessage.empty()) object().sendMessage(healthMessage);
}

void AnimalBehaviour::raiseAlarm(const vec3& point, float range) {
    if (!Engine::exists() || !Engine::current().hasScene()) return;
    const Scene* running = &Engine::current().scene();
    auto& list = awake();
    std::erase_if(list, [](const Ref<AnimalBehaviour>& r) { return !r; });
    // Alarms may start or end flights that change the list; walk a copy.
    const std::vector<Ref<AnimalBehaviour>> now = list;
    for (const Ref<AnimalBehaviour>& r : now)
        if (r && &r->scene() == running && r->isActiveAndEnabled() &&
            flatDistance(r->transform().position(), point) <= range)
            r->alarm(point);
}

void AnimalBehaviour::alarm(const vec3& point) {
    if (predator) {
        prowlFor_ = prowlSeconds;
        if (state != AnimalState::Prowl) enter(AnimalState::Prowl);
        return;
    }
    danger_ = point;
    enter(AnimalState::Flee);
}

SceneObject* AnimalBehaviour::threat() {
    if (threat_ && threat_->activeInHierarchy()) return threat_.get();
    // Looked for again at most once a second: a scene without a hunter costs nothing per frame.
    const double now = gameClock().time;
    if (threatLookup_ >= 0 && now - threatLookup_ < 1.0) return nullptr;
    threatLookup_ = now;
    threat_ = scene().findWithTag(threatTag);
    return threat_.get();
}

// [SECTION] states

void AnimalBehaviour::enter(AnimalState s) {
    state = s;
    auto play = [&](const std::string& clip) {
        if (!anim_ || playing_ == clip || !anim_->state(clip)) return;
        anim_->crossFade(clip, fadeSeconds);
        playing_ = clip;
    };
    auto halt = [&] {
        if (agent_) agent_->stop();
    };
    switch (s) {
        case AnimalState::Graze:
            halt();
            play(grazeClip);
            timer_ = gameRandom().range(grazeMinSeconds, std::max(grazeMinSeconds, grazeMaxSeconds));
            break;
        case AnimalState::Walk: {
            vec3 p;
            if (!wanderPoint(p)) {  // nowhere to go from here: graze on
                state = AnimalState::Graze;
                timer_ = grazeMinSeconds;
                break;
            }
            walkTo(p, walkSpeed);
            play(walkClip);
            timer_ = wanderRadius * 2 / std::max(walkSpeed, 0.1f) + 5;
            break;
        }
        case AnimalState::Alert:
            halt();
            play(idleClip);
            timer_ = alertSeconds;
            stared_ = 0;
            break;
        case AnimalState::Flee: {
            vec3 p;
            if (!fleePoint(danger_, p)) {  // cornered: it stands and stares
                state = AnimalState::Alert;
                halt();
                play(idleClip);
                timer_ = calmSeconds;
                break;
            }
            walkTo(p, runSpeed);
            play(runClip);
            timer_ = fleeLength / std::max(runSpeed, 0.1f) + 4;
            break;
        }
        case AnimalState::Prowl:
            if (SceneObject* h = threat()) walkTo(h->transform().position(), prowlSpeed);
            play(walkClip);
            break;
    }
}

void AnimalBehaviour::walkTo(const vec3& p, float speed) {
    if (!agent_) return;
    agent_->speed = speed;
    agent_->resume();
    agent_->setDestination(p);
}

bool AnimalBehaviour::wanderPoint(vec3& out) const {
    const NavWorld* nav = scene().system<NavWorld>();
    if (!nav || !nav->hasNavMesh()) return false;
    Random& rnd = gameRandom();
    for (int attempt = 0; attempt < 3; ++attempt) {
        const float a = rnd.range(0.0f, 6.2831853f), r = wanderRadius * std::sqrt(rnd.range(0.0f, 1.0f));
        if (auto p = nav->nearestPoint(home + vec3(std::cos(a) * r, 0, std::sin(a) * r), vec3(4, 30, 4))) {
            out = *p;
            return true;
        }
    }
    return false;
}

// Away from `from`, turning aside when the way straight on leaves the home ground or the navmesh:
// of the points tried, the one farthest from the danger.
bool AnimalBehaviour::fleePoint(const vec3& from, vec3& out) const {
    const NavWorld* nav = scene().system<NavWorld>();
    if (!nav || !nav->hasNavMesh()) return false;
    const vec3 here = transform().position();
    vec3 away = flat(here - from);
    if (glm::length(away) < 0.1f) away = transform().forward() * -1.0f;
    away = glm::normalize(flat(away) + vec3(1e-4f, 0, 0));
    float best = -1;
    for (float turn : {0.0f, 40.0f, -40.0f, 80.0f, -80.0f, 130.0f, -130.0f}) {
        const float c = std::cos(glm::radians(turn)), s = std::sin(glm::radians(turn));
        const vec3 dir(away.x * c - away.z * s, 0, away.x * s + away.z * c);
        vec3 p = here + dir * fleeLength;
        const vec3 fromHome = flat(p - home);
        if (glm::length(fromHome) > homeRadius) p = home + glm::normalize(fromHome) * homeRadius;
        const auto onMesh = nav->nearestPoint(vec3(p.x, here.y, p.z), vec3(4, 30, 4));
        if (!onMesh) continue;
        const float d = flatDistance(*onMesh, from);
        if (d > best && flatDistance(*onMesh, here) > fleeLength * 0.3f) {
            best = d;
            out = *onMesh;
        }
        if (turn == 0.0f && best > 0) break;  // straight away is open: no need to look aside
    }
    return best > 0;
}

void AnimalBehaviour::faceToward(const vec3& p, float dt) {
    const vec3 d = flat(p - transform().position());
    if (glm::length(d) < 0.01f) return;
    const vec3 e = transform().eulerAngles();
    const float want = glm::degrees(std::atan2(d.x, d.z));
    const float turn = std::clamp(std::remainder(want - e.y, 360.0f), -120.0f * dt, 120.0f * dt);
    transform().setEulerAngles(vec3(e.x, e.y + turn, e.z));
}

// The navmesh follows the ground only to within its height samples: the model takes the terrain's
// own height under the animal, except on a structure (a platform, a ramp) where the mesh is exact.
void AnimalBehaviour::keepFeetDown() {
    if (!model_ || !terrain_) return;
    const vec3 at = transform().position();
    // The ground's inverse matrix is worked out again only when the ground moves.
    const Transform& grid = terrain_->transform();
    if (grid.version() != terrainVersion_) {
        terrainVersion_ = grid.version();
        terrainInverse_ = grid.worldToLocal();
    }
    const vec3 local = vec3(terrainInverse_ * vec4(at, 1.0f));
    const float ground = grid.transformPoint(vec3(local.x, terrain_->heightAt(local.x, local.z), local.z)).y;
    float offset = ground - at.y;
    if (std::abs(offset) > 0.5f) offset = 0;
    // Centimetres do not show, and every move of the model moves its skeleton and hit zones.
    vec3 lp = model_->localPosition();
    if (std::abs(lp.y - offset) < 0.02f) return;
    lp.y = offset;
    model_->setLocalPosition(lp);
}

// What the main camera's view is this frame, worked out once for all the animals: the same camera
// whose transform has not changed since (versions are never used twice) in the same frame.
struct AnimalBehaviour::View {
    const Camera* camera = nullptr;
    uint64_t version = 0, frame = 0;
    float fieldOfView = 0;
    vec3 eye{0.0f}, forward{0.0f};
    float zoom = 1;     // a distance times this is the distance as the view shows it
    float coneCos = 0;  // cosine of the angle from the view's middle beyond which nothing shows
};

const AnimalBehaviour::View* AnimalBehaviour::view() {
    const double now = gameClock().time;
    if (!camera_ || !camera_->isActiveAndEnabled() || now - cameraLookup_ >= 1.0) {
        cameraLookup_ = now;
        camera_ = Camera::main(scene());
    }
    const Camera* eye = camera_.get();
    if (!eye) return nullptr;
    static View v;
    const Transform& t = eye->transform();
    if (v.camera != eye || v.version != t.version() || v.frame != gameClock().frameCount ||
        v.fieldOfView != eye->fieldOfView) {
        v.camera = eye;
        v.version = t.version();
        v.frame = gameClock().frameCount;
        v.fieldOfView = eye->fieldOfView;
        v.eye = t.position();
        v.forward = t.forward();
        v.zoom = std::tan(glm::radians(eye->fieldOfView) * 0.5f) / std::tan(glm::radians(30.0f));
        // The view's corners, widened by a margin for a quick turn of the camera (an animal's own
        // size is a degree or two of it at the distances this is asked about).
        constexpr float kMarginDegrees = 20;
        const float aspect = eye->aspect();
        const float corner =
            std::atan(std::tan(glm::radians(eye->verticalView()) * 0.5f) * std::sqrt(1 + aspect * aspect));
        v.coneCos = std::cos(std::min(corner + glm::radians(kMarginDegrees), glm::pi<float>()));
    }
    return &v;
}

void AnimalBehaviour::pickRate() {
    every = 1;
    const View* v = view();
    if (!v) return;
    const vec3 to = transform().position() - v->eye;
    const float d = glm::length(to);
    const float apparent = d * v->zoom;
    if (apparent <= fullRateDistance) return;
    every = d > fullRateDistance && glm::dot(v->forward, to) < v->coneCos * d ? 8 : 4;
}

void AnimalBehaviour::onFrame() {
    owed_ += gameClock().deltaTime;
    pickRate();
    const bool turn = (gameClock().frameCount + uint64_t(phase_)) % uint64_t(every) == 0;
    if (anim_) anim_->held = !turn;
    if (agent_) agent_->held = !turn;
    if (!turn) return;
    const float dt = owed_;
    owed_ = 0;
    keepFeetDown();
    if (dt <= 0) return;
    timer_ -= dt;
    prowlFor_ -= dt;
    SceneObject* h = threat();
    const vec3 here = transform().position();
    const float d =
        h ? flatDistance(h->transform().position(), here) : std::numeric_limits<float>::infinity();
    const bool arrived = agent_ && agent_->hasPath() && agent_->remainingDistance() < 1.0f;

    // What a calm animal notices, whatever it is doing.
    auto notice = [&]() -> bool {
        if (predator) {
            if (d < prowlDistance || prowlFor_ > 0) {
                enter(AnimalState::Prowl);
                return true;
            }
            return false;
        }
        if (d < fleeDistance) {
            danger_ = h->transform().position();
            enter(AnimalState::Flee);
            return true;
        }
        if (d < alertDistance) {
            enter(AnimalState::Alert);
            return true;
        }
        return false;
    };

    switch (state) {
        case AnimalState::Graze:
            if (!notice() && timer_ <= 0) enter(AnimalState::Walk);
            break;
        case AnimalState::Walk:
            if (!notice() && (arrived || timer_ <= 0)) enter(AnimalState::Graze);
            break;
        case AnimalState::Alert:
            faceToward(d < alertDistance ? h->transform().position() : danger_, dt);
            if (d < fleeDistance) {
                danger_ = h->transform().position();
                enter(AnimalState::Flee);
            } else if (d < alertDistance && (stared_ += dt) > stareSeconds) {
                // A hunter who stays near and will not go: it does not wait for him any longer.
                danger_ = h->transform().position();
                enter(AnimalState::Flee);
            } else if (d < alertDistance) {
                timer_ = std::max(timer_, 0.5f);  // stares while the hunter stays near
            } else if (timer_ <= 0) {
                enter(AnimalState::Graze);
            }
            break;
        case AnimalState::Flee:
            if (arrived || timer_ <= 0) {
                enter(AnimalState::Alert);
                timer_ = calmSeconds;
            }
            break;
        case AnimalState::Prowl:
            if (h && agent_) agent_->setDestination(h->transform().position());
            if (prowlFor_ <= 0 && d > prowlDistance * 1.25f) enter(AnimalState::Walk);
            break;
    }
}

}  // namespace ws
