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

fs::path toPath(const QString& path) { return fs::path(QFile::encodeName(path).toStdString()); }
QString fromPath(const fs::path& path) { return QFile::decodeName(QByteArray::fromStdString(path.string())); }

bool fail(QString* error, const QString& message)
{
    if (error)
        *error = message;
    RV_LOG_ERROR(message);
    return false;
}

bool syncDescriptor(const fs::path& path, bool folder)
{
    const int fd = ::open(path.c_str(), (folder ? O_RDONLY | O_DIRECTORY : O_RDONLY) | O_CLOEXEC | O_NOFOLLOW);
    if (fd < 0)
        return false;
    const bool ok = ::fsync(fd) == 0;
    ::close(fd);
    return ok;
}

// Copies the children of `from` into `to` (which exists). With `replace`, files already in `to` are
// replaced; folders are merged.
bool copyChildren(const fs::path& from, const fs::path& to, bool replace, const fs::path& skipFolder,
                  const QSet<QString>& skipNames, QString* error)
{
    std::error_code ec;
    for (fs::directory_iterator it(from, ec), end; !ec && it != end; it.increment(ec)) {
        const fs::path source = it->path();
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
            ec.clear();
            if (fs::is_symlink(targetStatus) || (fs::exists(targetStatus) && !fs::is_directory(targetStatus))) {
                if (!replace)
                    return fail(error, QStringLiteral("%1 already exists").arg(fromPath(target)));
                fs::remove_all(target, ec);
                if (ec)
                    return fail(error, QStringLiteral("!remove(%1): %2").arg(fromPath(target), QString::fromStdString(ec.message())));
            }
            fs::create_directory(target, ec);
            if (ec)
                return fail(error, QStringLiteral("!mkdir(%1): %2").arg(fromPath(target), QString::fromStdString(ec.message())));
            if (!copyChildren(source, target, replace, skipFolder, skipNames, error))
                return false;
            continue;
        }
        if (!fs::is_regular_file(status))
            continue;   // devices, pipes and sockets have no place in a package
        if (from == skipFolder && skipNames.contains(fromPath(source.filename())))
            continue;
        if (replace) {
            if (!RVPackageFiles::replaceFile(fromPath(source), fromPath(target), error))
                return false;
            continue;
        }
        fs::copy_file(source, target, fs::copy_options::none, ec);
        if (ec)
            return fail(error, QStringLiteral("!copy(%1, %2): %3")
                                   .arg(fromPath(source), fromPath(target), QString::fromStdString(ec.message())));
    }
    if (ec)
        return fail(error, QStringLiteral("!read folder(%1): %2").arg(fromPath(from), QString::fromStdString(ec.message())));
    return true;
}

bool isUnderSystemFolder(const fs::path& path)
{
    const fs::path normal = path.lexically_normal();
    for (const char* root : {"/proc", "/sys", "/dev"}) {
        const fs::path folder(root);
        auto [end, rest] = std::mismatch(folder.begin(), folder.end(), normal.begin(), normal.end());
        if (end == folder.end())
            return true;
    }
    return false;
}

} // namespace

namespace RVPackageFiles {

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
    if (ec || isUnderSystemFolder(file))
        return false;
    // Where a link leads counts too: /proc and /sys hold "regular files" that are memory or devices.
    const fs::path real = fs::canonical(file, ec);
    if (ec || isUnderSystemFolder(real))
        return false;
    return fs::is_regular_file(real, ec);
}

bool readPackageFile(const QString& path, qint64 maxBytes, QByteArray* data, QString* error)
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
    if (!file.open(fd, QIODevice::ReadOnly, QFileDevice::AutoCloseHandle)) {
        ::close(fd);
        return fail(error, QStringLiteral("!read(%1): %2").arg(path, file.errorString()));
    }
    // No further than the bound, should the file grow while it is read.
    *data = file.read(maxBytes + 1);
    if (file.error() != QFileDevice::NoError)
        return fail(error, QStringLiteral("!read(%1): %2").arg(path, file.errorString()));
    if (data->size() > maxBytes)
        return fail(error, QStringLiteral("%1 grew beyond %2 bytes while it was read").arg(path).arg(maxBytes));
    return true;
}

