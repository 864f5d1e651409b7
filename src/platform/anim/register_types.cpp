/*
 * Registers the Animation and Animator components, and gives the engine the factories for the
 * animation and tween systems and the loader for animation clips.
 */
#include "platform/anim/register_types.h"

#include "platform/anim/anim_clip.h"
#include "platform/anim/anim_system.h"
#include "platform/anim/animation.h"
#include "platform/anim/animator.h"
#include "platform/anim/tween.h"
#include "platform/core/codec.h"
#include "platform/core/engine.h"
#include "platform/core/registry.h"

namespace ws {

void registerAnimTypes(Registry& r) {
    r.add<Animation>("Animation");
    r.add<Animator>("Animator");
}

// Starting a tween in a scene without the TweenSystem added here throws std::logic_error.
void installAnim(Engine& e) {
    // Animations first: the frame's tweens run after them and win over animated transforms.
    e.addSystemFactory(
        [](Scene& s) { s.addSystem(typeid(AnimationSystem), std::make_unique<AnimationSystem>()); });
    e.addSystemFactory([](Scene& s) { s.addSystem(typeid(TweenSystem), std::make_unique<TweenSystem>()); });
    AssetLibrary::global().addLoader(AnimationClip::assetKind, loadAnimationClip);
}

}  // namespace ws
