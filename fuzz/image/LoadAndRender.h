#pragma once
// What the editor does with a photo it opens, for the image and raw targets: the input is written to
// a file of the given extension and loaded as the document loads it, then its small copy and a
// corner of the full decode are rendered. A load either fails with a message or gives a source
// whose renders have the size asked.
#include "../support/Scratch.h"
#include "vesk/Engine.h"

#include <QFile>
#include <QString>

#include <algorithm>
#include <cstdint>
#include <cstdlib>
#include <unistd.h>

inline void loadAndRender(const uint8_t* bytes, size_t size, const char* extension, bool fastRaw)
{
    static const QString path = [extension] {
        vesk::initialize(QStringLiteral("/nonexistent"));
        vesk::setDecodeWorker({});   // a decoder fault must show here, not end a worker
        vips_concurrency_set(1);
        return QString::fromStdString(fuzzscratch::path("image", std::string(".") + extension));
    }();
    QFile file(path);
    if (!file.open(QIODevice::WriteOnly | QIODevice::Truncate)
        || file.write(reinterpret_cast<const char*>(bytes), qint64(size)) != qint64(size))
        std::abort();
    file.close();

    vesk::LoadOptions options;
    options.previewSide = 64;
    options.useFastRaw = fastRaw;
    const auto loaded = vesk::load(path, options);
    if (!loaded) {
        if (loaded.error.isEmpty())
            std::abort();   // a refusal always says why
        vesk::clearCache();
        return;
    }
    const vesk::Source& source = **loaded.value;
    if (source.width() <= 0 || source.height() <= 0)
        std::abort();
    vesk::RenderRequest small;
    small.fitSize = QSize(32, 32);
    small.lowResolution = true;
    const auto smallCopy = vesk::render(source, vesk::Stack{}, small);
    if (smallCopy && (smallCopy.value->width() > 32 || smallCopy.value->height() > 32))
        std::abort();
    vesk::RenderRequest corner;
    corner.region = QRect(0, 0, std::min(source.width(), 16), std::min(source.height(), 16));
    corner.fitSize = corner.region.size();
    const auto full = vesk::render(source, vesk::Stack{}, corner);
    if (full && (full.value->width() > 16 || full.value->height() > 16))
        std::abort();
    vesk::clearCache();
}
