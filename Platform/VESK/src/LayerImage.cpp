/*
 * Fills a layer with a picture: loads or takes a linear-light image, scales it to the size asked
 * for and hands the pixels back as a Source. layerImageFromFile keeps whatever hangs over the
 * requested size, while layerContentFromTexture returns exactly width × height, by cropping or by
 * stretching. libvips builds its steps lazily and runs them at copy_memory, inside the try block,
 * so that a VError from the pixel work ends up as a message in the answer.
 */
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
        // Only the first three bands go on, so an alpha band does not reach the layer.
        if (pixels.bands() > 3)
            pixels = pixels.extract_band(0, VImage::option()->set("n", 3));
        // Cover: the larger of the two scales, so the picture's edges are reached both ways.
        const double scale = std::max(double(width) / pixels.width(), double(height) / pixels.height());
        // A 6000 × 4000 picture for 1500 × 1500 has scale max(0.25, 0.375) and becomes 2250 ×
        // 1500; the extra width stays. A scale of 1 skips resampling and leaves the pixels as
        // loaded.
        if (std::abs(scale - 1.0) > 1e-9)
            pixels = resampleLinear(pixels, scale, scale);
        // Rounding may leave the scaled picture a pixel short: the edge is repeated.
        if (pixels.width() < width || pixels.height() < height)
            pixels = pixels.embed(0, 0, std::max(pixels.width(), width), std::max(pixels.height(), height),
                                  VImage::option()->set("extend", VIPS_EXTEND_COPY));
        auto source = sourceFromLinear(pixels.copy_memory(), path);
        if (!source) {
            answer.error = LayerImageError::Failed;
            answer.message = source.error;
            return answer;
        }
        answer.texture = *source.value;
    } catch (const VError& e) {
        // libvips gathers messages in one shared buffer. The exception already holds its own text,
        // and clearing keeps this failure out of the next message.
        vips_error_clear();
        answer.error = LayerImageError::Failed;
        answer.message = QString::fromUtf8(e.what()).trimmed();
    }
    return answer;
}

Result<std::shared_ptr<const Source>> layerContentFromTexture(const Source& texture, int width, int height, TextureScaleMode mode)
{
    Result<std::shared_ptr<const Source>> answer;
    if (width <= 0 || height <= 0 || texture.width() <= 0 || texture.height() <= 0) {
        answer.error = QStringLiteral("no picture to fill");
        return answer;
    }
    try {
        VImage pixels = texture.linear();
        if (mode == TextureScaleMode::Fill) {
            const double scale = std::max(double(width) / pixels.width(), double(height) / pixels.height());
            if (std::abs(scale - 1.0) > 1e-9)
                pixels = pixels.resize(scale, VImage::option()->set("kernel", VIPS_KERNEL_LANCZOS3));
            if (pixels.width() < width || pixels.height() < height)
                pixels = pixels.embed(0, 0, std::max(pixels.width(), width), std::max(pixels.height(), height),
                                      VImage::option()->set("extend", VIPS_EXTEND_COPY));
            // The picture now covers the target both ways, so neither offset is negative: 2250 ×
            // 1500 cut to 1500 × 1500 starts at left 375, top 0.
            pixels = pixels.extract_area((pixels.width() - width) / 2, (pixels.height() - height) / 2, width, height);
        } else if (pixels.width() != width || pixels.height() != height) {
            pixels = pixels.resize(double(width) / pixels.width(), VImage::option()
                                                                       ->set("vscale", double(height) / pixels.height())
                                                                       ->set("kernel", VIPS_KERNEL_LANCZOS3));
            // Rounding in resize can miss the target by a pixel, and the result must have exactly
            // this size.
            if (pixels.width() != width || pixels.height() != height)
                pixels = pixels.embed(0, 0, width, height, VImage::option()->set("extend", VIPS_EXTEND_COPY))
                             .extract_area(0, 0, width, height);
        }
        return sourceFromLinear(pixels.copy_memory(), texture.path());
    } catch (const VError& e) {
        vips_error_clear();
        answer.error = QString::fromUtf8(e.what()).trimmed();
    }
    return answer;
}

// The smaller scale fits the whole texture inside: 4000 × 3000 in 1000 × 1000 gives 1000 × 750.
// Results stay fractional, and a side of zero or less gives an empty size.
QSizeF fittedTextureSize(const Source& texture, int width, int height)
{
    if (width <= 0 || height <= 0 || texture.width() <= 0 || texture.height() <= 0)
        return {};
    const double scale = std::min(double(width) / texture.width(), double(height) / texture.height());
    return {texture.width() * scale, texture.height() * scale};
}

} // namespace vesk
