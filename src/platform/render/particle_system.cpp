/*
 * Emits, moves and ages particles on the CPU and turns the live ones into vertices. Each frame
 * simulate advances and removes old particles before it emits new ones, so a newborn starts at age
 * zero in its place of birth. emit fills the particle list according to the shape, and buildQuads
 * reads it without changing it. play and stop switch emission, while live particles carry on until
 * they age out.
 */
#include "platform/render/particle_system.h"

#include <algorithm>

#include "platform/core/engine.h"
#include "platform/core/registry.h"
#include "platform/core/scene.h"
#include "platform/render/renderer.h"
#include "platform/render/texture.h"

namespace ws {

void ParticleSystem::reflect(TypeBuilder<ParticleSystem>& t) {
    t.field("looping", &ParticleSystem::looping)
        .field("playOnAwake", &ParticleSystem::playOnAwake)
        .field("duration", &ParticleSystem::duration)
        .field("emissionRate", &ParticleSystem::emissionRate)
        .field("burst", &ParticleSystem::burst)
        .field("maxParticles", &ParticleSystem::maxParticles)
        .field("lifetime", &ParticleSystem::lifetime)
        .field("speed", &ParticleSystem::speed)
        .field("size", &ParticleSystem::size)
        .field("endSize", &ParticleSystem::endSize)
        .field("startColour", &ParticleSystem::startColour)
        .field("endColour", &ParticleSystem::endColour)
        .field("gravity", &ParticleSystem::gravity)
        .field("shape", &ParticleSystem::shape)
        .field("angle", &ParticleSystem::angle)
        .field("radius", &ParticleSystem::radius)
        .field("boxSize", &ParticleSystem::boxSize)
        .field("space", &ParticleSystem::space)
        .field("additive", &ParticleSystem::additive)
        .field("weather", &ParticleSystem::weather)
        .field("nearest", &ParticleSystem::nearest)
        .field("texture", &ParticleSystem::texture)
        .op("Play", &ParticleSystem::play)
        .op("Stop", &ParticleSystem::stop)
        .op("Clear", &ParticleSystem::clear);
}

void ParticleSystem::onActivate() {
    if (auto* r = scene().system<Renderer>()) r->track(*this, true);
    // Deactivation has reset playing_, so every activation starts a new cycle with its burst, not
    // just the first.
    if (playOnAwake) play();
}

void ParticleSystem::onDeactivate() {
    if (auto* r = scene().system<Renderer>()) r->track(*this, false);
    playing_ = false;
    particles_.clear();
}

void ParticleSystem::onFrame() {
    simulate(gameClock().deltaTime);
}

void ParticleSystem::play() {
    // A call while already playing changes nothing: the cycle is not restarted and no second burst
    // comes.
    if (!playing_) {
        cycleTime_ = 0;
        emitOwed_ = 0;
        emit(burst);
    }
    playing_ = true;
}

void ParticleSystem::stop() {
    playing_ = false;
}
void ParticleSystem::clear() {
    particles_.clear();
}

void ParticleSystem::simulate(float seconds) {
    if (seconds <= 0) return;
    vec3 fall = vec3(0, -9.81f * gravity, 0);
    // Local particles keep their velocity in the object's axes, so gravity is turned into those
    // axes too. Without this a tilted object's particles would fall sideways in the world.
    if (space == SimulationSpace::Local) fall = transform().inverseTransformDirection(fall);
    for (Particle& p : particles_) {
        p.age += seconds;
        p.velocity += fall * seconds;
        p.position += p.velocity * seconds;
    }
    particles_.erase(std::remove_if(particles_.begin(), particles_.end(),
                                    [](const Particle& p) { return p.age >= p.life; }),
                     particles_.end());
    if (!playing_) return;
    cycleTime_ += seconds;
    // The fraction of a particle is carried over, so the rate holds at any frame rate. At 10 a
    // second and 60 frames a second each frame owes about 0.17, which yields one particle roughly
    // every sixth frame.
    emitOwed_ += emissionRate * seconds;
    const int n = static_cast<int>(emitOwed_);
    emitOwed_ -= static_cast<float>(n);
    emit(n);
    if (cycleTime_ >= duration) {
        if (looping) {
            // Subtracting, not zeroing, keeps the overshoot: a 5 second cycle that reaches 5.02
            // starts the next at 0.02.
            cycleTime_ -= duration;
            emit(burst);
        } else {
            playing_ = false;
        }
    }
}

void ParticleSystem::emit(int count) {
    // With 990 of 1000 particles live, a burst of 50 emits 10. At the limit the count is zero or
    // less and the loop does not run; what did not fit is not made up later.
    count = std::min(count, maxParticles - static_cast<int>(particles_.size()));
    for (int i = 0; i < count; ++i) {
        vec3 pos(0), dir = kForward;
        switch (shape) {
            case EmitShape::Cone: {
                // The square root spreads points evenly over the disc, as half the radius holds
                // only a quarter of the area. A plain random radius would crowd the centre. The
                // spread angle below uses the same root to keep directions from bunching around
                // the axis.
                const float a = random01() * 6.2831853f, r = std::sqrt(random01()) * radius;
                pos = vec3(std::cos(a) * r, std::sin(a) * r, 0);
                const float spread = glm::radians(angle) * std::sqrt(random01()), b = random01() * 6.2831853f;
                dir = vec3(std::sin(spread) * std::cos(b), std::sin(spread) * std::sin(b), std::cos(spread));
                break;
            }
            case EmitShape::Box:
                pos = (vec3(random01(), random01(), random01()) - 0.5f) * boxSize;
                break;
            case EmitShape::Sphere: {
                vec3 d;
                // Draws points in a cube until one lands inside the unit ball, which fills the
                // ball evenly. Points almost at the centre are refused because they have no usable
                // direction to normalize.
                do d = vec3(random01(), random01(), random01()) * 2.0f - 1.0f;
                while (glm::dot(d, d) > 1.0f || glm::dot(d, d) < 1e-6f);
                pos = d * radius;
                dir = glm::normalize(d);
                break;
            }
        }
        // The floor on life keeps the division by it in buildQuads valid even for a lifetime of
        // zero.
        Particle p{pos, dir * speed, 0, std::max(lifetime, 1e-3f), random01()};
        // Converted once at birth, so moving the object afterwards does not drag these particles
        // along.
        if (space == SimulationSpace::World) {
            p.position = transform().transformPoint(p.position);
            p.velocity = transform().transformDirection(p.velocity);
        }
        particles_.push_back(p);
    }
}

void ParticleSystem::buildQuads(std::vector<ParticleVertex>& out, float share, float sizeScale,
                                const vec3& eye) const {
    const bool local = space == SimulationSpace::Local;
    const mat4& m = transform().localToWorld();
    static const vec2 corners[4] = {{-0.5f, -0.5f}, {-0.5f, 0.5f}, {0.5f, 0.5f}, {0.5f, -0.5f}};
    for (const Particle& p : particles_) {
        // At a share of 0.3 a particle with pick 0.2 is drawn and one with 0.7 is not. As pick
        // never changes, a steady share does not make particles flicker.
        if (p.pick >= share) continue;
        const float t = p.age / p.life;
        const vec3 world = local ? vec3(m * vec4(p.position, 1.0f)) : p.position;
        // Compares squared distances, which spares a square root for each particle.
        if (nearest > 0 && glm::dot(world - eye, world - eye) < nearest * nearest) continue;
        const vec4 c = Colour::lerp(startColour, endColour, t).rgba();
        const float s = (size + (endSize - size) * t) * sizeScale;
        // All four vertices carry the particle's centre and size; only the corner differs, and it
        // is passed on without being added to the position.
        for (const vec2& corner : corners) out.push_back({world, s, corner, c});
    }
}

}  // namespace ws
