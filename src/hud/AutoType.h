// A text that types itself out letter by letter each time its object is shown.
#pragma once

#include <string>

#include "platform/core/component.h"
#include "platform/core/registry.h"
#include "platform/core/sequence.h"
#include "platform/ui/text.h"

namespace ws {

class AutoType : public Component {
  public:
    static void reflect(TypeBuilder<AutoType>& t);

    float letterPause = 0.2f;  // seconds of game time after each letter
    float StartTime = 0.5f;    // seconds of game time before the first
    Ref<Text> guiText;
    std::string message1;  // the text to type
    std::string message;   // the text being typed

    void onActivate() override;
    Sequence TypeText();
};

}  // namespace ws
