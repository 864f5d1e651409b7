/*
 * Steers a wandering animal by two choices, a target point and a state, both redrawn at random
 * when timethink runs out. Each frame tests the ground, turns the body toward the target, picks
 * the run or idle clip with its move direction, and then moves the character controller. The fall
 * speed is carried between frames and changes only while the ground test fails, so the move of one
 * frame uses the speed gathered in the frames before.
 */
#include "animals/Enemy.h"

#include <algorithm>

#include "platform/anim/animation.h"
#include "platform/audio/audio_clip.h"
#include "platform/core/engine.h"
#include "platform/core/registry.h"
#include "platform/core/scene_object.h"
#include "platform/physics/character_controller.h"
#include "platform/physics/physics_world.h"

namespace ws {

void Enemy::reflect(TypeBuilder<Enemy>& t) {
    t.field("Myself", &Enemy::Myself)
        .field("Speed", &Enemy::Speed)
        .field("GravityMult", &Enemy::GravityMult)
        .field("Slip", &Enemy::Slip)
        .field("DistanceToGround", &Enemy::DistanceToGround)
        .field("RunPose", &Enemy::RunPose)
        .field("IdlePose", &Enemy::IdlePose)
        .field("footstepSound", &Enemy::footstepSound)
        .field("targetPosition", &Enemy::targetPosition)
        .field("timethink", &Enemy::timethink)
        .field("state", &Enemy::state)
        .field("moveDirection", &Enemy::moveDirection)
        .field("fallvelocity", &Enemy::fallvelocity)
        .field("isGrounded", &Enemy::isGrounded)
        .field("characterController", &Enemy::characterController);
}

namespace {
Animation* clipsOf(const Ref<SceneObject>& o) {
    return o ? o->getComponentInChildren<Animation>(true) : nullptr;
}
}  // namespace

void Enemy::onBegin() {
    if (!Myself) Myself = &object();
    characterController = object().getComponent<CharacterController>();
    if (Animation* a = clipsOf(Myself)) a->playQueued(IdlePose);
}

// Called every frame, so a clip already playing is left alone; otherwise its fade would be asked
// for again each time.
void Enemy::crossFade(const std::string& clip) {
    if (Animation* a = clipsOf(Myself); a && !a->isPlaying(clip)) a->crossFade(clip, 0.3f);
}

// The character controller does not count as the animal's collider here: the probe starts from
// the body's own collider, and an animal without one is never on the ground.
bool Enemy::groundCheck() const {
    const Collider* body = nullptr;
    for (Collider* c : object().getComponents<Collider>())
        if (!dynamic_cast<CharacterController*>(c)) {
            body = c;
            break;
        }
    if (!body) return false;
    if (characterController && characterController->isGrounded()) return true;
    // The collider's centre is local and is brought into the world first. With DistanceToGround at
    // 0.1 the ray reaches 0.2 below it.
    const vec3 centre = transform().transformPoint(body->centre);
    return Physics::raycast(centre, vec3(0, -1, 0), DistanceToGround + 0.1f).has_value();
}

void Enemy::onFrame() {
    Random& rnd = gameRandom();
    if (timethink <= 0) {
        // z is drawn in its own statement before x, which fixes the order of the two draws; C++
        // leaves the evaluation order of call arguments open.
        const float z = float(rnd.range(-200, 200));
        targetPosition = vec3(float(rnd.range(-200, 200)), 0, z);
        timethink = rnd.range(100, 500);
        state = rnd.range(0, 2);
    } else {
        timethink -= 1;
    }
    isGrounded = groundCheck();

    const float dt = gameClock().deltaTime;
    const vec3 here = transform().position();
    // Levelled with the animal so that the turn and the run stay horizontal.
    targetPosition.y = here.y;
    const vec3 toTarget = targetPosition - here;
    const vec3 dir = glm::length(toTarget) > 1e-5f ? glm::normalize(toTarget) : vec3(0.0f);
    if (glm::length(dir) > 0) {
        // A normalised linear blend, the shorter way round.
        const quat from = transform().rotation();
        quat to = lookRotation(dir);
        if (glm::dot(from, to) < 0) to = -to;
        // At dt 0.02 the blend covers 0.1 of the way; the clamp stops a frame longer than 0.2
        // seconds from overshooting.
        const float k = std::clamp(dt * 5, 0.0f, 1.0f);
        transform().setRotation(glm::normalize(from * (1 - k) + to * k));
    }

    if (state == 0) {
        crossFade(RunPose);
        moveDirection = glm::mix(moveDirection, dir, std::clamp(dt * Slip, 0.0f, 1.0f));
    } else {
        crossFade(IdlePose);
        moveDirection = vec3(0.0f);
    }

    moveDirection.y = fallvelocity;
    if (characterController)
        characterController->move(vec3(moveDirection.x, fallvelocity, moveDirection.z) * Speed * dt);
    if (!isGrounded) fallvelocity += GravityMult * -90.0f * dt;
}

}  // namespace ws
