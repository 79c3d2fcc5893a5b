// libFuzzer target: every input is read as a mask file of a history folder, for a picture of
// 4096 × 4096. A mask read has the size its header gives and the header's bytes behind it, and
// writes back to the same file.
#include "../support/Scratch.h"
#include "RVCore/RVMaskFile.h"
#include "RVFoundation/RVLog.h"

#include <QFile>
#include <QSize>

#include <cstdint>
#include <cstdlib>
#include <unistd.h>

namespace {
const QSize kPicture(4096, 4096);
} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* bytes, size_t size)
{
    static const QString path = [] {
        RVLogSetThreshold(static_cast<RVLogLevel>(int(RVLogLevel::Error) + 1));
        return QString::fromStdString(fuzzscratch::path("maskfile", ".pgm"));
    }();
    QFile file(path);
    if (!file.open(QIODevice::WriteOnly | QIODevice::Truncate)
        || file.write(reinterpret_cast<const char*>(bytes), qint64(size)) != qint64(size))
        std::abort();
    file.close();
    const RVMaskBufferPtr mask = RVMaskFile::read(path, kPicture);
    if (!mask)
        return 0;
    if (mask->width() <= 0 || mask->height() <= 0 || size_t(mask->width()) * size_t(mask->height()) > size)
        std::abort();
    const QByteArray before(reinterpret_cast<const char*>(bytes), qsizetype(size));
    if (!RVMaskFile::write(*mask, path))
        std::abort();
    const RVMaskBufferPtr again = RVMaskFile::read(path, kPicture);
    if (!again || again->width() != mask->width() || again->height() != mask->height() || again->pixels() != mask->pixels())
        std::abort();   // what we write we read, pixel for pixel
    return 0;
}
