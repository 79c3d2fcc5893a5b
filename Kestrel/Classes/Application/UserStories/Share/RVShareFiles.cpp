/*
 * Hands out a fresh subfolder per share inside one root folder held in a function static. The root
 * is made on first use, and dropping it, by removeAll or at normal process exit, deletes the
 * shares with it.
 */
#include "RVShareFiles.h"

#include <QDir>
#include <QStandardPaths>
#include <QTemporaryDir>

#include <memory>

namespace {

std::unique_ptr<QTemporaryDir>& root()
{
    static std::unique_ptr<QTemporaryDir> folder;
    return folder;
}

} // namespace

QString RVShareFiles::newShareFolder()
{
    auto& folder = root();
    if (!folder || !folder->isValid()) {
        QString base = QStandardPaths::writableLocation(QStandardPaths::RuntimeLocation);
        if (base.isEmpty() || !QDir(base).exists())
            base = QDir::tempPath();
        // QTemporaryDir makes its folder 0700 under a name nobody can guess.
        folder = std::make_unique<QTemporaryDir>(QDir(base).filePath(QStringLiteral("CorvaneVarion-share-XXXXXX")));
        if (!folder->isValid())
            return {};
    }
    QTemporaryDir share(QDir(folder->path()).filePath(QStringLiteral("share-XXXXXX")));
    if (!share.isValid())
        return {};
    // Without this the subfolder would be deleted as `share` goes out of scope, before the caller
    // could write into it.
    share.setAutoRemove(false);   // the root folder removes it
    return share.path();
}

void RVShareFiles::removeAll()
{
    root().reset();
}
