#pragma once
// Tells whether this process is the only running instance of the editor on one shared container.
// Every instance (the editor and its photo-library extension alike) holds a shared lock on a file in
// the container for its whole run; the question takes the lock exclusively for a moment, which
// succeeds only when nobody else holds it. Instances on other containers never count.
#include <QString>

#include <functional>

class RVInstanceLock {
public:
    // Opens "<container>/.RVRunningInstances.lock" and takes the shared lock (waits while another
    // instance is in its exclusive moment).
    explicit RVInstanceLock(const QString& containerDirectory);
    ~RVInstanceLock();
    RVInstanceLock(const RVInstanceLock&) = delete;
    RVInstanceLock& operator=(const RVInstanceLock&) = delete;

    bool isValid() const { return m_fd >= 0; }
    QString path() const { return m_path; }

    // Runs `work` only when no other instance holds the container, with every other instance kept
    // from starting until it returns. Answers whether it ran.
    bool runIfOnlyInstance(const std::function<void()>& work);

private:
    QString m_path;
    int m_fd = -1;
};
