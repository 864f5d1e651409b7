#include "platform/services/frame_pacer.h"

#include <algorithm>

namespace ws {

bool FramePacer::due(double seconds, int playRate) {
    const double period = 1.0 / rate(playRate);
    sinceDraw_ += seconds;
    // A hair of slack, so a window's frame that slept a little short of the period still draws.
    if (sinceDraw_ < period * 0.999) return false;
    // The time past the period counts toward the next frame, but never more than a period: a long
    // stall is not caught up with a burst of drawing.
    sinceDraw_ = std::min(sinceDraw_ - period, period);
    ++drawn_;
    return true;
}

}  // namespace ws
