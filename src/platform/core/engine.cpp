#include "platform/core/engine.h"

#include <algorithm>
#include <cmath>
#include <stdexcept>

namespace ws {

namespace {
Engine* g_current = nullptr;
// The frame time is already capped by maximumDeltaTime, so physics normally catches up in full,
// even with a very short step (slow motion sets the step in proportion to the time scale). This
// ceiling only keeps a pathological step length from freezing the game.
constexpr int kMaxPhysicsStepsPerFrame = 1000;
}  // namespace

Engine::Engine() : previous_(g_current) {
    g_current = this;
}

Engine::~Engine() {
    nextScene_.reset();
    scene_.reset();
    g_current = previous_;
}

Engine& Engine::current() {
    if (!g_current) throw std::logic_error("no engine exists");
    return *g_current;
}

bool Engine::exists() {
    return g_current != nullptr;
}

std::unique_ptr<Scene> Engine::makeScene(std::string name) {
    auto s = std::make_unique<Scene>(*this, std::move(name));
    for (auto& f : systemFactories_) f(*s);
    return s;
}

void Engine::switchScene(std::unique_ptr<Scene> next) {
    // The old scene unloads before the new one wakes, so the new scene's controllers are the
    // last to register in any class-wide slot.
    scene_.reset();
    scene_ = std::move(next);
    physicsOwed_ = 0;
    if (scene_) {
        scene_->goLive();
        for (auto& h : switchHooks_) h(*scene_);
    }
}

void Engine::switchSceneAtEndOfFrame(std::unique_ptr<Scene> next, std::function<void()> done) {
    nextScene_ = std::move(next);
    nextDone_ = std::move(done);
}

void Engine::frame(float realSeconds) {
    realSeconds = std::max(realSeconds, 0.0f);
    clock.unscaledDeltaTime = realSeconds;
    clock.realtimeSinceStartup += realSeconds;
    const float dt = std::min(realSeconds, clock.maximumDeltaTime) * std::max(clock.timeScale, 0.0f);
    clock.deltaTime = dt;
    clock.time += dt;
    ++clock.frameCount;

    for (auto& h : inputHooks_) h();
    if (scene_) {
        Scene& s = *scene_;
        s.runBegins();
        if (clock.fixedDeltaTime > 0) {
            physicsOwed_ += dt;
            int steps = 0;
            while (physicsOwed_ >= clock.fixedDeltaTime && steps < kMaxPhysicsStepsPerFrame) {
                const float step = clock.fixedDeltaTime;
                clock.deltaTime = step;  // inside a physics step, the frame time is the step
                s.runPhysicsStep(step);
                clock.deltaTime = dt;
                physicsOwed_ -= step;
                ++steps;
            }
            if (steps == kMaxPhysicsStepsPerFrame)
                physicsOwed_ = std::min<double>(physicsOwed_, clock.fixedDeltaTime);
        }
        s.runFrame();
        s.runScheduled();
        s.runLateFrame(dt);
    }
    for (auto& h : renderHooks_) h();
    if (scene_) scene_->runEndOfFrame();
    if (nextScene_) {
        auto done = std::move(nextDone_);
        nextDone_ = nullptr;
        switchScene(std::move(nextScene_));
        if (done) done();
    }
}

}  // namespace ws
