#include "RVPSFilterLauncher.h"

#include "RVFoundation/RVBundle.h"
#include "RVFoundation/RVLog.h"

#include <QCoreApplication>
#include <QFile>
#include <QFileInfo>
#include <QImageReader>
#include <QProcess>
#include <QTemporaryDir>

RVPSFilterLauncher& RVPSFilterLauncher::sharedLauncher()
{
    static RVPSFilterLauncher launcher;
    return launcher;
}

QString RVPSFilterLauncher::toolPath() const
{
    if (!m_toolPath.isEmpty())
        return m_toolPath;
    if (const QString given = qEnvironmentVariable("RV_PSFILTER_RUN"); !given.isEmpty())
        return given;
    const QString name = QStringLiteral("/psfilter-run");
    if (QCoreApplication::instance()) {
        const QString beside = QCoreApplication::applicationDirPath() + name;
        if (QFileInfo(beside).isExecutable())
            return beside;
    }
    return RVBundle::bundlePath() + name;
}

QImage RVPSFilterLauncher::filterImage(const QImage& image, const QString& pluginPath, const QString& originalName,
                                       const QByteArray& exifData)
{
    if (image.isNull())
        return {};
    QTemporaryDir folder;   // private: mode 0700, removed with everything in it
    if (!folder.isValid()) {
        RV_LOG_ERROR(QStringLiteral("!QTemporaryDir: %1").arg(folder.errorString()));
        return {};
    }
    const QString in = folder.filePath(QStringLiteral("in.png"));
    const QString out = folder.filePath(QStringLiteral("out.png"));
    if (!image.save(in, "PNG", 100)) {
        RV_LOG_ERROR(QStringLiteral("!save(%1)").arg(in));
        return {};
    }
    QStringList arguments{QStringLiteral("--plugin"), pluginPath, QStringLiteral("--in"), in, QStringLiteral("--out"), out};
    if (!originalName.isEmpty())
        arguments << QStringLiteral("--name") << originalName;
    if (!exifData.isEmpty()) {
        const QString exif = folder.filePath(QStringLiteral("exif.bin"));
        QFile file(exif);
        if (file.open(QIODevice::WriteOnly) && file.write(exifData) == exifData.size())
            arguments << QStringLiteral("--exif") << exif;
    }
    QProcess child;
    child.setProcessChannelMode(QProcess::ForwardedChannels);
    child.start(toolPath(), arguments);
    if (!child.waitForStarted(30000)) {
        RV_LOG_ERROR(QStringLiteral("!start(%1): %2").arg(toolPath(), child.errorString()));
        return {};
    }
    if (!child.waitForFinished(m_timeout)) {
        RV_LOG_ERROR(QStringLiteral("the filter at %1 did not finish in %2 ms; stopped").arg(pluginPath).arg(m_timeout));
        child.kill();
        child.waitForFinished(5000);
        return {};
    }
    if (child.exitStatus() != QProcess::NormalExit) {
        RV_LOG_ERROR(QStringLiteral("Can't filter image with plugin at path = %1 (the filter crashed)").arg(pluginPath));
        return {};
    }
    if (child.exitCode() != 0) {
        RV_LOG_INFO(QStringLiteral("the filter at %1 gave no image").arg(pluginPath));
        return {};
    }
    QImageReader reader(out, "PNG");
    const QImage result = reader.read();
    if (result.size() != image.size()) {
        RV_LOG_ERROR(QStringLiteral("the filter's result %1 cannot be read at the image's size").arg(out));
        return {};
    }
    return result;
}
