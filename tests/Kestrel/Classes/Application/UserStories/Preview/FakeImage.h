/*
 * Holds a single-valued image in memory twice, as a float buffer and as an ARGB bitmap. The
 * constructor fills both from one value and nothing keeps them in step afterwards, so a test that
 * edits one public buffer must edit the other too. Resizing and reorienting return a null image.
 */
#pragma once
// A small engine image for the preview tests: float pixels and the matching bitmap.
#include "RVCore/Protocols/RVImageProtocol.h"

#include <QColor>

class FakeImage : public RVImageProtocol {
public:
    FakeImage(int w, int h, bool mask, float value) : m_w(w), m_h(h), m_mask(mask)
    {
        // Casting w first makes the product size_t rather than int. A 4 x 2 colour image gets 24
        // floats, a mask 8.
        m_data.assign(size_t(w) * h * (mask ? 1 : 3), value);
        m_bitmap = QImage(w, h, QImage::Format_ARGB32);
        m_bitmap.fill(QColor::fromRgbF(value, value, value));
    }
    static RVImagePtr make(int w, int h, float value, bool mask = false)
    {
        return std::make_shared<FakeImage>(w, h, mask, value);
    }
    QImage CGImage() const override { return m_bitmap; }
    int64_t imageWidth() const override { return m_w; }
    int64_t imageHeight() const override { return m_h; }
    QSizeF size() const override { return QSizeF(m_w, m_h); }
    std::vector<float> floatImageData() const override { return m_data; }
    bool isMask() const override { return m_mask; }
    RVImagePtr resize(QSizeF) const override { return nullptr; }
    RVImagePtr imageByApplyingOrientation(int64_t) const override { return nullptr; }
    RVImagePtr imageByApplyingOrientation(int64_t, const QString&, int) const override { return nullptr; }
    int depth() const override { return 8; }

    std::vector<float> m_data;
    QImage m_bitmap;
private:
    int m_w, m_h;
    bool m_mask;
};
