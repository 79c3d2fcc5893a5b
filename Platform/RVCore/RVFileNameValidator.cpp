/*
 * Checks whether a typed name can be a single file name, and whether a path resolves into a folder
 * by comparing canonical paths.
 */
#include "RVCore/RVFileNameValidator.h"

#include <QDir>
#include <QFileInfo>

bool RVFileNameValidator::isValidName(const QString& name)
{
    const QString n = name.trimmed();
    if (n.isEmpty() || n.size() > kMaxNameLength || n.startsWith(QLatin1Char('.')))
        return false;
    for (const QChar c : n)
        if (c == QLatin1Char('/') || c == QLatin1Char('\\') || c == QLatin1Char(':') || c.category() == QChar::Other_Control)
            return false;
    return true;
}

QString RVFileNameValidator::validatedName(const QString& name)
{
    return isValidName(name) ? name.trimmed() : QString();
}

bool RVFileNameValidator::isInsideFolder(const QString& path, const QString& folder)
{
    // The canonical path is empty for a folder that does not exist, and nothing is inside such a
    // folder.
    const QString root = QFileInfo(folder).canonicalFilePath();
    if (root.isEmpty())
        return false;
    // A file that does not exist yet is judged by its folder.
    QFileInfo info(path);
    QString resolved = info.exists() ? info.canonicalFilePath() : QFileInfo(info.absolutePath()).canonicalFilePath();
    if (resolved.isEmpty())
        return false;
    if (!info.exists())
        resolved = QDir(resolved).filePath(info.fileName());
    // The added slash keeps siblings out: for the root /a/looks, /a/looks2/x does not match. The
    // folder itself counts as inside.
    return resolved == root || resolved.startsWith(root + QLatin1Char('/'));
}
