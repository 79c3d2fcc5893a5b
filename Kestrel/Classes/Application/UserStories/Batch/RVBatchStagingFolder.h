#pragma once
// A private folder (0700, a fresh random name) where batch outputs are written before they are
// moved into place; it goes, with what it holds, when its last holder lets go of it.
#include <QString>

#include <memory>

class RVBatchStagingFolder {
public:
    // A new hidden folder inside `folder`; none, with the system's errno in `systemError`, when it
    // cannot be made (a full disk: ENOSPC).
    static std::shared_ptr<RVBatchStagingFolder> make(const QString& folder, int* systemError);
    ~RVBatchStagingFolder();
    RVBatchStagingFolder(const RVBatchStagingFolder&) = delete;
    RVBatchStagingFolder& operator=(const RVBatchStagingFolder&) = delete;

    QString path() const { return m_path; }
    QString filePath(const QString& name) const;

private:
    explicit RVBatchStagingFolder(QString path) : m_path(std::move(path)) {}
    QString m_path;
};
