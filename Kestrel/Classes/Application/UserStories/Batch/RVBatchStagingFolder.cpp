/*
 * Creates a uniquely named hidden folder with mkdtemp and ties its removal to the lifetime of a
 * shared owner.
 */
#include "RVBatchStagingFolder.h"

#include <QDir>
#include <QFile>

#include <cerrno>
#include <cstdlib>

std::shared_ptr<RVBatchStagingFolder> RVBatchStagingFolder::make(const QString& folder, int* systemError)
{
    QByteArray pattern = QFile::encodeName(QDir(folder).filePath(QStringLiteral(".batch-XXXXXX")));
    // mkdtemp replaces the X's in pattern's own buffer, so pattern holds the real path afterwards.
    if (!::mkdtemp(pattern.data())) {
        if (systemError)
            *systemError = errno;
        return {};
    }
    return std::shared_ptr<RVBatchStagingFolder>(new RVBatchStagingFolder(QFile::decodeName(pattern)));
}

RVBatchStagingFolder::~RVBatchStagingFolder()
{
    QDir(m_path).removeRecursively();
}

QString RVBatchStagingFolder::filePath(const QString& name) const
{
    return QDir(m_path).filePath(name);
}
