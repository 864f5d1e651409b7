/*
 * Runs a predator's chase and attack as one frame step: find the hunter, halt if dead, steer the
 * agent, then face him and time the attack when he is within reach. A stage that fails ends the
 * frame early, so no attack starts without a hunter, without an agent or once dead is set. An
 * attack silences the looping sound and schedules two delayed calls that open and close enemycol;
 * the closing one also starts the bark loop.
 */
#include "animals/PrisonDogcontroller.h"

#include <algorithm>
#include <cmath>

#include "animals/hunter.h"
#include "platform/anim/animator.h"
#include "platform/audio/audio_source.h"
#include "platform/core/engine.h"
#include "platform/core/math.h"
#include "platform/nav/nav_agent.h"
#include "platform/physics/colliders.h"

namespace ws {

void PrisonDogcontroller::reflect(TypeBuilder<PrisonDogcontroller>& t) {
    using P = PrisonDogcontroller;
    t.field("navAgent", &P::navAgent)
        .field("animator", &P::animator)
        .field("audio", &P::audio)
        .field("Target", &P::Target)
        .field("distance", &P::distance)
        .field("max_followdistance", &P::max_followdistance)
        .field("navstopdistance", &P::navstopdistance)
        .field("dead", &P::dead)
        .field("canPunch", &P::canPunch)
        .field("punch", &P::punch)
        .field("punchRate", &P::punchRate)
        .field("rate", &P::rate)
        .field("enemycol", &P::enemycol)
        .field("barksound", &P::barksound)
        .field("runningsound", &P::runningsound)
        .field("attacksound", &P::attacksound)
        .op("re_oncollider", &P::re_oncollider)
        .op("re_offcollider", &P::re_offcollider);
}

void PrisonDogcontroller::onBegin() {
    if (!navAgent) navAgent = object().getComponent<NavAgent>();
    if (!audio) audio = object().getComponent<AudioSource>();
    // The state machine sits on the model under the root, with the clips it moves.
    if (!animator) animator = object().getComponentInChildren<Animator>(true);
}

void PrisonDogcontroller::onFrame() {
    Target = findHunter(scene(), hunter_);
    if (!Target) return;
    const vec3 hunter = Target->transform().position();
    distance = glm::distance(hunter, transform().position());

    if (dead) {
        if (navAgent && navAgent->enabled()) {
            navAgent->stop();
            navAgent->setEnabled(false);
        }
        return;
    }
    if (navAgent && distance < max_followdistance) {
        if (!navAgent->enabled()) navAgent->setEnabled(true);
        navAgent->stoppingDistance = navstopdistance;
        navAgent->setDestination(hunter);
        // The animator gets a share of the agent's speed setting, 0.5 for 2 out of 4; the test
        // keeps the division off zero.
        if (animator && navAgent->speed > 0)
            animator->setFloat("speed", glm::length(navAgent->velocity()) / navAgent->speed);
    }

    const float dt = gameClock().deltaTime;
    canPunch = navAgent && distance <= navAgent->stoppingDistance;
    if (!canPunch) {
        punch = false;
        return;
    }
    const vec3 to = hunter - transform().position();
    // With the hunter straight above or below there is no heading to take, so the present one
    // stays.
    if (std::abs(to.x) + std::abs(to.z) > 1e-5f) {
        const vec3 e = transform().eulerAngles();
        // atan2(x, z) measures from the z axis: a hunter toward +x gives 90 degrees, toward +z
        // gives 0.
        const float yaw = glm::degrees(std::atan2(to.x, to.z));
        transform().setEulerAngles(vec3(e.x, lerpAngle(e.y, yaw, std::clamp(dt * 6, 0.0f, 1.0f)), e.z));
    }
    // The gathered time is kept while the hunter is out of reach and goes on from there when he
    // returns. From 0, with punchRate 2 and frames of 0.5 seconds, rate reaches 2.5 after five
    // frames and the sixth attacks.
    if (rate > punchRate) {
        rate = 0;
        attack();
    } else {
        rate += dt;
    }
}

void PrisonDogcontroller::attack() {
    punch = true;
    if (audio) {
        audio->clip = nullptr;
        audio->loop = false;
        audio->stop();
    }
    if (animator) animator->setTrigger("Attack");
    invoke("re_oncollider", 0.5f);
    invoke("re_offcollider", 1.5f);
    if (audio && attacksound) audio->playOneShot(attacksound, 0.6f);
}

void PrisonDogcontroller::re_oncollider() {
    if (enemycol) enemycol->setEnabled(true);
}

void PrisonDogcontroller::re_offcollider() {
    if (enemycol) enemycol->setEnabled(false);
    if (!audio) return;
    audio->clip = barksound;
    audio->loop = true;
    audio->play();
}

}  // namespace ws
