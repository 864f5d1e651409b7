// A push button: a tap (down and up over it) runs its listeners, if it is interactable.
#pragma once

#include <functional>
#include <vector>

#include "platform/ui/selectable.h"
#include "platform/ui/ui_call.h"

namespace ws {

class Button : public Selectable {
  public:
    static void reflect(TypeBuilder<Button>& t);

    std::vector<UiCall> onClick;  // from the scene file; run before the code listeners

    // Plays before any listener of any button when set (the host wires the click sound here).
    static std::function<void()> clickSound;

    void addListener(std::function<void()> f) { listeners_.push_back(std::move(f)); }
    void removeAllListeners() { listeners_.clear(); }
    // What a tap does: when active and interactable, the click sound, then every listener.
    void click();

    void onPointerClick(const PointerEventData& e) override;

  private:
    std::vector<std::function<void()>> listeners_;
};

}  // namespace ws
