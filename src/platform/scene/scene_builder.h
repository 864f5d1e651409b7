// Builds objects and components from scene and template files through the registry.
#pragma once

#include <functional>
#include <string>
#include <vector>

#include "platform/core/json_fwd.h"

namespace ws {

class Scene;
class SceneObject;
class Transform;

// Builds every root of a scene file into `scene` (which is not live yet). Progress runs from 0 to 1
// over the objects built. Throws ContentError naming the file and JSON pointer.
// A scene may build on another: {"base": "scenes/gameplay.json", "set": {"GameManager:TimerF":
// {"time": 90}}, "objects": [...]} builds the base's objects first, with the fields of the root
// components named under "set" given those values, then its own, which may refer to the base's.
void buildSceneFile(Scene& scene, const Json& file, const std::string& fileName,
                    const std::function<void(float)>& progress = {});

// Builds one object node (and its children) under `parent`; returns the new root. References in the
// node resolve against the node's own tree, named from its root.
SceneObject& buildObjectTree(Scene& scene, const Json& node, const std::string& fileName,
                             const std::string& pointer, Transform* parent);

}  // namespace ws
