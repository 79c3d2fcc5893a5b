#include "RVBatchCheckThreads.h"

#include <algorithm>
#include <chrono>
#include <system_error>
#include <thread>
#include <unistd.h>

struct RVFileCheckingThreads::Job {
    const std::function<void()>* work = nullptr;
    int wanted = 0;
    int taken = 0;
    int running = 0;
    int privateTables = 0;
};

namespace {

constexpr auto kIdleEnd = std::chrono::seconds(30);

} // namespace

RVFileCheckingThreads& RVFileCheckingThreads::shared()
{
    // Never destroyed: idle threads may still wait on it while the process ends.
    static auto* threads = new RVFileCheckingThreads;
    return *threads;
}

int RVFileCheckingThreads::run(int helpers, const std::function<void()>& work)
{
    Job job;
    job.work = &work;
    job.wanted = std::max(0, helpers);
    if (job.wanted > 0) {
        const std::lock_guard<std::mutex> hold(m_lock);
        m_jobs.push_back(&job);
        for (int missing = job.wanted - m_idle; missing > 0; --missing) {
            try {
                std::thread([this] { serve(); }).detach();
            } catch (const std::system_error&) {
                break;   // no more threads to be had: those running share the work
            }
        }
        m_wake.notify_all();
    }
    work();
    std::unique_lock<std::mutex> hold(m_lock);
    // This thread's share ended when the work ran out: helpers that have not come for it need not.
    m_jobs.erase(std::remove(m_jobs.begin(), m_jobs.end(), &job), m_jobs.end());
    m_finished.wait(hold, [&job] { return job.running == 0; });
    return job.privateTables;
}

void RVFileCheckingThreads::serve()
{
    // A table of its own holding the standard streams alone.
    const bool ownTable = ::close_range(3, ~0U, CLOSE_RANGE_UNSHARE) == 0;
    std::unique_lock<std::mutex> hold(m_lock);
    for (;;) {
        ++m_idle;
        const bool woken = m_wake.wait_for(hold, kIdleEnd, [this] { return !m_jobs.empty(); });
        --m_idle;
        if (!woken)
            return;
        Job* job = m_jobs.front();
        if (++job->taken == job->wanted)
            m_jobs.pop_front();
        ++job->running;
        job->privateTables += ownTable;
        hold.unlock();
        (*job->work)();
        hold.lock();
        if (--job->running == 0)
            m_finished.notify_all();
    }
}
