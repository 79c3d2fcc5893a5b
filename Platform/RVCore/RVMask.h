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

    void setOwner(RVLayerProtocol* owner) { m_owner = owner; }
    // The size a new buffer takes: the processor's image, else the current buffer's.
    QSize targetSize() const;

private:
    void changed(const QString& notification);

    RVLayerProtocol* m_owner;
    std::shared_ptr<const vesk::MaskBuffer> m_buffer;
    bool m_enabled = true;
    bool m_inverted = false;
};
