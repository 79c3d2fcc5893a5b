#pragma once
// What the in-process benches of the editor's libraries share: a run of their own for the state the
// libraries keep, and the 24 MP photo they work on.
#include <QByteArray>
#include <QDir>
#include <QFileInfo>
#include <QProcess>
#include <QString>
#include <QTemporaryDir>

#include <cstdio>

// History steps and caches go to a folder of this run, never to the user's.
inline void keepRunStateIn(const QTemporaryDir& home)
{
    for (const char* name : {"RV_CONFIG_HOME", "RV_DATA_HOME", "RV_CONTAINER_ROOT"})
        qputenv(name, home.path().toLocal8Bit());
}

// in24.jpg of the input folder; without one, a 6000x4000 JPEG made with ImageMagick in `home`.
// Empty when neither is there (the bench then skips).
inline QString photo24(const QString& dir, const QTemporaryDir& home, const char* bench)
{
    const QString given = QDir(dir).filePath(QStringLiteral("in24.jpg"));
    if (QFileInfo::exists(given))
        return given;
    const QString made = home.filePath(QStringLiteral("in24.jpg"));
    std::printf("%s: no in24.jpg in %s; making a 6000x4000 JPEG with ImageMagick\n", bench, qPrintable(dir));
    const int status = QProcess::execute(QStringLiteral("convert"),
                                         {QStringLiteral("-size"), QStringLiteral("6000x4000"),
                                          QStringLiteral("gradient:#4060a0-#c09060"), QStringLiteral("-attenuate"),
                                          QStringLiteral("0.3"), QStringLiteral("+noise"), QStringLiteral("Gaussian"),
                                          QStringLiteral("-quality"), QStringLiteral("90"), made});
    if (status == 0 && QFileInfo::exists(made))
        return made;
    std::printf("%s: ImageMagick's convert failed. Skipping.\n", bench);
    return {};
}
