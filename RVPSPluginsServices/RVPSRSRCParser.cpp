/*
 * Checks a bundle's Info.plist first and only then looks for its resource file, whose bytes go to
 * RVPSPiPLReader. The results stay in the parser's fields until the next parse.
 */
#include "RVPSRSRCParser.h"

#include "RVPSPiPLReader.h"

#include "RVFoundation/RVLog.h"
#include "RVFoundation/RVPropertyList.h"

#include <QDir>
#include <QDirIterator>
#include <QFile>
#include <QFileInfo>

#include <algorithm>

bool RVPSRSRCParser::isFilterPluginAtPath(const QString& bundlePath)
{
    const QVariantMap info = RVPropertyList::readDictionary(bundlePath + QStringLiteral("/Contents/Info.plist"));
    // A missing key reads as an empty string, so such a bundle is no filter.
    return info.value(QStringLiteral("CFBundlePackageType")).toString() == QLatin1String("8BFM");
}

QString RVPSRSRCParser::rsrcFilePathForPluginPath(const QString& bundlePath)
{
    // A link to a bundle reads the bundle it points at.
    QString resolved = QFileInfo(bundlePath).canonicalFilePath();
    // canonicalFilePath() is empty for a path that does not exist; the given path is then used as
    // it stands.
    if (resolved.isEmpty()) {
        RV_LOG_WARNING(QStringLiteral("!canonicalFilePath(%1)").arg(bundlePath));
        resolved = bundlePath;
    }
    QStringList found;
    QDirIterator it(resolved + QStringLiteral("/Contents/Resources"), QDir::Files, QDirIterator::Subdirectories);
    while (it.hasNext()) {
        const QString path = it.next();
        if (QFileInfo(path).suffix().toLower() == QLatin1String("rsrc"))
            found.append(path);
    }
    // QDirIterator promises no order, so sorting makes the choice the same on each run when there
    // are several files.
    std::sort(found.begin(), found.end());
    return found.value(0);
}

bool RVPSRSRCParser::parsePluginAtPath(const QString& bundlePath)
{
    // isFilter() reflects the package type alone and can be true although parsing fails. The other
    // fields are cleared only after this check, so they are to be read only after a true result.
    m_isFilter = isFilterPluginAtPath(bundlePath);
    if (!m_isFilter)
        return false;
    m_entryPoint.clear();
    m_name.clear();
    m_vers = 0;
    const QString rsrc = rsrcFilePathForPluginPath(bundlePath);
    if (rsrc.isEmpty()) {
        RV_LOG_ERROR(QStringLiteral("no resource file in %1").arg(bundlePath));
        return false;
    }
    QFile file(rsrc);
    // The size is checked before opening; a file of exactly 16 * 1024 * 1024 = 16777216 bytes is
    // still accepted.
    if (file.size() > kMaximumResourceSize || !file.open(QIODevice::ReadOnly)) {
        RV_LOG_ERROR(QStringLiteral("!read(%1): %2").arg(rsrc, file.errorString()));
        return false;
    }
    // The limit is repeated here, so a file that grows after the check cannot exceed it.
    const QByteArray bytes = file.read(kMaximumResourceSize);
    const auto properties = RVPSPiPLReader::read(reinterpret_cast<const uint8_t*>(bytes.constData()), size_t(bytes.size()));
    m_name = QString::fromLatin1(properties.name.c_str(), qsizetype(properties.name.size()));
    m_entryPoint = QString::fromLatin1(properties.entryPointMacIntel64.c_str(), qsizetype(properties.entryPointMacIntel64.size()));
    m_vers = properties.vers;
    // True means the bytes were read, not that they held a filter entry; without one the name is
    // empty and the version 0.
    return true;
}
