// Runs independent pieces of one job on a few threads: `work(i)` for every i below `count`, each
// exactly once, on at most `threads` threads (the caller's among them). Returns when all are done.
// Pieces must not share anything they write; what they produce must not depend on which thread
// ran them, so that a run gives the same result however the pieces were shared out.
#pragma once

#include <algorithm>
#include <atomic>
#include <cstddef>
#include <thread>
#include <vector>

namespace ws {

// The threads a content job may use: the device's cores, at most four (the loader and the
// renderer keep theirs), and one in a page without threads.
inline int contentThreads() {
#ifdef __EMSCRIPTEN__
    return 1;  // a page has no threads unless served cross-origin isolated
#else
    return std::clamp(int(std::thread::hardware_concurrency()), 1, 4);
#endif
}

template <class Work>
void parallelFor(size_t count, int threads, Work&& work) {
    threads = std::clamp(threads, 1, int(std::max<size_t>(count, 1)));
    std::atomic<size_t> next{0};
    auto run = [&] {
        for (size_t i; (i = next.fetch_add(1)) < count;) work(i);
    };
    std::vector<std::thread> pool;
    for (int t = 1; t < threads; ++t) pool.emplace_back(run);
    run();
    for (std::thread& t : pool) t.join();
}

}  // namespace ws
