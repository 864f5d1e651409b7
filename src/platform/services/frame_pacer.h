// How often the screen is drawn, to spare the battery: play at the quality level's frame rate,
// menus and paused screens (the game says which, each frame) at 30 frames a second.
//
// The host asks due() once a frame with the frame's real time; a frame that is not due runs its
// logic but draws and presents nothing. A window also sleeps to the rate, so it runs no more
// frames than it draws.
#pragma once

namespace ws {

class FramePacer {
  public:
    static constexpr int kIdleRate = 30;

    // A menu or a paused screen is up. The game sets it; a scene that never does plays.
    bool idle = false;

    // Frames a second now, given the quality level's rate for play.
    int rate(int playRate) const { return idle && kIdleRate < playRate ? kIdleRate : playRate; }
    // Whether the frame that lasted `seconds` is drawn; counts it when it is.
    bool due(double seconds, int playRate);
    // Frames drawn since the program started.
    long drawn() const { return drawn_; }

  private:
    double sinceDraw_ = 1.0;  // the first frame is drawn
    long drawn_ = 0;
};

}  // namespace ws
