#pragma once
// Rows of a picture split over threads, for the passes that run on a decoded camera picture.
#include <algorithm>
#include <thread>
#include <vector>

namespace vesk {

// The threads a pass over a camera picture takes: every core, at most eight.
inline int rowThreads()
{
    return int(std::clamp(std::thread::hardware_concurrency(), 1u, 8u));
}

// Rows [0, rows) split over `threads`; `work(first, end, slot)` for each share, the first on the
// calling thread.
template <typename Work>
void acrossThreads(int rows, int threads, Work work)
{
    std::vector<std::thread> running;
    const int per = (rows + threads - 1) / threads;
    for (int t = 1; t < threads; ++t) {
        const int first = t * per, end = std::min(rows, first + per);
        if (first < end)
            running.emplace_back([&work, first, end, t] { work(first, end, t); });
    }
    work(0, std::min(rows, per), 0);
    for (std::thread& thread : running)
        thread.join();
}

} // namespace vesk
