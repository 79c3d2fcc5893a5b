/*
 * Splits the system's version at its dots, taking the kernel's when the product version is
 * unknown: "24.04" gives major 24 and minor 4, "12" gives 12 for both.
 */
#include "RVServices/RVSystemVersion.h"

#include <QStringList>
#include <QSysInfo>

namespace {

QStringList parts()
{
    QString v = QSysInfo::productVersion();
    if (v.isEmpty() || v == QLatin1String("unknown"))
        v = QSysInfo::kernelVersion();
    return v.split(QLatin1Char('.'));
}

} // namespace

int (RVSystemVersion::major)()
{
    return parts().value(0).toInt();
}

int (RVSystemVersion::minor)()
{
    const QStringList p = parts();
    return p.size() > 1 ? p[1].toInt() : p.value(0).toInt();
}

QString RVSystemVersion::versionString()
{
    return QSysInfo::productVersion();
}
