// Runs one filter plug-in on one image and writes the result as PNG; the filter host library starts
// it as a child process so that the filter runs apart from the editor.
//   psfilter-run --plugin BUNDLE --in IMAGE --out RESULT.png [--name TITLE] [--exif FILE]
// Exit status: 0 a result was written, 1 the filter gave none, 2 bad arguments or input.
#include "RVPSPluginsServices/RVPSFilterHost.h"

#include <QCoreApplication>
#include <QFile>
#include <QImageReader>
#include <QSaveFile>

#include <cstdio>

int main(int argc, char** argv)
{
    QCoreApplication app(argc, argv);
    QString plugin, in, out, name, exif;
    const QStringList args = app.arguments();
    for (qsizetype i = 1; i + 1 < args.size(); i += 2) {
        const QString& key = args[i];
        const QString& value = args[i + 1];
        if (key == QLatin1String("--plugin")) plugin = value;
        else if (key == QLatin1String("--in")) in = value;
        else if (key == QLatin1String("--out")) out = value;
        else if (key == QLatin1String("--name")) name = value;
        else if (key == QLatin1String("--exif")) exif = value;
        else {
            std::fprintf(stderr, "psfilter-run: unknown option %s\n", qPrintable(key));
            return 2;
        }
    }
    if (plugin.isEmpty() || in.isEmpty() || out.isEmpty() || args.size() % 2 == 0) {
        std::fprintf(stderr, "usage: psfilter-run --plugin BUNDLE --in IMAGE --out RESULT.png [--name TITLE] [--exif FILE]\n");
        return 2;
    }
    QImageReader reader(in);
    const QImage image = reader.read();
    if (image.isNull()) {
        std::fprintf(stderr, "psfilter-run: cannot read %s: %s\n", qPrintable(in), qPrintable(reader.errorString()));
        return 2;
    }
    QByteArray exifData;
    if (!exif.isEmpty()) {
        QFile file(exif);
        if (file.open(QIODevice::ReadOnly))
            exifData = file.read(64 * 1024 * 1024);
    }
    QString error;
    const QImage result = RVPSFilterHost::filterImage(image, plugin, name, exifData, &error);
    if (result.isNull()) {
        std::fprintf(stderr, "psfilter-run: %s\n", qPrintable(error));
        return 1;
    }
    QSaveFile file(out);
    if (!file.open(QIODevice::WriteOnly) || !result.save(&file, "PNG", 100) || !file.commit()) {
        std::fprintf(stderr, "psfilter-run: cannot write %s\n", qPrintable(out));
        return 2;
    }
    return 0;
}
