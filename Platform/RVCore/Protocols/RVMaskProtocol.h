#pragma once
// A layer's mask at full image resolution (255: the layer applies fully). Painting hands in a
// new buffer; the old one stays valid for history.
#include "RVCore/Protocols/RVCoreTypes.h"

namespace vesk { struct MaskBuffer; }

#include <QSize>

class RVMaskProtocol {
public:
    virtual ~RVMaskProtocol() = default;

    virtual QSize size() const = 0;
    virtual bool isEmpty() const = 0;          // no buffer: applies everywhere
    virtual bool isEnabled() const = 0;
    virtual void setEnabled(bool enabled) = 0;
    virtual bool isInverted() const = 0;
    virtual void setInverted(bool inverted) = 0;

    virtual std::shared_ptr<const vesk::MaskBuffer> buffer() const = 0;
    virtual void setBuffer(std::shared_ptr<const vesk::MaskBuffer> buffer) = 0;
    virtual void fill(unsigned char value) = 0;   // the whole mask
    virtual void clear() = 0;                     // back to "applies everywhere"
    virtual void invert() = 0;
    // Each pixel the larger of this mask and `other` (same size; other sizes are refused).
    virtual void unionMask(const RVMaskBufferPtr& other) = 0;

    // Applied when the layer renders, never to the painted buffer: the buffer is feathered, then
    // scaled by density. Both run 0..100; values outside are clamped.
    static constexpr double kDefaultDensity = 100;   // as painted
    static constexpr double kDefaultFeather = 0;     // hard edges
    virtual double density() const = 0;
    virtual void setDensity(double density) = 0;
    virtual double feather() const = 0;
    virtual void setFeather(double feather) = 0;
};

Q_DECLARE_METATYPE(RVMaskBufferPtr)
