// The action camera: a camera of its own that takes the view during a shot, looks at a point (or
// follows an object), frames it from a distance, keeps out of walls and hands the view back after
// a while in real time. It can also ease the time scale toward a target while it has it.
//
// Bullets report to a preset (ActionCameraPreset), which decides what the camera does; the camera
// hands each fired bullet the preset at PresetIndex of its list.
#pragma once

#include <vector>

#include "platform/core/component.h"
#include "platform/core/math.h"
#include "platform/core/object.h"

namespace ws {

template <class T>
class TypeBuilder;
class Camera;
class Canvas;
class AS_BulletHiter;

// What a bullet tells about its flight. Derived presets (game side) drive the action camera.
class ActionCameraPreset : public Component {
  public:
    virtual void Shoot(SceneObject& /*bullet*/) {}
    virtual void FirstDetected(SceneObject& /*bullet*/, AS_BulletHiter& /*target*/, const vec3& /*point*/) {}
    virtual void TargetDetected(SceneObject& /*bullet*/, AS_BulletHiter& /*target*/, const vec3& /*point*/) {}
    virtual void TargetHited(SceneObject& /*bullet*/, AS_BulletHiter& /*target*/, const vec3& /*point*/) {}
    virtual void OnBulletDestroy() {}
};

class AS_ActionCamera : public Component {
  public:
    std::vector<Ref<ActionCameraPreset>> Presets;
    int PresetIndex = 0;

    bool InAction = false;
    bool Detected = false;
    bool HitTarget = false;
    Ref<SceneObject> ObjectLookAt;
    vec3 lookAtPosition{0.0f};
    Ref<SceneObject> ObjectLookAtRoot;
    vec3 PositionHit{0.0f};
    bool Follow = false;
    bool CollisionEnabled = false;
    float TimeDuration = 2.0f;  // real seconds in action
    double timeTemp = 0;        // real time the action began
    bool timeSetByASK = false;
    float timeScaleTarget = 1.0f;
    float SlowTimeDuration = 1.0f;  // real seconds of eased time
    double slowtimeTemp = 0;
    float LengthMult = 1.0f;
    vec3 CameraOffset{0.0f};
    float Length = 5.0f;           // base framing distance, metres
    float PositionDamping = 10;    // share of the gap to the goal closed per real second
    float GroundClearance = 0.6f;  // metres the camera keeps above the terrain
    // Once a target is struck the view backs off until the whole animal fills this share of the
    // picture's height.
    float TargetFill = 0.45f;
    // Canvases (the touch controls, the aim and the HUD's texts) not drawn while the camera has
    // the view. Their widgets and timers run on; they are only switched off, not deactivated.
    std::vector<Ref<Canvas>> HideWhileInAction;

    static void reflect(TypeBuilder<AS_ActionCamera>& t);
    void onBegin() override;
    void onLateFrame() override;

    // The preset to hand to a bullet being fired; null when none.
    ActionCameraPreset* presetForBullet() const;
    void SetPosition(const vec3& position, bool keep);
    void SetPositionDistance(const vec3& position, bool keep);
    // Takes the view: this camera on, every other enabled camera off and remembered.
    void setTarget();
    // Ends the action: the remembered cameras come back, this one goes off.
    void ClearTarget();
    // Forgets the shot's detections, ready for the next bullet.
    void ResetShot();

    const vec3& goalPosition() const { return goal_; }

  private:
    Camera* camera() const;
    // The camera's place kept out of the ground and on this side of anything between it and
    // what it looks at.
    vec3 clear(vec3 at) const;
    float framingLength() const;
    vec3 goal_{0.0f};
    std::vector<Ref<Camera>> switchedOff_;
    std::vector<Ref<Canvas>> hidden_;
    mutable float struckLength_ = 0;  // the framing of the struck animal, kept after it goes
};

}  // namespace ws
