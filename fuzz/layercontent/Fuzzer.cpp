// libFuzzer target: every input is read as the pixels of a rasterized layer in a history folder
// ("contents/<name>.tif"); content that is read renders, small and at full size in one corner.
#include "../support/Scratch.h"
#include "RVCore/RVLayerContent.h"
#include "RVFoundation/RVLog.h"

#include <QFile>

#include <algorithm>
#include <cstdint>
#include <cstdlib>
#include <unistd.h>

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* bytes, size_t size)
{
    static const QString path = [] {
        RVLogSetThreshold(static_cast<RVLogLevel>(int(RVLogLevel::Error) + 1));
        vesk::initialize(QStringLiteral("/nonexistent"));
        vips_concurrency_set(1);
        return QString::fromStdString(fuzzscratch::path("layercontent", ".tif"));
    }();
    QFile file(path);
    if (!file.open(QIODevice::WriteOnly | QIODevice::Truncate)
        || file.write(reinterpret_cast<const char*>(bytes), qint64(size)) != qint64(size))
        std::abort();
    file.close();
    // Read for a picture of the largest side the fuzzer's inputs can hold, as a layer and as a texture.
    static const QSize kPicture(4096, 4096);
    const RVLayerContentFile::Fit fit = size % 2 ? RVLayerContentFile::Fit::Covering : RVLayerContentFile::Fit::Within;
    if (const RVLayerContentPtr content = RVLayerContentFile::read(path, kPicture, fit)) {
        if (content->width() <= 0 || content->height() <= 0)
            std::abort();
        vesk::RenderRequest small;
        small.fitSize = QSize(16, 16);
        small.lowResolution = true;
        (void)vesk::render(*content, vesk::Stack{}, small);
        vesk::RenderRequest corner;
        corner.region = QRect(0, 0, std::min(content->width(), 16), std::min(content->height(), 16));
        corner.fitSize = corner.region.size();
        (void)vesk::render(*content, vesk::Stack{}, corner);
    }
    vesk::clearCache();
    return 0;
}
