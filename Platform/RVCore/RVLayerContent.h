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
// A layer's own pixels fit within its picture; a texture covers it (RVPictureBound).
enum class Fit { Within, Covering };

bool write(const vesk::Source& content, const QString& path);
// Null when missing, not a stored content, or larger than `picture` allows for `fit` (checked from
// the file's header, before any pixel is read). An empty `picture` allows none.
RVLayerContentPtr read(const QString& path, const QSize& picture, Fit fit = Fit::Within);
} // namespace RVLayerContentFile
