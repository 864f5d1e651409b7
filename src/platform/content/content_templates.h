// Template generators: content/templates/<name>.json files of the form {"generate": "<name>", ...}
// whose object trees are written here from the generated models.
//
//   {"generate": "quadruped", "species": "stag"}          the live animal (see below)
//       "dead": true        the dead body: same names, lying in the death clip's end pose, no zones
//       "deathClip": "Death"  the dead body falls: the death clip under that name, played at once
//       "aggressive": true  the charging model: an Animator instead of the Animation (states
//                           Idle, Run, Attack; float "speed", trigger "Attack"; "chaseSpeed" times
//                           the run) and the "Attack" trigger in front, closed until an attack
//   {"generate": "rifle", "rifle": 3}                     the first-person rifle
//       "model": 2          the second finish (darker metal, a flip-up scope cover)
//       "display": true     the shop's model: no animation
//       "firing": true      the bullet camera's model: the "Shoot" state and a muzzle glow
//   {"generate": "effect", "effect": "rain"}              an effect of content/ground/effects.json
//   {"generate": "ground", "environment": "forest"}       the whole hunting ground
//
// An animal, e.g. Stag (origin on the ground between its feet, facing +Z):
//   Stag
//     Model                SkinnedMeshRenderer (material "animals/stag"), Animation (idle, walk, run,
//                          graze, attack, death; "dead" in the dead body)
//       Root/Hips/Spine/Chest/Neck/Head, Root/Hips/Tail, legs LegFL/LegFL2 ... LegHR/LegHR2
//         the hit zones, trigger colliders under their bones: BodyZone (tag Body, under Spine),
//         HeadZone (Head), "Brain Prefeb" (Brain, under Head), Heart (Heart, under Chest),
//         LungAnim (Lungs, under Chest); each organ's first child "Marker" is an inactive glowing
//         sphere
//     Attack               aggressive animals: a disabled trigger capsule across the front
// A rifle, e.g. Rifle3: Body, Bolt, Scope, Magazine, Muzzle (where shots start), EyePoint (behind
// the ocular lens); Animation with Idle, Shoot, Reload and Bolt on the root.
#pragma once

namespace ws {

// Adds the generators above to the scene's template generator table.
void registerContentTemplates();

}  // namespace ws
