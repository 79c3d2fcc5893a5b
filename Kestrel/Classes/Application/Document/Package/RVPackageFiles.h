#pragma once
// File operations of package reading and writing. Links are never followed or copied: a package
// comes from outside, and a link in it could name any file on the disk.
#include "RVCore/RVZipArchiveHelper.h"

#include <QSet>
#include <QString>

#include <atomic>
#include <cstdint>
#include <functional>

namespace RVPackageFiles {

// Why a file operation failed: a text for the log, and the system's errno when it gave one (a full
// disk: ENOSPC), for the text the user reads.
struct Failure {
    QString detail;
    int systemError = 0;
};

// A single plain file name: not empty, not "." or "..", no separators (either kind), no NUL.
bool isPlainFileName(const QString& name);
// True when `path` names a regular file (after following links), not a folder, device or pipe,
// and neither it nor where it leads lies under /proc, /sys or /dev.
bool isRegularFile(const QString& path);

// Reads a file of a package into `data`: `path` itself must be a regular file, not a link (to a
// file elsewhere), a device or a pipe, of at most `maxBytes`. False, with `error` set, otherwise.
bool readPackageFile(const QString& path, qint64 maxBytes, QByteArray* data, Failure* error = nullptr);

// Copies the folder `source` to `target` (which must not exist). Files directly inside
// `source`/`skipFolder` whose names are in `skipNames` are left out. Links are left out.
bool copyFolder(const QString& source, const QString& target, const QString& skipFolder = {},
                const QSet<QString>& skipNames = {}, Failure* error = nullptr);
// What a folder holds: its entries (files and folders, at every depth) and its files' bytes.
struct FolderTally {
    int64_t entries = 0;
    int64_t bytes = 0;
};
// Counts what lies under `folder` against the limits of a zipped package (entries and expanded
// bytes), stopping at the first excess: a folder package is held to the limits of its zipped form.
// None, or the limit passed (`why` tells by how much).
RVZipFailure tallyFolder(const QString& folder, const RVZipLimits& limits, FolderTally* tally, QString* why = nullptr);

// A long copy's report: `cancelled` stops it (the copy then fails), `fileCopied` hears of each file.
struct CopyProgress {
    const std::atomic<bool>* cancelled = nullptr;
    std::function<void()> fileCopied;
};

// Copies the content of `source` into the existing or new folder `target`, replacing files of the
// same name. Links in `source` are left out.
bool mergeFolder(const QString& source, const QString& target, Failure* error = nullptr,
                 const CopyProgress* progress = nullptr);
// Copies one file, replacing `target`, through a temporary file in the target's folder.
bool replaceFile(const QString& source, const QString& target, Failure* error = nullptr);
bool writeFile(const QString& path, const QByteArray& data, Failure* error = nullptr);

// Flushes every file and folder under `path`, and `path` itself, to the disk.
bool syncTree(const QString& path, Failure* error = nullptr);
bool syncFolder(const QString& folder);

// A hidden, unused name beside `path`: ".<name, cut to 64>.<tag>-<random>".
QString uniqueSiblingPath(const QString& path, const QString& tag);

// Moves `staged` (a folder or file) to `target`, replacing what is there only once `staged` is in
// place: the two are swapped in one step where the file system can, else the old entry is moved
// aside first and put back when the move fails.
bool replaceEntry(const QString& staged, const QString& target, Failure* error = nullptr);

// Removes a file or folder tree (links themselves, never what they point to).
void removeEntry(const QString& path);

} // namespace RVPackageFiles
