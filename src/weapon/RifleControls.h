// The fire, scope, zoom, reload and breath controls: reads the virtual buttons that the on-screen
// controls and the desktop keys hold (platform/input) and drives the rifle holder. Fire held down
// fires every frame (the rifle's own gate makes single shots of it); the others act once a press.
#pragma once

#include "platform/core/component.h"
#include "platform/core/reflect.h"

namespace ws {

class GunHanddle;

class RifleControls : public Component {
  public:
    Ref<GunHanddle> holder;  // found on this object when not set

    static void reflect(TypeBuilder<RifleControls>& t);
    void onBegin() override;
    void onFrame() override;

  private:
    // A press is a button that went down this frame, or is held now and was not at the last read:
    // a press made after this frame's controls ran (a later component) is still seen next frame.
    bool pressed(const char* name, bool& was);
    bool released(const char* name, bool& was);
    bool zoomIn_ = false, zoomOut_ = false, reload_ = false, breathDown_ = false, breathUp_ = false;
};

}  // namespace ws
