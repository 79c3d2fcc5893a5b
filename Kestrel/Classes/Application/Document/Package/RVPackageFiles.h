#pragma once
// File operations of package reading and writing. Links are never followed or copied: a package
// comes from outside, and a link in it could name any file on the disk.
#include <QSet>
#include <QString>

namespace RVPackageFiles {

// A single plain file name: not empty, not "." or "..", no separators (either kind), no NUL.
bool isPlainFileName(const QString& name);
// True when `path` names a regular file (after following links), not a folder, device or pipe,
// and neither it nor where it leads lies under /proc, /sys or /dev.
bool isRegularFile(const QString& path);

// Reads a file of a package into `data`: `path` itself must be a regular file, not a link (to a
// file elsewhere), a device or a pipe, of at most `maxBytes`. False, with `error` set, otherwise.
bool readPackageFile(const QString& path, qint64 maxBytes, QByteArray* data, QString* error = nullptr);

// Copies the folder `source` to `target` (which must not exist). Files directly inside
// `source`/`skipFolder` whose names are in `skipNames` are left out. Links are left out.
bool copyFolder(const QString& source, const QString& target, const QString& skipFolder = {},
                const QSet<QString>& skipNames = {}, QString* error = nullptr);
// Copies the content of `source` into the existing or new folder `target`, replacing files of the
// same name. Links in `source` are left out.
bool mergeFolder(const QString& source, const QString& target, QString* error = nullptr);
// Copies one file, replacing `target`, through a temporary file in the target's folder.
bool replaceFile(const QString& source, const QString& target, QString* error = nullptr);
bool writeFile(const QString& path, const QByteArray& data, QString* error = nullptr);

// Flushes every file and folder under `path`, and `path` itself, to the disk.
bool syncTree(const QString& path);
bool syncFolder(const QString& folder);

// A hidden, unused name beside `path`: ".<name, cut to 64>.<tag>-<random>".
QString uniqueSiblingPath(const QString& path, const QString& tag);

// Moves `staged` (a folder or file) to `target`, replacing what is there only once `staged` is in
// place: the two are swapped in one step where the file system can, else the old entry is moved
// aside first and put back when the move fails.
bool replaceEntry(const QString& staged, const QString& target, QString* error = nullptr);

// Removes a file or folder tree (links themselves, never what they point to).
void removeEntry(const QString& path);

} // namespace RVPackageFiles
