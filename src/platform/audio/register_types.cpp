/*
 * Makes the audio components known to a registry and sets an engine up for sound. The device and
 * the system factory belong to the engine passed in; the clip loader goes into the global
 * AssetLibrary.
 */
#include "platform/audio/register_types.h"

#include "platform/audio/audio_source.h"
#include "platform/core/engine.h"
#include "platform/core/registry.h"

namespace ws {

void registerAudioTypes(Registry& r) {
    r.add<AudioSource>("AudioSource");
    r.add<AudioListener>("AudioListener");
}

void installAudio(Engine& e, bool mute) {
    e.setService(openAudioDevice(AudioDeviceOptions{mute, {}}));
    e.addSystemFactory([](Scene& s) { s.addSystem(typeid(AudioSystem), std::make_unique<AudioSystem>(s)); });
    AssetLibrary::global().addLoader(AudioClip::assetKind, loadAudioClip);
    registerClipGenerator("tone", makeTone);
}

}  // namespace ws
