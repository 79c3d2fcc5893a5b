#pragma once
// What the commands ask of an image processor that can add image layers: a layer of the image as
// it was opened, and a layer of one image of a bracketed set, made asynchronously. A processor that
// cannot adopts nothing, and the commands report it.
#include "RVCore/Protocols/RVCoreTypes.h"

#include <QString>
#include <QUrl>

#include <cstdint>
#include <functional>

class RVImageLayerCreationProtocol {
public:
    virtual ~RVImageLayerCreationProtocol() = default;
    virtual RVLayerPtr createOriginalImageLayerAtIndex(std::int64_t index, const QString& imageName) = 0;
    // `completion` runs once with the new layer, or null when the image could not be read.
    virtual void createBracketImageLayerAtIndex(std::int64_t index, const QString& layerName, const QUrl& imageURL,
                                                std::function<void(RVLayerPtr)> completion) = 0;
};
