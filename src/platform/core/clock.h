// The engine clock. The engine writes it once a frame; controllers read it and may set timeScale,
// fixedDeltaTime and maximumDeltaTime.
#pragma once

#include <cstdint>

namespace ws {

struct GameClock {
    float timeScale = 1.0f;
    float deltaTime = 0.0f;           // seconds of game time this frame (the physics step inside one)
    float unscaledDeltaTime = 0.0f;   // seconds of real time this frame
    double time = 0.0;                // seconds of game time since start
    double realtimeSinceStartup = 0;  // seconds of real time since start
    float fixedDeltaTime = 0.02f;     // seconds of game time per physics step
    float maximumDeltaTime = 0.333f;  // longest frame the game will account for, in seconds
    uint64_t frameCount = 0;
};

}  // namespace ws
