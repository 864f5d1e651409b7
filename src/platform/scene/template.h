// Templates: object trees in content/templates/<name>.json that scenes and controllers copy.
//
// File form (scenes are the same with a list of root objects):
//   { "object": { "name": "Stag", "tag": "Enemy", "layer": 0, "active": true,
//                 "position": [0,0,0], "rotation": [0,90,0], "scale": [1,1,1],
//                 "components": [ { "type": "DamageManager", "enabled": true, "health": 100 } ],
//                 "children": [ ... ] } }
// An object may instead start from another template: { "template": "animals/stag", "name": ... }
// takes that tree and overrides what the node says; its "attach" adds components to objects inside
// the copy: "attach": {"Root/Head/Brain": [{"type": "Hit_Brain"}], "": [...root...]}.
//
// A template file may also ask code to write its tree: { "generate": "quadruped", "species": "stag" }
// runs the generator registered under "quadruped" with the whole file as its parameters. References inside a
// file are object paths from its roots ("@Stag/Head", "@Canvas/Panel:Image").
#pragma once

#include <functional>
#include <memory>
#include <string>

#include "platform/core/json_fwd.h"
#include "platform/core/math.h"

namespace ws {

class Scene;
class SceneObject;
class Transform;
class ReadContext;

class Template {
  public:
    static constexpr const char* assetKind = "template";
    std::string name;                  // "animals/stag"
    std::string file;                  // where it was read from
    std::shared_ptr<const Json> root;  // the object node
};

// Writes an object node from a template file's parameters; throws ContentError (through ctx) on bad
// parameters. Generators are registered at start-up, before any scene loads.
using TemplateGenerator = std::function<Json(const Json& params, ReadContext& ctx)>;
void registerTemplateGenerator(const std::string& name, TemplateGenerator g);

// Reads content/templates/<name>.json and checks that it builds; a ContentError otherwise.
std::shared_ptr<Template> loadTemplate(const std::string& name);

// Copies a template into the running scene. Inside the call the copy's components are created and
// activated (if active); onBegin runs before their first frame. The copy is named after the template.
SceneObject& instantiate(const Template& t, Transform* parent = nullptr);
SceneObject& instantiate(const Template& t, const vec3& position, const quat& rotation,
                         Transform* parent = nullptr);

}  // namespace ws
