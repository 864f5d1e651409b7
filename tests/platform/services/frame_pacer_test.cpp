// Which frames the pacer lets draw: as many as the rate asks for whatever the host's frame length,
// and no burst of drawing to catch up after a stall.
#include "platform/services/frame_pacer.h"

#include <gtest/gtest.h>

namespace ws {
namespace {

int drawnIn(FramePacer& p, double frame, int frames, int playRate) {
    int n = 0;
    for (int i = 0; i < frames; ++i) n += p.due(frame, playRate);
    return n;
}

TEST(FramePacer, DrawsAtItsRateWhateverTheFrameLength) {
    struct Case {
        bool idle;
        int playRate;
        double frame;  // seconds
        int frames, drawn;
    } cases[] = {
        {false, 60, 1.0 / 60, 600, 600}, {true, 60, 1.0 / 60, 600, 300}, {true, 60, 1.0 / 120, 1200, 300},
        {false, 30, 1.0 / 60, 600, 300}, {true, 30, 1.0 / 60, 600, 300}, {false, 60, 1.0 / 30, 300, 300},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << c.idle << " " << c.playRate << " " << c.frame);
        FramePacer p;
        p.idle = c.idle;
        EXPECT_NEAR(drawnIn(p, c.frame, c.frames, c.playRate), c.drawn, 1);
    }
}

TEST(FramePacer, AStallIsNotCaughtUpWithABurst) {
    FramePacer p;
    p.idle = true;
    drawnIn(p, 1.0 / 60, 60, 60);
    EXPECT_TRUE(p.due(2.0, 60));  // a two-second stall: that frame draws
    // ... and the second after it keeps the rate, one frame owed at most, instead of drawing every
    // frame until two seconds' worth are made up.
    const int after = drawnIn(p, 1.0 / 60, 60, 60);
    EXPECT_GE(after, 30);
    EXPECT_LE(after, 31);
}

}  // namespace
}  // namespace ws
