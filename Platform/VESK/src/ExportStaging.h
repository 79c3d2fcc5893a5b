#pragma once
// The private folder beside an export's target that holds the file until it is complete, named
// ".<target name>-XXXXXX". An export killed midway leaves its folder behind: the next export to
// the same name removes such leftovers, and only folders of exactly that name and content that
// are older than it and that no running export holds.
#include <QDateTime>
#include <QString>

namespace vesk {

class ExportStaging {
public:
    // Makes the folder beside `targetPath` and holds it (a lock) for as long as this lives.
    explicit ExportStaging(const QString& targetPath);
    ~ExportStaging();
    ExportStaging(const ExportStaging&) = delete;
    ExportStaging& operator=(const ExportStaging&) = delete;

    bool isValid() const { return m_fd >= 0; }
    // The system's errno when the folder could not be made (a full disk: ENOSPC), else 0.
    int systemError() const { return m_systemError; }
    // The file to write, inside the folder.
    QString filePath() const { return m_folder + QStringLiteral("/export"); }
    // Flushes the written file to the disk, renames it over the target and flushes the target's
    // folder; false with `error` (and the system's errno in `systemError`) set when a step fails.
    bool commit(QString* error, int* systemError = nullptr);

    // Removes the leftovers of interrupted exports to `targetPath` made before `before`.
    static void removeLeftovers(const QString& targetPath, const QDateTime& before);

private:
    QString m_target;
    QString m_folder;
    int m_fd = -1;
    int m_systemError = 0;
};

} // namespace vesk
