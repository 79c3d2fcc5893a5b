#pragma once
// Threads for work that opens many small files, which do not wait on one another's opens.
#include <condition_variable>
#include <deque>
#include <functional>
#include <mutex>

// Opening and closing a file take the lock of the process's descriptor table, and with every
// core reading file headers that lock is most of the time spent. So these threads work in
// descriptor tables of their own, which start with the standard streams alone: files opened
// there are closed there, and no other descriptor of the process can be reached from them.
// Work run here must therefore open what it reads itself. Where the system grants no table of
// its own, a thread shares the process's.
//
// The threads are started as work asks for them and kept for the next work, since starting a
// thread costs more than waking one; each ends after half a minute without work.
class RVFileCheckingThreads {
public:
    static RVFileCheckingThreads& shared();

    // Runs `work` on the calling thread and on up to `helpers` of these threads at once, and
    // returns when every run has returned; `work` takes its share from a queue of its own, and
    // may find it empty. Says how many helpers ran it in a table of their own.
    int run(int helpers, const std::function<void()>& work);

private:
    RVFileCheckingThreads() = default;
    struct Job;
    void serve();

    std::mutex m_lock;
    std::condition_variable m_wake;       // for the threads: a job came
    std::condition_variable m_finished;   // for the callers: a job's last helper returned
    std::deque<Job*> m_jobs;              // jobs with helpers still wanted
    int m_idle = 0;   // threads waiting for a job
};
