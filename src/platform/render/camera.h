// A view into the scene. Cameras draw in order of `depth` (lowest first), each over what the
// previous ones drew, so an overlay camera (the rifle, a thermal view) sits on the main one.
//
// Screen points are in pixels from the bottom-left corner of the window, with z in metres in front
// of the camera, so the centre of the screen at 10 m is (width / 2, height / 2, 10).
#pragma once

#include "platform/core/codec.h"
#include "platform/core/component.h"
#include "platform/core/math.h"

namespace ws {

template <class T>
class TypeBuilder;
class Scene;

enum class ClearMode { Skybox, Colour, DepthOnly, Nothing };

template <>
struct EnumNames<ClearMode> {
    static constexpr const char* list[] = {"skybox", "colour", "depth", "none"};
    static constexpr const char* const* names = list;
    static constexpr int count = 4;
};

struct ScreenRay {
    vec3 origin;
    vec3 direction;  // unit length
};

class Camera : public Component {
  public:
    float depth = 0;       // drawing order
    int cullingMask = -1;  // bit n set: objects of layer n are drawn
    ClearMode clearMode = ClearMode::Skybox;
    Colour backgroundColour{0.19f, 0.3f, 0.47f, 1};  // the clear colour, also behind a missing sky
    float fieldOfView = 60;                          // vertical, degrees
    // A screen narrower than this (width / height) widens the view so that it spans as much across
    // as `fieldOfView` does at this shape: what a landscape view frames stays in a portrait one.
    // 0: the vertical view is always `fieldOfView`.
    float minAspect = 0;
    float nearClip = 0.3f, farClip = 1000;  // metres
    vec4 viewport{0, 0, 1, 1};  // x, y, width, height as fractions of the screen, from bottom-left

    static void reflect(TypeBuilder<Camera>& t);
    void onActivate() override;
    void onDeactivate() override;

    // The camera tagged "MainCamera" that is enabled, or else the first enabled one; null when none.
    static Camera* main(Scene& scene);

    // The screen the camera draws to, in pixels; the renderer sets it every frame it draws.
    void setScreenSize(int width, int height);
    // The size a camera assumes until it is first drawn: the host sets it to its surface's, so that
    // a headless run that draws only its last frame projects with the right shape before then.
    static void setDefaultScreenSize(int width, int height);
    int screenWidth() const { return screenW_ ? screenW_ : defaultW_; }
    int screenHeight() const { return screenH_ ? screenH_ : defaultH_; }
    // The camera's part of the screen: x, y, width, height in pixels from the bottom-left.
    glm::ivec4 pixelRect() const;
    float aspect() const;
    // The vertical view it draws with, in degrees: `fieldOfView`, widened by `minAspect`.
    float verticalView() const;

    mat4 viewMatrix() const;
    mat4 projectionMatrix() const { return projectionMatrix(farClip); }
    // The projection with the far plane at `far` metres (a quality level's draw distance).
    mat4 projectionMatrix(float far) const;

    vec3 worldToScreenPoint(const vec3& world) const;
    vec3 screenToWorldPoint(const vec3& screen) const;
    ScreenRay screenPointToRay(const vec2& screen) const;

  private:
    friend class Renderer;
    static inline int defaultW_ = 1280, defaultH_ = 720;
    int screenW_ = 0, screenH_ = 0;  // 0 until drawn: the default
    int rosterIndex_ = -1;
};

}  // namespace ws