bool copyFolder(const QString& source, const QString& target, const QString& skipFolder, const QSet<QString>& skipNames,
                QString* error)
{
    std::error_code ec;
    const fs::path from = toPath(source);
    if (!fs::is_directory(fs::symlink_status(from, ec)))
        return fail(error, QStringLiteral("not a folder: %1").arg(source));
    const fs::path to = toPath(target);
    if (!fs::create_directory(to, ec) || ec)
        return fail(error, QStringLiteral("!mkdir(%1)").arg(target));
    const fs::path skip = skipFolder.isEmpty() ? fs::path() : from / toPath(skipFolder);
    return copyChildren(from, to, false, skip, skipNames, error);
}

bool mergeFolder(const QString& source, const QString& target, QString* error)
{
    std::error_code ec;
    const fs::path from = toPath(source);
    if (!fs::is_directory(fs::symlink_status(from, ec)))
        return fail(error, QStringLiteral("not a folder: %1").arg(source));
    const fs::path to = toPath(target);
    fs::create_directories(to, ec);
    if (ec || !fs::is_directory(to, ec))
        return fail(error, QStringLiteral("!mkdir(%1)").arg(target));
    return copyChildren(from, to, true, {}, {}, error);
}

bool replaceFile(const QString& source, const QString& target, QString* error)
{
    QFile in(source);
    if (!isRegularFile(source) || !in.open(QIODevice::ReadOnly))
        return fail(error, QStringLiteral("!open(%1): %2").arg(source, in.errorString()));
    // A link at the target is replaced, never written through.
    if (QFileInfo(target).isSymLink())
        QFile::remove(target);
    QSaveFile out(target);
    if (!out.open(QIODevice::WriteOnly))
        return fail(error, QStringLiteral("!open(%1): %2").arg(target, out.errorString()));
    char buffer[64 * 1024];
    qint64 n = 0;
    while ((n = in.read(buffer, sizeof buffer)) > 0)
        if (out.write(buffer, n) != n)
            break;
    if (n != 0 || !out.commit())
        return fail(error, QStringLiteral("!copy(%1, %2): %3").arg(source, target, out.errorString()));
    return true;
}

bool writeFile(const QString& path, const QByteArray& data, QString* error)
{
    QFile file(path);
    if (!file.open(QIODevice::WriteOnly | QIODevice::Truncate) || file.write(data) != data.size() || !file.flush())
        return fail(error, QStringLiteral("!write(%1): %2").arg(path, file.errorString()));
    return true;
}

bool syncFolder(const QString& folder) { return syncDescriptor(toPath(folder), true); }

bool syncTree(const QString& path)
{
    std::error_code ec;
    const fs::path root = toPath(path);
    const fs::file_status status = fs::symlink_status(root, ec);
    if (ec)
        return false;
    if (!fs::is_directory(status))
        return syncDescriptor(root, false);
    bool ok = true;
    for (fs::recursive_directory_iterator it(root, ec), end; !ec && it != end; it.increment(ec)) {
        const fs::file_status s = it->symlink_status(ec);
        if (fs::is_directory(s) || fs::is_regular_file(s))
            ok = syncDescriptor(it->path(), fs::is_directory(s)) && ok;
    }
    return !ec && syncDescriptor(root, true) && ok;
}

bool replaceEntry(const QString& staged, const QString& target, QString* error)
{
    std::error_code ec;
    const fs::path from = toPath(staged);
    const fs::path to = toPath(target);
    const fs::path parent = to.parent_path();
    const bool hadTarget = fs::exists(fs::symlink_status(to, ec));
    // Swapping the two in one step leaves no moment without a package under the name.
    if (hadTarget && ::renameat2(AT_FDCWD, from.c_str(), AT_FDCWD, to.c_str(), RENAME_EXCHANGE) == 0) {
        syncDescriptor(parent, true);
        fs::remove_all(from, ec);
        return true;
    }
    fs::path aside;
    if (hadTarget) {
        aside = toPath(uniqueSiblingPath(target, QStringLiteral("old")));
        fs::rename(to, aside, ec);
        if (ec)
            return fail(error, QStringLiteral("!rename(%1): %2").arg(target, QString::fromStdString(ec.message())));
    }
    fs::rename(from, to, ec);
    if (ec) {
        const QString message = QString::fromStdString(ec.message());
        if (hadTarget) {
            std::error_code back;
            fs::rename(aside, to, back);
        }
        return fail(error, QStringLiteral("!rename(%1, %2): %3").arg(staged, target, message));
    }
    syncDescriptor(parent, true);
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
