#pragma once
// A layer mask: a shared, immutable buffer replaced on every change, so history steps keep old
// buffers without copying them.
#include "RVCore/Protocols/RVMaskProtocol.h"

#include "RVCore/RVVeskIncludes.h"

class RVMask final : public RVMaskProtocol {
public:
    explicit RVMask(RVLayerProtocol* owner) : m_owner(owner) {}

    QSize size() const override;
    bool isEmpty() const override { return !m_buffer; }
    bool isEnabled() const override { return m_enabled; }
    void setEnabled(bool enabled) override;
    bool isInverted() const override { return m_inverted; }
    void setInverted(bool inverted) override;

    std::shared_ptr<const vesk::MaskBuffer> buffer() const override { return m_buffer; }
    void setBuffer(std::shared_ptr<const vesk::MaskBuffer> buffer) override;
    void fill(unsigned char value) override;
    void clear() override;
    void invert() override;
    void unionMask(const RVMaskBufferPtr& other) override;

    double density() const override { return m_density; }
    void setDensity(double density) override;
    double feather() const override { return m_feather; }
    void setFeather(double feather) override;

    // What the engine applies. With the default density and feather: the buffer and the inverted
    // flag as they are. Otherwise the buffer, inverted when the mask is, feathered, then scaled by
    // density (so density always caps the layer's strength), kept until the buffer or a value
    // changes.
    struct Rendered {
        RVMaskBufferPtr buffer;
        bool inverted = false;
    };
    Rendered rendered() const;
    // The feather's blur radius in pixels for a mask of `size`: 100 blurs over 5% of the shorter side.
    static double featherRadiusPixels(double feather, QSize size);

    void setOwner(RVLayerProtocol* owner) { m_owner = owner; }
    // The size a new buffer takes: the processor's image, else the current buffer's.
    QSize targetSize() const;

private:
    void changed(const QString& notification);
    static double clampedValue(double value, double fallback);

    RVLayerProtocol* m_owner;
    std::shared_ptr<const vesk::MaskBuffer> m_buffer;
    bool m_enabled = true;
    bool m_inverted = false;
    double m_density = kDefaultDensity;
    double m_feather = kDefaultFeather;

    // The last rendered mask and what it was made from (the stack is built on the main thread).
    struct RenderedCache {
        RVMaskBufferPtr source;
        bool inverted = false;
        double density = kDefaultDensity;
        double feather = kDefaultFeather;
        RVMaskBufferPtr result;
    };
    mutable RenderedCache m_cache;
};
