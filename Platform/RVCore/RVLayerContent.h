#pragma once
// The pixels of a rasterized layer: an engine source of the image's size, shared by the layer,
// its history steps and renders. On disk a 16-bit TIFF holding the engine's stored values, so a
// round trip is exact.
#include "RVCore/RVVeskIncludes.h"

#include <QMetaType>
#include <QString>

#include <memory>

using RVLayerContentPtr = std::shared_ptr<const vesk::Source>;
Q_DECLARE_METATYPE(RVLayerContentPtr)

namespace RVLayerContentFile {
bool write(const vesk::Source& content, const QString& path);
RVLayerContentPtr read(const QString& path);   // null when missing or not a stored content
} // namespace RVLayerContentFile
