// The objective panel's typewriter: builds the level's goal from its kill count and time limit
// and types it out letter by letter. Starting to type ends the near freeze of the level clock's
// creation.
#pragma once

#include <string>

#include "platform/core/component.h"
#include "platform/core/reflect.h"
#include "platform/ui/text.h"

namespace ws {

class TypingText : public Component {
  public:
    static void reflect(TypeBuilder<TypingText>& t);

    float TimePause = 0.05f;    // seconds of game time after each character
    std::string Complete_Text;  // typed so far
    std::string CharText;       // the characters to type
    Ref<Text> DlgBar_Text;      // where they appear

    void onBegin() override;
    void ShowDlgBar(std::string text);

    // The goal of level `level` with `kills` to make within `limitSeconds`; empty outside 0 to 29.
    static std::string ObjectiveText(int level, int kills, float limitSeconds);

  private:
    Sequence typeOut();
};

}  // namespace ws
