/*
 * Each frame it formats the remaining time first and subtracts the frame's time afterwards, so the
 * text shows what was left before this frame. GlobalScripts::GameStarted gates the countdown, and
 * GlobalScripts::timeOver both ends it and keeps the failure from being raised twice.
 */
#include "level/TimerF.h"

#include <cmath>

#include "hud/GamePlay_UI_Handler_B.h"
#include "platform/core/engine.h"
#include "platform/core/registry.h"
#include "platform/core/scene_object.h"
#include "state/GlobalScripts.h"

namespace ws {

Ref<TimerF> TimerF::timemanager;

void TimerF::reflect(TypeBuilder<TimerF>& t) {
    t.staticField("timemanager", &TimerF::timemanager)
        .field("time", &TimerF::time)
        .field("timerText", &TimerF::timerText)
        .field("Timeup", &TimerF::Timeup)
        .field("minutes", &TimerF::minutes)
        .field("seconds", &TimerF::seconds);
}

void TimerF::onCreate() {
    // Written on creation, so a level's own limit has to be stored after this runs or 300 replaces
    // it.
    time = 300;
    timemanager = this;
    // Almost frozen, not stopped, until the objective text starts typing.
    gameClock().timeScale = 0.0000001f;
}

void TimerF::onFrame() {
    if (GlobalScripts::timeOver || !GlobalScripts::GameStarted) return;
    // Whole minutes truncated, seconds rounded: 119.6 s reads "1:60".
    minutes = std::to_string(static_cast<int>(time) / 60);
    // At 95.3 s the minutes are 95 / 60 = 1 and the remainder 35.3 rounds to 35, giving "1:35".
    seconds = std::to_string(std::lround(std::fmod(time, 60.0f)));
    if (timerText) timerText->text = minutes + ":" + seconds;
    time -= gameClock().deltaTime;
    if (time < 10 && timerText) timerText->colour = Colour{1, 0, 0, 1};
    if (time <= 0 && !GlobalScripts::timeOver) {
        GlobalScripts::timeOver = true;
        if (Timeup) Timeup->setActive(true);
        if (GamePlay_UI_Handler_B::instance) GamePlay_UI_Handler_B::instance->Level_Failed();
    }
}

}  // namespace ws
