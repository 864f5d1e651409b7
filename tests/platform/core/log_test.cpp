/*
 * Checks how log calls reach the installed sink, how repeated warnings are cut off while errors
 * are not, and what a failed assertion prints.
 */
#include "platform/core/log.h"

#include <gtest/gtest.h>

#include "support/log_capture.h"

namespace ws {
namespace {

TEST(Log, MessagesReachTheInstalledSinkWithLevelAndArea) {
    test::LogCapture log;
    logWarning("physics", "%s on '%s' is left out", "MeshCollider", "Ground/Rock");
    logInfo("audio", "sound is off");
    ASSERT_EQ(log.entries.size(), 2u);
    EXPECT_EQ(log.entries[0].level, LogLevel::Warning);
    EXPECT_EQ(log.text(), "physics: MeshCollider on 'Ground/Rock' is left out\naudio: sound is off\n");
}

TEST(Log, AWarningRepeatedEveryFrameIsShownAFewTimesThenSilenced) {
    test::LogCapture log;
    for (int frame = 0; frame < 100; ++frame) logWarning("anim", "no state \"Run\"");
    logWarning("anim", "no state \"Walk\"");  // another text is its own message
    // The limit's worth of plain lines, then one closing notice at index kLogRepeatLimit, then the
    // "Walk" line: limit + 2.
    ASSERT_EQ(log.entries.size(), size_t(kLogRepeatLimit + 2));
    EXPECT_EQ(log.entries[kLogRepeatLimit].text, "no state \"Run\" (repeated; not shown again)");
    EXPECT_EQ(log.entries.back().text, "no state \"Walk\"");
}

TEST(Log, ErrorsAreNeverSilenced) {
    test::LogCapture log;
    // This proves something only while 20 is above kLogRepeatLimit; raise the count along with the
    // limit.
    for (int i = 0; i < 20; ++i) logError("wildscope", "cannot open the screen");
    EXPECT_EQ(log.entries.size(), 20u);
}

TEST(LogDeathTest, AFailedAssertSaysWhereAndWhatToDo) {
    // The pattern is a regular expression matched against the dying process's error output, so the
    // plus signs of the condition are escaped.
    EXPECT_DEATH(WS_ASSERT(1 + 1 == 3, "fix the arithmetic"),
                 "assert: .*log_test.cpp:[0-9]+: 1 \\+ 1 == 3 is false: fix the arithmetic");
}

}  // namespace
}  // namespace ws
