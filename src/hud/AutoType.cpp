#include "hud/AutoType.h"

namespace ws {

void AutoType::reflect(TypeBuilder<AutoType>& t) {
    t.field("letterPause", &AutoType::letterPause)
        .field("StartTime", &AutoType::StartTime)
        .field("guiText", &AutoType::guiText)
        .field("message1", &AutoType::message1)
        .field("message", &AutoType::message)
        .sequence("TypeText", &AutoType::TypeText);
}

void AutoType::onActivate() {
    message = message1;
    if (guiText) guiText->text = "";
    // A run left over from an earlier showing would type into the same text.
    stopSequence("TypeText");
    startSequence("TypeText");
}

Sequence AutoType::TypeText() {
    co_await waitSeconds(StartTime);
    for (char c : std::string(message)) {
        if (guiText) guiText->text += c;
        co_await nextFrame();
        co_await waitSeconds(letterPause);
    }
}

}  // namespace ws
