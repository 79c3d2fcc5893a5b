#pragma once
// Hidden staging copies of saves that did not finish (the editor was killed, the machine went
// down). Each save notes its staging folder in the data folder while it runs; the next start
// removes what such notes name, and the next save of a package removes the staging folders beside
// it. Only folders with the writer's exact name pattern and layout are removed.
#include <QString>

namespace RVPackageSaveJournal {

// Notes that `staging` is being written, for as long as it lives. The note stays locked meanwhile,
// so that another running editor leaves the staging folder alone.
class Note {
public:
    explicit Note(const QString& staging);
    ~Note();
    Note(const Note&) = delete;
    Note& operator=(const Note&) = delete;

private:
    QString m_path;
    int m_fd = -1;
};

// True when `path` is a staging folder the writer made for `packageName`.
bool isStagingFolder(const QString& path, const QString& packageName);
// Removes the staging folders left beside `packagePath` by interrupted saves.
void removeLeftoversBeside(const QString& packagePath);
// Removes every staging folder named by a note of an earlier run, and the notes.
void removeLeftoversOfEarlierRuns();

} // namespace RVPackageSaveJournal
