#pragma once
// The tag a holder passes with transitRetain/transitRelease: "[file function]:line".
#include <QFileInfo>
#include <QString>

inline QString RVMakeTransitTag(const char* file, const char* function, int line)
{
    return QStringLiteral("[%1 %2]:%3").arg(QFileInfo(QString::fromUtf8(file)).fileName(),
                                             QString::fromUtf8(function)).arg(line);
}

#define RV_TRANSIT_TAG RVMakeTransitTag(__FILE__, __func__, __LINE__)
