// Billboard particles simulated on the CPU in game time: rain, snow, a sand storm, a muzzle glow,
// blood and dust at a strike. Slow motion slows them with everything else.
#pragma once

#include <memory>
#include <random>
#include <vector>

#include "platform/core/codec.h"
#include "platform/core/component.h"
#include "platform/core/math.h"
#include "platform/render/render_device.h"

namespace ws {

template <class T>
class TypeBuilder;
class Texture;

enum class EmitShape { Cone, Box, Sphere };
enum class SimulationSpace { Local, World };

template <>
struct EnumNames<EmitShape> {
    static constexpr const char* list[] = {"cone", "box", "sphere"};
    static constexpr const char* const* names = list;
    static constexpr int count = 3;
};
template <>
struct EnumNames<SimulationSpace> {
    static constexpr const char* list[] = {"local", "world"};
    static constexpr const char* const* names = list;
    static constexpr int count = 2;
};

class ParticleSystem : public Component {
  public:
    bool looping = true;
    bool playOnAwake = true;
    float duration = 5;       // seconds of emission per cycle
    float emissionRate = 10;  // particles a second
    int burst = 0;            // particles emitted at once when a cycle starts
    int maxParticles = 1000;
    float lifetime = 5;  // seconds
    float speed = 5;     // metres a second at emission
    float size = 1;      // metres at birth
    float endSize = 1;   // metres at death
    Colour startColour = colours::white;
    Colour endColour = colours::white;  // the colour over life runs from start to end
    float gravity = 0;                  // multiples of 9.81 m/s^2, downwards in the world
    EmitShape shape = EmitShape::Cone;
    float angle = 25;                                // cone: spread around the object's forward axis, degrees
    float radius = 1;                                // cone and sphere: metres
    vec3 boxSize{1, 1, 1};                           // box: metres, particles leave along forward
    SimulationSpace space = SimulationSpace::Local;  // world: emitted particles stay behind
    bool additive = false;                           // glows add light instead of covering
    // Rain, sand and snow around the viewer: a narrow field of view (the scope) does not draw the
    // drops any bigger on screen than the 60 degree view does.
    bool weather = false;
    // Particles nearer the camera than this many metres are not drawn (a rain streak a step from
    // the eye would cross the view as a wide blurred bar).
    float nearest = 0;
    std::shared_ptr<Texture> texture;

    static void reflect(TypeBuilder<ParticleSystem>& t);
    void onActivate() override;
    void onDeactivate() override;
    void onFrame() override;

    void play();
    void stop();   // stops emitting; live particles run out
    void clear();  // removes live particles
    bool isPlaying() const { return playing_; }
    size_t particleCount() const { return particles_.size(); }

    // Advances the simulation by `seconds` of game time (onFrame does this every frame).
    void simulate(float seconds);
    // Appends four vertices a live particle, in world space: a steady `share` of them (0 to 1, each
    // particle in or out for its whole life), `sizeScale` times their size.
    // `eye`: the camera's position, for `nearest`.
    void buildQuads(std::vector<ParticleVertex>& out, float share = 1.0f, float sizeScale = 1.0f,
                    const vec3& eye = vec3(0)) const;

  private:
    friend class Renderer;
    struct Particle {
        vec3 position, velocity;  // in the simulation space
        float age, life;
        float pick;  // 0 to 1: drawn while the share of particles drawn is above it
    };
    void emit(int count);
    float random01() { return std::uniform_real_distribution<float>(0, 1)(rng_); }

    std::vector<Particle> particles_;
    // Effects draw their own random numbers, so rain does not shift the game's random sequence.
    std::minstd_rand rng_{12345};
    float cycleTime_ = 0, emitOwed_ = 0;
    bool playing_ = false;
    int rosterIndex_ = -1;
};

}  // namespace ws
