#pragma once
// A pixel layer's pixels placed somewhere else in the image than over all of it. The layer keeps
// its content as a PlacedContent: the renderer reads the placement from it and shows what lies
// below wherever the placed pixels do not reach.
#include "vesk/Engine.h"

#include <memory>

namespace vesk {

// Layer pixel (x, y) goes to image pixel (m11 x + m21 y + dx, m12 x + m22 y + dy), both with the
// origin at the top left (QTransform's order).
struct LayerAffine {
    double m11 = 1, m12 = 0, m21 = 0, m22 = 1, dx = 0, dy = 0;
    bool isIdentity() const { return m11 == 1 && m12 == 0 && m21 == 0 && m22 == 1 && dx == 0 && dy == 0; }
    bool isInvertible() const;   // finite, and no side collapsed
    bool operator==(const LayerAffine&) const = default;
};

// The content as it was, with where it goes; every question about the pixels goes to the content.
class PlacedContent final : public Source {
public:
    PlacedContent(std::shared_ptr<const Source> content, const LayerAffine& affine)
        : m_content(std::move(content)), m_affine(affine)
    {
    }
    const std::shared_ptr<const Source>& content() const { return m_content; }
    const LayerAffine& affine() const { return m_affine; }

    int width() const override { return m_content->width(); }
    int height() const override { return m_content->height(); }
    int orientation() const override { return m_content->orientation(); }
    int bitDepth() const override { return m_content->bitDepth(); }
    bool isRaw() const override { return m_content->isRaw(); }
    QByteArray iccProfile() const override { return m_content->iccProfile(); }
    QString path() const override { return m_content->path(); }
    vips::VImage linear() const override { return m_content->linear(); }
    vips::VImage linearPreview(int maxSide) const override { return m_content->linearPreview(maxSide); }

private:
    std::shared_ptr<const Source> m_content;
    LayerAffine m_affine;
};

} // namespace vesk
