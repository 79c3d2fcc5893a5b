#pragma once
// Masks on disk: binary PGM (8-bit grey), read back with its size checked against its data and
// against the picture the mask belongs to: a mask never covers more than its picture.
#include "RVCore/Protocols/RVMaskProtocol.h"

#include "RVCore/RVVeskIncludes.h"

#include <QString>

namespace RVMaskFile {
bool write(const vesk::MaskBuffer& mask, const QString& path);
// Null when missing, malformed, or larger than `picture` (either way round: the picture may be
// turned). An empty `picture` allows no mask.
RVMaskBufferPtr read(const QString& path, const QSize& picture);
}
