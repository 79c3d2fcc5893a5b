#include "vesk/LayerImage.h"

#include "LinearResample.h"

#include <vips/vips8>

#include <algorithm>
#include <cmath>

namespace vesk {

using vips::VError;
using vips::VImage;

LayerImage layerImageFromFile(const QString& path, int width, int height, const CancelFlag& cancel)
{
    LayerImage answer;
    if (width <= 0 || height <= 0) {
        answer.error = LayerImageError::Failed;
        answer.message = QStringLiteral("no picture to fill");
        return answer;
    }
    LoadOptions options;
    options.cancel = cancel;
    auto loaded = load(path, options);
    if (!loaded) {
        answer.error = LayerImageError::Unreadable;
        answer.message = loaded.error;
        return answer;
    }
    const Source& file = **loaded.value;
    if (file.width() < kLayerImageMinimumSide || file.height() < kLayerImageMinimumSide) {
        answer.error = LayerImageError::TooSmall;
        answer.message = QStringLiteral("%1 × %2 pixels").arg(file.width()).arg(file.height());
        return answer;
    }
    try {
        VImage pixels = file.linear();
        if (pixels.bands() > 3)
            pixels = pixels.extract_band(0, VImage::option()->set("n", 3));
        // Cover: the larger of the two scales, so no edge of the picture is left uncovered.
        const double scale = std::max(double(width) / pixels.width(), double(height) / pixels.height());
        if (std::abs(scale - 1.0) > 1e-9)
            pixels = resampleLinear(pixels, scale, scale);
        const int left = std::max(0, (pixels.width() - width) / 2);
        const int top = std::max(0, (pixels.height() - height) / 2);
        // Rounding may leave the scaled picture a pixel short: the edge is repeated.
        if (pixels.width() < width + left || pixels.height() < height + top)
            pixels = pixels.embed(0, 0, std::max(pixels.width(), width + left), std::max(pixels.height(), height + top),
                                  VImage::option()->set("extend", VIPS_EXTEND_COPY));
        pixels = pixels.extract_area(left, top, width, height);
        auto source = sourceFromLinear(pixels.copy_memory(), path);
        if (!source) {
            answer.error = LayerImageError::Failed;
            answer.message = source.error;
            return answer;
        }
        answer.content = *source.value;
    } catch (const VError& e) {
        vips_error_clear();
        answer.error = LayerImageError::Failed;
        answer.message = QString::fromUtf8(e.what()).trimmed();
    }
    return answer;
}

} // namespace vesk
