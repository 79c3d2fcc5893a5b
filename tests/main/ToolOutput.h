#pragma once
// What a command-line tool (ImageMagick, exiftool, …) prints, for reading back written files.
#include <QProcess>
#include <QString>
#include <QStringList>

namespace tooloutput {

// The tool's standard output, trimmed; empty when it did not run or printed nothing.
inline QString run(const QString& program, const QStringList& arguments)
{
    QProcess p;
    p.start(program, arguments);
    p.waitForFinished(120000);
    return QString::fromUtf8(p.readAllStandardOutput()).trimmed();
}

} // namespace tooloutput
