#pragma once
// An engine picture over a QImage (8-bit RGB(A), 16-bit RGBA64 or an 8-bit grey mask).
#include "RVCore/Protocols/RVImageProtocol.h"

class RVImage final : public RVImageProtocol {
public:
    explicit RVImage(QImage image) : m_image(std::move(image)) {}
    static RVImagePtr make(QImage image);   // null for a null image
    // A picture in the colour space of `iccProfile` (empty: sRGB).
    static RVImagePtr make(QImage image, QByteArray iccProfile);

    QImage CGImage() const override { return m_image; }
    int64_t imageWidth() const override { return m_image.width(); }
    int64_t imageHeight() const override { return m_image.height(); }
    QSizeF size() const override { return m_image.size(); }
    std::vector<float> floatImageData() const override;
    bool isMask() const override { return m_image.format() == QImage::Format_Grayscale8; }
    RVImagePtr resize(QSizeF size) const override;
    RVImagePtr imageByApplyingOrientation(int64_t orientation) const override;
    RVImagePtr imageByApplyingOrientation(int64_t orientation, const QString& colorSpace, int depth) const override;
    int depth() const override;
    QByteArray iccProfile() const override { return m_iccProfile; }

    // EXIF orientation 1..8 applied to a picture (others leave it unchanged).
    static QImage applyOrientation(const QImage& image, int64_t orientation);

private:
    QImage m_image;
    QByteArray m_iccProfile;
};
