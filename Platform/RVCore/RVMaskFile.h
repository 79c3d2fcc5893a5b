#pragma once
// Masks on disk: binary PGM (8-bit grey), read back with its size checked against its data.
#include "RVCore/Protocols/RVMaskProtocol.h"

#include "RVCore/RVVeskIncludes.h"

#include <QString>

namespace RVMaskFile {
bool write(const vesk::MaskBuffer& mask, const QString& path);
RVMaskBufferPtr read(const QString& path);   // null when missing or malformed
}
