/*
 * Steps a coroutine to its next wait or its end, handing its exception to the caller.
 */
#include "platform/core/sequence.h"

namespace ws {

void Sequence::resume() {
    if (!h_ || h_.done()) return;
    // Cleared first so that the previous wait can't be read as a new one.
    h_.promise().wait = {};
    h_.resume();
    if (h_.promise().error) {
        auto e = h_.promise().error;
        h_.promise().error = nullptr;
        std::rethrow_exception(e);
    }
}

}  // namespace ws
