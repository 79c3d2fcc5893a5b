#pragma once
// A picture the engine hands out: 8-bit RGBA for display, plus float data for analysis.
#include "RVCore/Protocols/RVCoreTypes.h"

#include <QByteArray>
#include <QImage>
#include <QSizeF>
#include <QString>

#include <functional>
#include <vector>

class RVImageProtocol {
public:
    virtual ~RVImageProtocol() = default;
    virtual QImage CGImage() const = 0;
    virtual int64_t imageWidth() const = 0;
    virtual int64_t imageHeight() const = 0;
    virtual QSizeF size() const = 0;
    // Rows top first, three floats per pixel in 0..1 (one for a mask image).
    virtual std::vector<float> floatImageData() const = 0;
    virtual bool isMask() const = 0;
    virtual RVImagePtr resize(QSizeF size) const = 0;
    // EXIF orientation 1..8 applied to the pixels.
    virtual RVImagePtr imageByApplyingOrientation(int64_t orientation) const = 0;
    // Depth 8 or 16; the picture keeps its colour space (a full-size render is made in the one asked).
    virtual RVImagePtr imageByApplyingOrientation(int64_t orientation, const QString& colorSpace, int depth) const = 0;
    virtual int depth() const = 0;
    // The ICC profile of the pixels' colour space; empty for sRGB (every picture but a full-size
    // render in another space).
    virtual QByteArray iccProfile() const { return {}; }
};

#include "RVCore/Protocols/RVAsyncImageProtocol.h"   // kept here for the callers of the base protocol
