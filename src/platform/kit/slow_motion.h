// The bullet camera's claim on the time scale.
//
// Pause, a win, a failure and the hunter's death freeze the clock by writing the time scale
// directly. Slow motion must never undo those: it may take the clock only from normal time or from
// itself, and it eases or restores the clock only while the scale is still the one it last wrote.
// Anything else that writes the clock therefore takes the claim away without knowing of it.
#pragma once

namespace ws {

namespace SlowMotion {

// Writes the time scale and claims it; with physicsStep the physics step becomes
// timeScale x 0.02 seconds. Refused (false) when the clock is held by something else.
bool set(float timeScale, bool physicsStep);
// The clock runs at normal speed or at a scale slow motion wrote last: slow motion may act.
bool mayAct();
// The time scale is one slow motion wrote and nobody has changed since.
bool owns();
// Hands normal time back: time scale 1 when slow motion owns the clock (the physics step is left
// as it is). False when the clock is held by something else.
bool release();

}  // namespace SlowMotion

}  // namespace ws
