#pragma once
// Marks a package as open in this editor: a lock file beside it (".<name>.lock") that holds the
// holder's process id and is locked with flock while the document is open. The system releases
// the lock of a process that ends, so a file left by one that crashed is simply taken over.
#include <QString>

#include <cstdint>

class RVPackageLock {
public:
    RVPackageLock() = default;
    ~RVPackageLock() { release(); }
    RVPackageLock(const RVPackageLock&) = delete;
    RVPackageLock& operator=(const RVPackageLock&) = delete;

    // Takes the lock of `packagePath` (letting go of any other this object held). False when
    // another process holds it; `holder` then tells its process id (0 when unknown). A folder
    // where no lock file can be made leaves the package unlocked, and the answer true.
    bool acquire(const QString& packagePath, int64_t* holder = nullptr);
    void release();
    bool holds() const { return m_fd >= 0; }
    QString packagePath() const { return m_packagePath; }

    static QString lockPathFor(const QString& packagePath);

private:
    int m_fd = -1;
    QString m_packagePath;
    QString m_lockPath;
};
