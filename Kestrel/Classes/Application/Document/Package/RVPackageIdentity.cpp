/*
 * Reads the stat fields that tell one saved state of a package from another, so that two results
 * can be compared; a default result, with `exists` false, means that nothing could be read.
 */
#include "Application/Document/Package/RVPackageIdentity.h"

#include "Application/Document/Package/RVDocumentPackageFormat.h"

#include <QDir>
#include <QFile>

#include <sys/stat.h>

RVPackageIdentity RVPackageIdentity::of(const QString& packagePath)
{
    struct stat status {};
    if (::lstat(QFile::encodeName(packagePath).constData(), &status) != 0)
        return {};
    // A folder's own times need not change when a file inside is rewritten, so `status` is read
    // again from the property list within.
    if (S_ISDIR(status.st_mode)) {
        const QString info = QDir(QDir(packagePath).filePath(RVDocumentPackage::kContents)).filePath(RVDocumentPackage::kInfoPlist);
        if (::lstat(QFile::encodeName(info).constData(), &status) != 0)
            return {};
    }
    RVPackageIdentity identity;
    identity.exists = true;
    identity.device = uint64_t(status.st_dev);
    identity.inode = uint64_t(status.st_ino);
    identity.modifiedNs = int64_t(status.st_mtim.tv_sec) * 1000000000 + int64_t(status.st_mtim.tv_nsec);
    identity.changedNs = int64_t(status.st_ctim.tv_sec) * 1000000000 + int64_t(status.st_ctim.tv_nsec);
    identity.size = int64_t(status.st_size);
    return identity;
}
