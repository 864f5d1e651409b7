/*
 * Builds the text of the level's goal and reveals it one character at a time in a text element.
 * onBegin picks the text: the name of the current level when an objective tracker exists,
 * otherwise a sentence that ObjectiveText assembles from the word tables, the kill count and the
 * time limit. Either way it goes through ShowDlgBar, which resets the shared strings and starts
 * the typeOut sequence. typeOut then moves characters from CharText to Complete_Text, with a wait
 * after each.
 */
#include "hud/TypingText.h"

#include <cmath>
#include <cstdio>
#include <cstdlib>

#include "hud/GamePlay_UI_Handler_B.h"
#include "level/LevelsContoller_B.h"
#include "level/ObjectiveHandler.h"
#include "level/level_table.h"
#include "platform/core/engine.h"
#include "platform/core/registry.h"
#include "state/GlobalScripts.h"

namespace ws {

void TypingText::reflect(TypeBuilder<TypingText>& t) {
    t.field("TimePause", &TypingText::TimePause)
        .field("Complete_Text", &TypingText::Complete_Text)
        .field("CharText", &TypingText::CharText)
        .field("DlgBar_Text", &TypingText::DlgBar_Text)
        .op("ShowDlgBar", &TypingText::ShowDlgBar);
}

namespace {

// The shortest decimal that reads back as the same float: 120 reads "120", 90.5 "90.5".
std::string plainNumber(float v) {
    // Ample for both formats: the whole-number branch writes at most a sign and nine digits, and
    // "%g" with nine digits stays short too.
    char buf[32];
    // Whole numbers need their own branch because "%g" would turn to exponents: 120 with two
    // digits prints "1.2e+02", which reads back as 120 and would be accepted.
    if (std::nearbyint(v) == v && std::fabs(v) < 1e9f) {
        std::snprintf(buf, sizeof buf, "%.0f", v);
        return buf;
    }
    // Tries one significant digit more each time. For 90.5 the one-digit and two-digit forms read
    // back as other numbers, and three digits give "90.5". Nine digits are enough to tell any two
    // floats apart, so the loop needs no further step.
    for (int digits = 1; digits <= 9; ++digits) {
        std::snprintf(buf, sizeof buf, "%.*g", digits, v);
        if (std::strtof(buf, nullptr) == v) break;
    }
    return buf;
}

// The words around the kill count and the limit of each hunt level, spaces as the game has them.
struct HuntText {
    const char* prefix;
    const char* middle;
    const char* ending;
};
// Indexed by level from 0. The parts are joined without added spaces, so each row carries its own:
// row 0 with 5 kills and 120 seconds gives "Hunt down  5 Stag that are showing on your map  With
// In 120 Seconds".
const HuntText kHunt[levels::kHuntLevels] = {
    {"Hunt down  ", " Stag that are showing on your map  With In ", " Seconds"},
    {"Hunt down  ", " Bear that are showing on your map  With In ", " Seconds"},
    {"Hunt down  ", " Deer that are showing on your map  With In ", " Seconds"},
    {"Hunt down  ", " Elephant that are showing on your map  With In ", "Seconds"},
    {"Hunt down", "Boar that are showing on your map  With In ", "Seconds"},
    {"Hunt down  ", " Hippo that are showing on your map With In ", " Seconds"},
    {"Hunt down  ", " Lion that are showing on your map With In ", " Seconds"},
    {"Hunt down  ", " Rhinoceros that are showing on your map With In ", " Seconds"},
    {"Hunt down  ", " Zebra that are showing on your map With In ", " Seconds"},
    {"Hunt down  ", " Wolf that are showing on your map With In ", " Seconds"},
    {"Hunt down  ", " Rhinoceros that are showing on your map With In ", " Seconds"},
    {"Hunt down  ", " Hippo that are showing on your map With In ", " Seconds"},
    {"Hunt down  ", " Lion that are showing on your map With In ", " Seconds"},
    {"Hunt down  ", " Stags that are showing on your map With In ",
     " Seconds With A BRAIN SHOT by using Infrared Button."},
    {"Hunt down  ", " Bear that are showing on your map With In ",
     " Seconds With A HEART SHOT by using Infrared Button."},
};

// The missions name their mixed animals in fixed words; indexed by level − 15.
const char* const kMission[levels::kMissionLevels] = {
    "Hunt down 1 Stag, 1 Bear and 1 Zebra that are showing on your map With In ",
    "Hunt down 2 Pigs, 1 Deer and 1 Boar that are showing on your map With In ",
    "Hunt down 1 Elephant, 2 Fox, 1 Lion and 1 Wolf that are showing on your map With In ",
    "Hunt down 2 Rhinoceros, 2 Elephants and 2 Hippopotamus that are showing on your map With In ",
    "Hunt down 2 Lion, 2 Stag, 1 Wolf and 2 Boar that are showing on your map With In ",
    "Hunt down 1 Deer, 2 Elephant,2 Fox, 2 Zebra and 1 Lion that are showing on your map With In ",
    "Hunt down 2 Bear, 2 Boar, 1 Fox, 2 Wolf, 1 Zebra and 1 Lion that are showing on your map With In ",
    "Hunt down 2 Elephant, 1 Hippo, 1 Pig, 1 Rhino, 1 Wolf, 2 Lion, 1 Boar and 1 Deer that are showing on "
    "your "
    "map With In ",
    "Hunt down 1 Elephant, 2 Fox, 1 Lion and 1 Wolf that are showing on your map With In ",
    "Hunt down 1 Deer, 2 Elephant,2 Fox, 2 Zebra and 1 Lion that are showing on your map With In ",
    "Hunt down 2 Lion, 2 Stag, 1 Wolf and 2 Boar that are showing on your map With In ",
    "Hunt down 2 Pigs, 1 Deer and 1 Boar that are showing on your map With In ",
    "Hunt down 2 Bear, 2 Boar, 1 Fox, 2 Wolf, 1 Zebra and 1 Lion that are showing on your map With In ",
    "Hunt down 2 Rhinoceros, 2 Elephants and 2 Hippopotamus that are showing on your map With In ",
    "Hunt down 2 Elephant, 1 Hippo, 1 Pig, 1 Rhino, 1 Wolf, 2 Lion, 1 Boar and 1 Deer  that are showing on "
    "your "
    "map With In ",
};

}  // namespace

std::string TypingText::ObjectiveText(int level, int kills, float limitSeconds) {
    // Both tests are needed: an index outside the levels must not reach the table merely because
    // it is no mission.
    if (levels::isLevel(level) && !levels::isMission(level)) {
        const HuntText& h = kHunt[level];
        return h.prefix + std::to_string(kills) + h.middle + plainNumber(limitSeconds) + h.ending;
    }
    // The mission sentences already contain their numbers, so kills is ignored here. Level 15 with
    // a limit of 90.5 ends in "With In 90.5 Seconds".
    if (levels::isLevel(level))
        return kMission[levels::position(level)] + plainNumber(limitSeconds) + " Seconds";
    return "";
}

void TypingText::onBegin() {
    const int L = GlobalScripts::CurrLevelIndex;
    if (!levels::isLevel(L)) return;
    // A campaign level tells its own story.
    if (ObjectiveHandler* tracker = ObjectiveHandler::instance.get()) {
        // With a tracker but no current level nothing is typed, and the hunt text is not used as a
        // fallback.
        if (const Level* level = tracker->level()) ShowDlgBar(level->Name);
        return;
    }
    const GamePlay_UI_Handler_B* hud = GamePlay_UI_Handler_B::instance.get();
    const LevelsContoller_B* level = LevelsContoller_B::instance.get();
    // A missing controller or a list too short for this level gives 0 here and for the limit, so a
    // text is still shown.
    const int kills = hud && L < static_cast<int>(hud->kills.size()) ? hud->kills[L] : 0;
    const float limit = level && L < static_cast<int>(level->TimeCount.size()) ? level->TimeCount[L] : 0;
    ShowDlgBar(ObjectiveText(L, kills, limit));
}

// Replaces the text being shown. The strings are reset and the element is emptied before it is
// enabled, so the previous text does not appear again.
void TypingText::ShowDlgBar(std::string text) {
    // The waits in typeOut run on game time, so a clock left nearly frozen would hold up the
    // typing.
    gameClock().timeScale = 1;
    Complete_Text.clear();
    CharText = std::move(text);
    if (DlgBar_Text) {
        DlgBar_Text->text = "";
        DlgBar_Text->setEnabled(true);
    }
    startSequence(typeOut(), "typeOut");
}

Sequence TypingText::typeOut() {
    gameClock().timeScale = 1;
    // Iterates over a copy that lives as long as the loop. The sequence is suspended between
    // characters, and a ShowDlgBar call in that gap replaces CharText, which would invalidate
    // iterators into it.
    for (char c : std::string(CharText)) {
        Complete_Text += c;
        if (DlgBar_Text) DlgBar_Text->text = Complete_Text;
        co_await waitSeconds(TimePause);
    }
    // One more pause after the last character: 20 characters at 0.05 s take about 1.05 s.
    co_await waitSeconds(TimePause);
}

}  // namespace ws
