/*
 * Copies, measures, flushes and swaps package files and folders with POSIX calls, std::filesystem
 * and Qt. copyFolder and mergeFolder share one recursive walk, copyChildren: the first creates its
 * target and refuses existing files, the second merges folders and replaces files through
 * replaceFile. Failures that carry a text go through fail, which logs them and fills the caller's
 * Failure. For a staged package to survive a power loss, syncTree must run on it before
 * replaceEntry, which flushes only the parent folder. No state is kept between calls.
 */
#include "Application/Document/Package/RVPackageFiles.h"

#include "RVFoundation/RVLog.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QSaveFile>
#include <QUuid>

#include <fcntl.h>
#include <sys/stat.h>
#include <stdio.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <cstring>
#include <filesystem>
#include <system_error>

namespace fs = std::filesystem;

namespace {

// Goes through Qt's file name encoding, as fromPath does on the way back, so both libraries name
// the same bytes on disk.
fs::path toPath(const QString& path) { return fs::path(QFile::encodeName(path).toStdString()); }
QString fromPath(const fs::path& path) { return QFile::decodeName(QByteArray::fromStdString(path.string())); }

using RVPackageFiles::Failure;

// Returns false in every case, so that a caller can log, fill `error` and leave in one statement.
bool fail(Failure* error, const QString& message, int systemError = 0)
{
    // A caller may pass no Failure; the message still reaches the log.
    if (error)
        *error = Failure{message, systemError};
    RV_LOG_ERROR(message);
    return false;
}

QString systemText(int errnoValue) { return QString::fromLocal8Bit(strerror(errnoValue)); }

// 0, or the errno of the open or flush that failed.
int syncDescriptor(const fs::path& path, bool folder)
{
    // O_DIRECTORY makes the open fail if a folder has meanwhile become something else, and
    // O_NOFOLLOW does the same for a link. Reading rights are enough for fsync.
    const int fd = ::open(path.c_str(), (folder ? O_RDONLY | O_DIRECTORY : O_RDONLY) | O_CLOEXEC | O_NOFOLLOW);
    if (fd < 0)
        return errno;
    // Taken before the close, which may set errno itself.
    const int result = ::fsync(fd) == 0 ? 0 : errno;
    ::close(fd);
    return result;
}

// Copies the regular file `from` to the new file `to` with its permissions; 0, or the errno of the
// call that failed. By hand, since std::filesystem reports a short copy (a full disk) as EIO.
int copyFileData(const fs::path& from, const fs::path& to)
{
    const int in = ::open(from.c_str(), O_RDONLY | O_NOFOLLOW | O_CLOEXEC);
    if (in < 0)
        return errno;
    struct stat status {};
    if (::fstat(in, &status) != 0) {
        // Saved first, since closing `in` may overwrite errno.
        const int e = errno;
        ::close(in);
        return e;
    }
    // O_EXCL refuses an entry that already exists, so nothing is overwritten here. The mask drops
    // the file type from the mode: 0100755 becomes 0755.
    const int out = ::open(to.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_NOFOLLOW | O_CLOEXEC, status.st_mode & 07777);
    if (out < 0) {
        const int e = errno;
        ::close(in);
        return e;
    }
    int result = 0;
    char buffer[64 * 1024];
    for (;;) {
        const ssize_t n = ::read(in, buffer, sizeof buffer);
        if (n < 0 && errno == EINTR)
            continue;
        // Zero is the end of the file and leaves the result 0; a negative count is a read error
        // other than an interruption.
        if (n <= 0) {
            result = n < 0 ? errno : 0;
            break;
        }
        // A write may take less than it was given. With n = 65536 and a first write of 40960, the
        // next one starts at buffer + 40960 with 24576 bytes left.
        for (ssize_t done = 0; done < n && !result;) {
            const ssize_t w = ::write(out, buffer + done, size_t(n - done));
            if (w < 0 && errno == EINTR)
                continue;
            if (w < 0)
                result = errno;
            else
                done += w;
        }
        if (result)
            break;
    }
    ::close(in);
    // Some file systems report a failed write only at close, so its result counts too, but it
    // doesn't hide an earlier error.
    if (::close(out) != 0 && !result)
        result = errno;
    return result;
}

// Copies the children of `from` into `to` (which exists). With `replace`, files already in `to` are
// replaced; folders are merged.
bool copyChildren(const fs::path& from, const fs::path& to, bool replace, const fs::path& skipFolder,
                  const QSet<QString>& skipNames, Failure* error, const RVPackageFiles::CopyProgress* progress = nullptr)
{
    std::error_code ec;
    // An error from opening, reading or advancing ends the loop as well; the check of `ec` after
    // the loop tells it from a normal end.
    for (fs::directory_iterator it(from, ec), end; !ec && it != end; it.increment(ec)) {
        // Looked at once per entry, so a file already being copied is finished before the copy
        // stops.
        if (progress && progress->cancelled && progress->cancelled->load())
            return fail(error, QStringLiteral("cancelled"));
        const fs::path source = it->path();
        // The type of the entry itself, not of what it links to; the link test below depends on
        // that.
        const fs::file_status status = it->symlink_status(ec);
        if (ec)
            break;
        const fs::path target = to / source.filename();
        if (fs::is_symlink(status)) {
            RV_LOG_WARNING(QStringLiteral("left out the link %1").arg(fromPath(source)));
            continue;
        }
        if (fs::is_directory(status)) {
            const fs::file_status targetStatus = fs::symlink_status(target, ec);
            // A target that does not exist yet is the usual case here, not an error.
            ec.clear();
            // A link to a folder has to go as well: create_directory would accept it as an
            // existing folder, and the children would land where the link leads.
            if (fs::is_symlink(targetStatus) || (fs::exists(targetStatus) && !fs::is_directory(targetStatus))) {
                if (!replace)
                    return fail(error, QStringLiteral("%1 already exists").arg(fromPath(target)));
                fs::remove_all(target, ec);
                if (ec)
                    return fail(error, QStringLiteral("!remove(%1): %2").arg(fromPath(target), QString::fromStdString(ec.message())), ec.value());
            }
            // An existing folder gives false with no error, which is how folders get merged; hence
            // only `ec` is tested.
            fs::create_directory(target, ec);
            if (ec)
                return fail(error, QStringLiteral("!mkdir(%1): %2").arg(fromPath(target), QString::fromStdString(ec.message())), ec.value());
            // The inner call has already logged the failure and filled `error`.
            if (!copyChildren(source, target, replace, skipFolder, skipNames, error, progress))
                return false;
            continue;
        }
        if (!fs::is_regular_file(status))
            continue;   // devices, pipes and sockets have no place in a package
        // Compares path text, which works because copyFolder builds `skipFolder` from the same
        // root as this walk: for source /a/P and skip folder C, both sides read /a/P/C. An empty
        // skipFolder matches no folder. Subfolders with a listed name are still copied, as they
        // were handled above.
        if (from == skipFolder && skipNames.contains(fromPath(source.filename())))
            continue;
        if (replace) {
            if (!RVPackageFiles::replaceFile(fromPath(source), fromPath(target), error))
                return false;
            // Called only in the replacing mode, after the file is in place.
            if (progress && progress->fileCopied)
                progress->fileCopied();
            continue;
        }
        if (const int e = copyFileData(source, target))
            return fail(error, QStringLiteral("!copy(%1, %2): %3").arg(fromPath(source), fromPath(target), systemText(e)), e);
    }
    if (ec)
        return fail(error, QStringLiteral("!read folder(%1): %2").arg(fromPath(from), QString::fromStdString(ec.message())), ec.value());
    return true;
}

// Decides by the path text alone, without touching the disk. Links must be resolved by the caller,
// as isRegularFile does.
bool isUnderSystemFolder(const fs::path& path)
{
    const fs::path normal = path.lexically_normal();
    for (const char* root : {"/proc", "/sys", "/dev"}) {
        const fs::path folder(root);
        // Compares whole path components, not characters: /proc/self/mem lies under /proc,
        // /process/x does not, and /tmp/../dev/null has already been normalized to /dev/null.
        auto [end, rest] = std::mismatch(folder.begin(), folder.end(), normal.begin(), normal.end());
        if (end == folder.end())
            return true;
    }
    return false;
}

} // namespace

