#pragma once

namespace ws {
class Registry;
class Engine;
// Registers AudioSource and AudioListener.
void registerAudioTypes(Registry& r);
// Opens the sound output (the silent one when `mute`, or when there is no device) as the engine's
// AudioDevice service, adds the AudioSystem to every scene, the "audioclip" asset loader and the
// "tone" clip generator.
void installAudio(Engine& e, bool mute = false);
}  // namespace ws
