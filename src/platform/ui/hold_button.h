// An on-screen button that holds a virtual input button ("Fire") for as long as a finger is on it.
// Read it through Input: getButton("Fire"), getButtonDown("Fire").
#pragma once

#include <string>

#include "platform/ui/selectable.h"

namespace ws {

class HoldButton : public Selectable {
  public:
    static void reflect(TypeBuilder<HoldButton>& t);

    std::string button = "Fire";

    void onDeactivate() override;
    void onPointerDown(const PointerEventData& e) override;
    void onPointerUp(const PointerEventData& e) override;

  private:
    bool holding_ = false;
    void setHolding(bool on);
};

}  // namespace ws