namespace RVPackageFiles {

// RVPackageSaveJournal recognizes staging folders by this exact form (leading dot, name cut to 64,
// tag, 12 lowercase hex digits), so the two must change together. The name rests on randomness;
// the disk is not asked whether it is free.
QString uniqueSiblingPath(const QString& path, const QString& tag)
{
    const QFileInfo info(path);
    return info.absoluteDir().filePath(
        // Kept short so that a name near the file system's limit still has room beside it.
        QStringLiteral(".%1.%2-%3").arg(info.fileName().left(64), tag, QUuid::createUuid().toString(QUuid::Id128).left(12)));
}

bool isPlainFileName(const QString& name)
{
    return !name.isEmpty() && name != QLatin1String(".") && name != QLatin1String("..")
           && !name.contains(QLatin1Char('/')) && !name.contains(QLatin1Char('\\')) && !name.contains(QChar(0));
}

bool isRegularFile(const QString& path)
{
    if (path.isEmpty())
        return false;
    std::error_code ec;
    const fs::path file = fs::absolute(toPath(path), ec);
    // The path as given is tested before links are resolved, because a path such as
    // /proc/self/cwd/file leads out of /proc and would pass the second test.
    if (ec || isUnderSystemFolder(file))
        return false;
    // Where a link leads counts too: /proc and /sys hold "regular files" that are memory or devices.
    const fs::path real = fs::canonical(file, ec);
    if (ec || isUnderSystemFolder(real))
        return false;
    return fs::is_regular_file(real, ec);
}

// O_NONBLOCK keeps the open from waiting on a pipe that has no writer; the type check then turns
// the pipe away.
bool readPackageFile(const QString& path, qint64 maxBytes, QByteArray* data, Failure* error)
{
    // Opened without following a link at the name, and checked on the descriptor itself: what is
    // read is the file that was checked.
    const int fd = ::open(toPath(path).c_str(), O_RDONLY | O_NOFOLLOW | O_NONBLOCK | O_CLOEXEC);
    if (fd < 0)
        return fail(error, QStringLiteral("!open(%1): %2").arg(path, QString::fromLocal8Bit(strerror(errno))));
    struct stat status {};
    if (::fstat(fd, &status) != 0 || !S_ISREG(status.st_mode)) {
        ::close(fd);
        return fail(error, QStringLiteral("%1 is not a regular file").arg(path));
    }
    if (status.st_size > maxBytes) {
        ::close(fd);
        return fail(error, QStringLiteral("%1 is too large (%2 bytes, at most %3)").arg(path).arg(qint64(status.st_size)).arg(maxBytes));
    }
    QFile file;
    // Once this succeeds, `file` owns the descriptor and closes it on every return below. When it
    // fails, the descriptor is still ours to close.
    if (!file.open(fd, QIODevice::ReadOnly, QFileDevice::AutoCloseHandle)) {
        ::close(fd);
        return fail(error, QStringLiteral("!read(%1): %2").arg(path, file.errorString()));
    }
    // No further than the bound, should the file grow while it is read.
    *data = file.read(maxBytes + 1);
    if (file.error() != QFileDevice::NoError)
        return fail(error, QStringLiteral("!read(%1): %2").arg(path, file.errorString()));
    // One byte more than allowed was asked for, so growth shows: with maxBytes 100, a result of
    // 101 bytes means that the file passed the bound after its size was checked.
    if (data->size() > maxBytes)
        return fail(error, QStringLiteral("%1 grew beyond %2 bytes while it was read").arg(path).arg(maxBytes));
    return true;
}

bool copyFolder(const QString& source, const QString& target, const QString& skipFolder, const QSet<QString>& skipNames,
                Failure* error)
{
    std::error_code ec;
    const fs::path from = toPath(source);
    // symlink_status does not follow links, so a link to a folder is refused as a source.
    if (!fs::is_directory(fs::symlink_status(from, ec)))
        return fail(error, QStringLiteral("not a folder: %1").arg(source));
    const fs::path to = toPath(target);
    // False without an error means that the target already exists. Only the last folder is
    // created, so its parent must be there. If the copy fails later, what was copied so far stays
    // for the caller to remove.
    if (!fs::create_directory(to, ec) || ec)
        return fail(error, QStringLiteral("!mkdir(%1): %2").arg(target, QString::fromStdString(ec.message())), ec.value());
    const fs::path skip = skipFolder.isEmpty() ? fs::path() : from / toPath(skipFolder);
    return copyChildren(from, to, false, skip, skipNames, error);
}

RVZipFailure tallyFolder(const QString& folder, const RVZipLimits& limits, FolderTally* tally, QString* why)
{
    FolderTally counted;
    std::error_code ec;
    // Every return goes through here, success included, so `tally` and `why` are set each time;
    // after an early stop the tally holds the counts up to that point.
    const auto over = [&](RVZipFailure failure, const QString& message) {
        if (why)
            *why = message;
        if (tally)
            *tally = counted;
        return failure;
    };
    for (fs::recursive_directory_iterator it(toPath(folder), ec), end; !ec && it != end; it.increment(ec)) {
        // Links and special files count as entries too. A limit of 1000 lets 1000 entries pass and
        // stops at the 1001st.
        if (++counted.entries > limits.maxEntries)
            return over(RVZipFailure::TooManyEntries, QStringLiteral("more than %1 entries").arg(limits.maxEntries));
        const fs::file_status status = it->symlink_status(ec);
        if (ec)
            break;
        if (fs::is_regular_file(status)) {
            counted.bytes += int64_t(it->file_size(ec));
            if (ec)
                break;
            if (counted.bytes > limits.maxExpandedBytes)
                return over(RVZipFailure::TooLarge, QStringLiteral("more than %1 bytes").arg(limits.maxExpandedBytes));
        }
    }
    if (ec)
        return over(RVZipFailure::Unreadable, QStringLiteral("!read folder(%1): %2").arg(folder, QString::fromStdString(ec.message())));
    return over(RVZipFailure::None, {});
}

bool mergeFolder(const QString& source, const QString& target, Failure* error, const CopyProgress* progress)
{
    std::error_code ec;
    const fs::path from = toPath(source);
    if (!fs::is_directory(fs::symlink_status(from, ec)))
        return fail(error, QStringLiteral("not a folder: %1").arg(source));
    const fs::path to = toPath(target);
    fs::create_directories(to, ec);
    if (ec || !fs::is_directory(to, ec))
        return fail(error, QStringLiteral("!mkdir(%1)").arg(target), ec.value());
    // Files replaced before a failure or a cancellation stay replaced.
    return copyChildren(from, to, true, {}, {}, error, progress);
}

bool replaceFile(const QString& source, const QString& target, Failure* error)
{
    QFile in(source);
    if (!isRegularFile(source) || !in.open(QIODevice::ReadOnly))
        return fail(error, QStringLiteral("!open(%1): %2").arg(source, in.errorString()));
    // A link at the target is replaced, never written through.
    if (QFileInfo(target).isSymLink())
        QFile::remove(target);
    // Qt's file classes leave the errno of the system call that failed.
    errno = 0;
    // Writes to a temporary file that takes the target's name only at commit. Leaving without
    // commit discards it, so a failed copy does not leave a half-written target.
    QSaveFile out(target);
    if (!out.open(QIODevice::WriteOnly))
        return fail(error, QStringLiteral("!open(%1): %2").arg(target, out.errorString()), errno);
    char buffer[64 * 1024];
    qint64 n = 0;
    int written = 0;
    while ((n = in.read(buffer, sizeof buffer)) > 0)
        if (out.write(buffer, n) != n) {
            // Kept now, as later calls may change errno before the message is built.
            written = errno;
            break;
        }
    // n is 0 only if the source was read to its end and every write was complete. It is negative
    // after a read error and still positive after a short write, and in both cases commit is not
    // reached.
    if (n != 0 || !out.commit())
        return fail(error, QStringLiteral("!copy(%1, %2): %3").arg(source, target, out.errorString()), written ? written : errno);
    return true;
}

// Truncates and writes in place, unlike replaceFile, so a failure can leave a partial file. Empty
// data gives an empty file.
bool writeFile(const QString& path, const QByteArray& data, Failure* error)
{
    // Written by the descriptor: a write the disk refuses tells why (a full disk: ENOSPC).
    const int fd = ::open(toPath(path).c_str(), O_WRONLY | O_CREAT | O_TRUNC | O_CLOEXEC | O_NOFOLLOW, 0644);
    if (fd < 0) {
        const int e = errno;
        return fail(error, QStringLiteral("!open(%1): %2").arg(path, systemText(e)), e);
    }
    const char* bytes = data.constData();
    qint64 left = data.size();
    while (left > 0) {
        const ssize_t n = ::write(fd, bytes, size_t(left));
        if (n < 0 && errno == EINTR)
            continue;
        // A write of zero bytes sets no errno, so EIO stands in for it; retrying instead could
        // loop forever.
        if (n <= 0) {
            const int e = n < 0 ? errno : EIO;
            ::close(fd);
            return fail(error, QStringLiteral("!write(%1): %2").arg(path, systemText(e)), e);
        }
        bytes += n;
        left -= n;
    }
    if (::close(fd) != 0) {
        const int e = errno;
        return fail(error, QStringLiteral("!close(%1): %2").arg(path, systemText(e)), e);
    }
    return true;
}

// Flushes the folder's own list of names, which makes creations and renames in it last, not the
// contents of its files.
bool syncFolder(const QString& folder) { return syncDescriptor(toPath(folder), true) == 0; }

bool syncTree(const QString& path, Failure* error)
{
    std::error_code ec;
    const fs::path root = toPath(path);
    const fs::file_status status = fs::symlink_status(root, ec);
    if (ec)
        return fail(error, QStringLiteral("!stat(%1): %2").arg(path, QString::fromStdString(ec.message())), ec.value());
    int failed = 0;
    const auto sync = [&](const fs::path& entry, bool folder) {
        // The first failure alone is reported and kept; the remaining entries are still flushed.
        if (const int e = syncDescriptor(entry, folder); e && !failed) {
            failed = e;
            fail(error, QStringLiteral("!fsync(%1): %2").arg(fromPath(entry), systemText(e)), e);
        }
    };
    if (!fs::is_directory(status)) {
        sync(root, false);
        return failed == 0;
    }
    for (fs::recursive_directory_iterator it(root, ec), end; !ec && it != end; it.increment(ec)) {
        const fs::file_status s = it->symlink_status(ec);
        if (fs::is_directory(s) || fs::is_regular_file(s))
            sync(it->path(), fs::is_directory(s));
    }
    if (ec)
        return fail(error, QStringLiteral("!read folder(%1): %2").arg(path, QString::fromStdString(ec.message())), ec.value());
    // The iterator yields only what lies below the root, so the root needs its own flush.
    sync(root, true);
    return failed == 0;
}

bool replaceEntry(const QString& staged, const QString& target, Failure* error)
{
    std::error_code ec;
    const fs::path from = toPath(staged);
    const fs::path to = toPath(target);
    const fs::path parent = to.parent_path();
    // Asks about the entry itself, so a link that leads nowhere also counts as something to
    // replace.
    const bool hadTarget = fs::exists(fs::symlink_status(to, ec));
    // Swapping the two in one step leaves no moment without a package under the name.
    if (hadTarget && ::renameat2(AT_FDCWD, from.c_str(), AT_FDCWD, to.c_str(), RENAME_EXCHANGE) == 0) {
        syncDescriptor(parent, true);
        // After the swap the staged name holds the old entry, so this deletes the old package. The
        // parent is flushed first, so that the new one is recorded under its name before the old
        // one goes.
        fs::remove_all(from, ec);
        return true;
    }
    fs::path aside;
    if (hadTarget) {
        // Beside the target, so that the rename stays within one file system.
        aside = toPath(uniqueSiblingPath(target, QStringLiteral("old")));
        fs::rename(to, aside, ec);
        if (ec)
            return fail(error, QStringLiteral("!rename(%1): %2").arg(target, QString::fromStdString(ec.message())), ec.value());
    }
    fs::rename(from, to, ec);
    if (ec) {
        const QString message = QString::fromStdString(ec.message());
        const int code = ec.value();
        if (hadTarget) {
            // A separate code, so that putting the old entry back does not disturb the error being
            // reported.
            std::error_code back;
            fs::rename(aside, to, back);
        }
        return fail(error, QStringLiteral("!rename(%1, %2): %3").arg(staged, target, message), code);
    }
    syncDescriptor(parent, true);
    // Deleted last: until the new entry is in place and flushed, the old one can still be
    // recovered.
    if (hadTarget)
        fs::remove_all(aside, ec);
    return true;
}

void removeEntry(const QString& path)
{
    std::error_code ec;
    fs::remove_all(toPath(path), ec);
}

} // namespace RVPackageFiles
