// Runs one filter plug-in on one image and writes the result as PNG; the filter host library starts
// it as a child process so that the filter runs apart from the editor.
//   psfilter-run --plugin BUNDLE --in IMAGE --out RESULT.png [--name TITLE] [--exif FILE]
// Exit status: RVPSFilterExitCodes (0 a result was written, 1 the filter gave none, 2 bad arguments
// or input, 3 out of memory). The launcher runs it with limits on its address space.
#include "RVPSPluginsServices/RVPSFilterExitCodes.h"
#include "RVPSPluginsServices/RVPSFilterHost.h"

#include <QCoreApplication>
#include <QFile>
#include <QImageReader>
#include <QSaveFile>

#include <cstdio>
#include <new>

namespace {

int run(int argc, char** argv)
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
            return RVPSFilterExitCodes::kBadInput;
        }
    }
    if (plugin.isEmpty() || in.isEmpty() || out.isEmpty() || args.size() % 2 == 0) {
        std::fprintf(stderr, "usage: psfilter-run --plugin BUNDLE --in IMAGE --out RESULT.png [--name TITLE] [--exif FILE]\n");
        return RVPSFilterExitCodes::kBadInput;
    }
    QImageReader reader(in);
    // The launcher's address-space limit bounds this process, not Qt's default of 256 MB.
    reader.setAllocationLimit(0);
    const QImage image = reader.read();
    if (image.isNull()) {
        std::fprintf(stderr, "psfilter-run: cannot read %s: %s\n", qPrintable(in), qPrintable(reader.errorString()));
        return RVPSFilterExitCodes::kBadInput;
    }
    QByteArray exifData;
    if (!exif.isEmpty()) {
        QFile file(exif);
        if (file.open(QIODevice::ReadOnly))
            exifData = file.read(64 * 1024 * 1024);
    }
    QString error;
    bool outOfMemory = false;
    const QImage result = RVPSFilterHost::filterImage(image, plugin, name, exifData, &error, &outOfMemory);
    if (result.isNull()) {
        std::fprintf(stderr, "psfilter-run: %s\n", qPrintable(error));
        return outOfMemory ? RVPSFilterExitCodes::kOutOfMemory : RVPSFilterExitCodes::kNoImage;
    }
    QSaveFile file(out);
    if (!file.open(QIODevice::WriteOnly) || !result.save(&file, "PNG", 100) || !file.commit()) {
        std::fprintf(stderr, "psfilter-run: cannot write %s\n", qPrintable(out));
        return RVPSFilterExitCodes::kBadInput;
    }
    return RVPSFilterExitCodes::kFiltered;
}

} // namespace

int main(int argc, char** argv)
{
    try {
        return run(argc, argv);
    } catch (const std::bad_alloc&) {
        std::fputs("psfilter-run: out of memory\n", stderr);
        return RVPSFilterExitCodes::kOutOfMemory;
    }
}
