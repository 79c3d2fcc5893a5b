#pragma once
// Pending dodge-and-burn work of the process: workers enter before they start and leave when they
// end; notifyOnQueue runs a block on the main thread once nothing is pending (at once when idle).
#include <functional>
#include <mutex>
#include <vector>

class RVDodgeBurnDispatchGroup {
public:
    static RVDodgeBurnDispatchGroup& shared();

    void enter();
    void leave();
    bool isIdle() const;
    // The block runs once on the main thread after the pending work has finished.
    void notifyOnQueue(std::function<void()> block);

private:
    mutable std::mutex m_mutex;
    int m_pending = 0;
    std::vector<std::function<void()>> m_waiting;
};
