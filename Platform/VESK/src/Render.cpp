#include "StackRenderer.h"

#include "ColorMath.h"
#include "DecodedSource.h"
#include "LinearResample.h"
#include "MaskImage.h"
#include "ReadableFailure.h"
#include "ScaledMaskCache.h"
#include "SrgbEncoding.h"
#include "TurnedRegion.h"
#include "vesk/Blend.h"
#include "vesk/LayerAffine.h"

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <vector>

namespace vesk {

using vips::VImage;
using vips::VError;

namespace {

// The pixels of an image (covering the whole image at `imageScale`) that the frame cuts.
QRect cutOf(QSize image, double imageScale, const Frame& frame)
{
    const int x0 = std::clamp(int(std::floor(frame.fullRect.x() * imageScale)), 0, image.width() - 1);
    const int y0 = std::clamp(int(std::floor(frame.fullRect.y() * imageScale)), 0, image.height() - 1);
    const int x1 = std::clamp(int(std::ceil((frame.fullRect.x() + frame.fullRect.width()) * imageScale)), x0 + 1, image.width());
    const int y1 = std::clamp(int(std::ceil((frame.fullRect.y() + frame.fullRect.height()) * imageScale)), y0 + 1, image.height());
    return QRect(x0, y0, x1 - x0, y1 - y0);
}

// The cut of `image` (covering the whole image at `imageScale`) that the frame needs, resampled.
VImage cutAndScale(const VImage& image, double imageScale, const Frame& frame, VipsKernel kernel = VIPS_KERNEL_LANCZOS3)
{
    const QRect c = cutOf(QSize(image.width(), image.height()), imageScale, frame);
    VImage cut = image;
    if (c != QRect(0, 0, image.width(), image.height()))
        cut = image.extract_area(c.x(), c.y(), c.width(), c.height());
    if (cut.width() == frame.size.width() && cut.height() == frame.size.height())
        return cut;
    const double hs = double(frame.size.width()) / cut.width();
    const double vs = double(frame.size.height()) / cut.height();
    VImage scaled = resampleLinear(cut, hs, vs, kernel);
    if (scaled.width() != frame.size.width() || scaled.height() != frame.size.height())
        scaled = scaled.embed(0, 0, frame.size.width(), frame.size.height(), VImage::option()->set("extend", VIPS_EXTEND_COPY));
    return scaled;
}

// The frame's pixels that cutAndScale resamples from `changed` pixels of the image, with room for
// the kernel's reach (Lanczos 3 after libvips' box shrink: a few output pixels) to spare.
QRect reachOf(const QRect& changed, QSize image, double imageScale, const Frame& frame)
{
    const QRect c = cutOf(image, imageScale, frame);
    const double hs = double(frame.size.width()) / c.width(), vs = double(frame.size.height()) / c.height();
    constexpr int kSpare = 8;
    const int left = int(std::floor((changed.x() - c.x()) * hs)) - kSpare;
    const int top = int(std::floor((changed.y() - c.y()) * vs)) - kSpare;
    const int right = int(std::ceil((changed.x() + changed.width() - c.x()) * hs)) + kSpare;
    const int bottom = int(std::ceil((changed.y() + changed.height() - c.y()) * vs)) + kSpare;
    return QRect(QPoint(left, top), QPoint(right - 1, bottom - 1));
}

double effectMargin(const EffectState& e, const RenderContext& context)
{
    if (!e.enabled)
        return 0;
    const EffectDef* def = EffectRegistry::find(e.id);
    return def && def->margin ? std::max(0.0, def->margin(e.values, context)) : 0.0;
}

double layerMargin(const LayerState& layer, const RenderContext& context)
{
    if (!layer.enabled || layer.hidden)
        return 0;
    double m = 0;
    for (const EffectState& e : layer.effects)
        m += effectMargin(e, context);
    for (const LayerState& sub : layer.sublayers)
        m += layerMargin(sub, context);
    return m;
}

// The stack's pixels between its steps: float, tagged linear. An effect that looks its result up
// in a table image (maplut, mapim) gets the table's tag, and colour conversions after it (the
// next effect's, an export's encoding) read the tag.
VImage asFloat(const VImage& x)
{
    VImage y = x.format() == VIPS_FORMAT_FLOAT ? x : x.cast(VIPS_FORMAT_FLOAT);
    if (y.interpretation() == VIPS_INTERPRETATION_scRGB)
        return y;
    return y.copy(VImage::option()->set("interpretation", VIPS_INTERPRETATION_scRGB));
}

// The steps of a layer whose enabled effects are all pointwise; none when one is not.
std::optional<std::vector<PointStep>> pointSteps(const LayerState& layer, const RenderContext& context)
{
    std::vector<PointStep> steps;
    for (const EffectState& e : layer.effects) {
        if (!e.enabled)
            continue;
        const EffectDef* def = EffectRegistry::find(e.id);
        if (!def || !def->apply)
            continue;
        if (!def->pointStep)
            return std::nullopt;
        if (PointStep step = def->pointStep(e.values, context))
            steps.push_back(std::move(step));
    }
    return steps;
}

// A masked layer of pointwise effects in one pass: its steps, then the mix with what lies below
// by the mask's weight, in float as libvips' separate operations compute them, so the pixels are
// those of those operations.
VImage maskedSteps(const VImage& below, std::vector<PointStep> steps, const VImage& maskBytes, bool inverted, double amount)
{
    return asFloat(px::mapPixels(
        below,
        [run = std::move(steps), inverted, amount](const float* in, const float* mask, float* out, int n) {
            if (run.empty()) {
                std::copy(in, in + 3 * n, out);
                return;
            }
            run[0](in, out, n);
            for (size_t i = 1; i < run.size(); ++i)
                run[i](out, out, n);
            for (int i = 0; i < n; ++i) {
                float w = mask[i] * float(1.0 / 255.0);
                if (inverted)
                    w = 1.f - w;
                if (amount < 1)
                    w = w * float(amount);
                for (int b = 0; b < 3; ++b)
                    out[3 * i + b] = in[3 * i + b] + (out[3 * i + b] - in[3 * i + b]) * w;
            }
        },
        maskBytes));
}

// `image` computed now into memory by as many threads as it is worth, stopping once `cancel` is set.
VImage settled(const VImage& image, const CancelFlag& cancel)
{
    return watchCancel(withThreadsForSize(image), cancel).copy_memory();
}

VImage applyLayer(const VImage& below, const LayerState& layer, const Frame& frame, const RenderContext& context,
                  bool lowResolution, const std::optional<CancelFlag>& settleUnder)
{
    if (!layer.enabled || layer.hidden)
        return below;
    VImage top = below;
    VImage coverage;   // set for a placed layer: where its pixels land
    const auto* placement = dynamic_cast<const PlacedContent*>(layer.content.get());
    if (placement && !placement->affine().isIdentity()) {
        VImage placed = transformedSourceFrame(*placement->content(), placement->affine(), frame, lowResolution);
        top = placed.extract_band(0, VImage::option()->set("n", 3));
        coverage = placed.extract_band(3);
    } else if (layer.content) {
        top = sourceFrame(*layer.content, frame, context.fullWidth, lowResolution);
    }
    if (!placement && !layer.content && layer.sublayers.empty() && layer.blend == BlendMode::Normal && layer.mask
        && !layer.mask->isEmpty() && layer.amount > 0 && below.bands() == 3) {
        if (auto steps = pointSteps(layer, context))
            return maskedSteps(below, *steps, maskBytesFrame(layer.mask, layer.uuid, frame, context.fullWidth),
                               layer.maskInverted, std::min(layer.amount, 1.0));
    }
    // Consecutive pointwise effects (exposure, contrast, saturation ...) run as one pass.
    std::vector<PointStep> steps;
    const auto runSteps = [&] {
        if (steps.empty())
            return;
        top = px::mapPixels(top, [run = std::move(steps)](const float* in, const float*, float* out, int n) {
            run[0](in, out, n);
            for (size_t i = 1; i < run.size(); ++i)
                run[i](out, out, n);
        });
        steps.clear();
    };
    for (const EffectState& e : layer.effects) {
        if (!e.enabled)
            continue;
        const EffectDef* def = EffectRegistry::find(e.id);
        if (!def || !def->apply)
            continue;
        if (def->pointStep && top.bands() == 3) {
            if (PointStep step = def->pointStep(e.values, context))
                steps.push_back(std::move(step));
            continue;
        }
        runSteps();
        if (settleUnder && effectMargin(e, context) > 0)
            top = settled(top, *settleUnder);
        VImage out = def->apply(top, e.values, context);
        if (out.width() == top.width() && out.height() == top.height() && out.bands() == 3)
            top = asFloat(out);
    }
    runSteps();
    for (const LayerState& sub : layer.sublayers)
        top = applyLayer(top, sub, frame, context, lowResolution, settleUnder);

    const double amount = std::clamp(layer.amount, 0.0, 1.0);
    const bool masked = layer.mask && !layer.mask->isEmpty();
    if (amount <= 0 && !layer.content)
        return below;
    const bool placed = coverage.get_image() != nullptr;
    if (layer.blend == BlendMode::Normal && amount >= 1 && !masked && !placed)
        return top;
    VImage blended = asFloat(blend(below, top, layer.blend));
    if (!masked && !placed)
        return amount >= 1 ? blended : px::mix(below, blended, amount);
    // A placed layer's mask covers the layer's own pixels and moves with them.
    VImage weight = !masked ? coverage
                    : placed ? transformedMaskFrame(layer.mask, placement->affine(),
                                                    QSize(placement->width(), placement->height()), frame, layer.maskInverted)
                             : maskFrame(layer.mask, layer.uuid, frame, context.fullWidth, layer.maskInverted);
    if (masked && placed)
        weight = weight * coverage;
    if (amount < 1)
        weight = weight * amount;
    return asFloat(px::mix(below, blended, weight));
}

} // namespace

Frame frameOver(const QRect& fullRect, double scale)
{
    const int left = int(std::lround(fullRect.x() * scale));
    const int top = int(std::lround(fullRect.y() * scale));
    Frame frame;
    frame.fullRect = fullRect;
    frame.scale = scale;
    frame.size = QSize(std::max(1, int(std::lround((fullRect.x() + fullRect.width()) * scale)) - left),
                       std::max(1, int(std::lround((fullRect.y() + fullRect.height()) * scale)) - top));
    return frame;
}

VImage sourceFrame(const Source& source, const Frame& frame, int fullWidth, bool lowResolution)
{
    const double sourceScale = double(source.width()) / std::max(1, fullWidth);
    const auto* decoded = dynamic_cast<const DecodedSource*>(&source);
    if (decoded && !decoded->hasHeadroom()) {
        // The small copy is display-encoded: resample it as integers, convert only the frame.
        VImage preview = decoded->encodedPreview();
        const double previewScale = double(preview.width()) / std::max(1, fullWidth);
        if (lowResolution || previewScale >= frame.scale * 0.999) {
            // Keyed by the small copy too: a camera's preview is replaced by the picture's own copy.
            const QString key = QStringLiteral("%1,%2,%3,%4:%5x%6@%7").arg(frame.fullRect.x()).arg(frame.fullRect.y())
                                    .arg(frame.fullRect.width()).arg(frame.fullRect.height()).arg(frame.size.width())
                                    .arg(frame.size.height()).arg(quintptr(preview.get_image()));
            // The low-resolution pass answers first: a cheaper kernel; the full pass has the sharp one.
            const VipsKernel kernel = lowResolution ? VIPS_KERNEL_LINEAR : VIPS_KERNEL_LANCZOS3;
            VImage cut = decoded->cachedFrame(key + (lowResolution ? "/low" : ""),
                                              [&] { return cutAndScale(preview, previewScale, frame, kernel).copy_memory(); });
            return srgbToLinear(cut);
        }
        // A region is read in any order; a smaller picture serves it when it has the detail.
        const VImage detail = decoded->linearForOutput({false, 0, frame.scale / sourceScale});
        return cutAndScale(detail, double(detail.width()) / std::max(1, fullWidth), frame);
    }
    VImage preview = source.linearPreview(kDefaultPreviewSide);
    const double previewScale = double(preview.width()) / std::max(1, fullWidth);
    if (lowResolution || previewScale >= frame.scale * 0.999)
        return cutAndScale(preview, previewScale, frame);
    return cutAndScale(source.linear(), sourceScale, frame);
}

VImage maskBytesFrame(const std::shared_ptr<const MaskBuffer>& mask, const std::string& layer, const Frame& frame, int fullWidth)
{
    const double maskScale = double(mask->width()) / std::max(1, fullWidth);
    const auto cut = [&] { return cutAndScale(maskImage(mask), maskScale, frame); };
    // Scaled down, the cut reads every full-resolution pixel under the frame: kept, a change of
    // another layer costs no pass over the mask, and a stroke's costs a pass over its tiles only.
    // At 1:1 and above it reads no more than it shows.
    const QSize maskSize(mask->width(), mask->height());
    return frame.scale < 1 ? scaledMask(mask, layer, frame.fullRect, fullWidth, frame.size, [&] { return withThreadsForSize(cut()); },
                                        [&](const QRect& changed) { return reachOf(changed, maskSize, maskScale, frame); })
                           : cut();
}

VImage maskFrame(const std::shared_ptr<const MaskBuffer>& mask, const std::string& layer, const Frame& frame, int fullWidth,
                 bool inverted)
{
    VImage weights = maskBytesFrame(mask, layer, frame, fullWidth).cast(VIPS_FORMAT_FLOAT) * (1.0 / 255.0);
    return inverted ? 1.0 - weights : weights;
}

double stackMargin(const Stack& stack, int layerLimit, const RenderContext& context)
{
    const int n = layerLimit < 0 ? int(stack.layers.size()) : std::min<int>(layerLimit, int(stack.layers.size()));
    double m = 0;
    for (int i = 0; i < n; ++i)
        m += layerMargin(stack.layers[size_t(i)], context);
    return m;
}

VImage applyStack(const VImage& input, const Stack& stack, int layerLimit, const Frame& frame,
                  const RenderContext& context, bool lowResolution, const std::optional<CancelFlag>& settleUnder)
{
    const int n = layerLimit < 0 ? int(stack.layers.size()) : std::min<int>(layerLimit, int(stack.layers.size()));
    VImage x = asFloat(input);
    for (int i = 0; i < n; ++i)
        x = applyLayer(x, stack.layers[size_t(i)], frame, context, lowResolution, settleUnder);
    return x;
}

bool settlesSteps(QSize frameSize)
{
    // Four megapixels of float RGB are 48 MiB a step: a screen's frame, not an export's.
    constexpr std::int64_t kLargestSettled = 4ll * 1024 * 1024;
    return std::int64_t(frameSize.width()) * frameSize.height() <= kLargestSettled;
}

namespace {

gboolean onEval(VipsImage* image, VipsProgress*, gpointer data)
{
    auto* flag = static_cast<std::atomic<bool>*>(data);
    if (flag->load())
        vips_image_set_kill(image, TRUE);
    return FALSE;
}

void releaseFlag(VipsImage*, gpointer data)
{
    delete static_cast<CancelFlag*>(data);
}

int passRegion(VipsRegion* out, void* seq, void*, void*, gboolean*)
{
    auto* in = static_cast<VipsRegion*>(seq);
    VipsRect* r = &out->valid;
    return vips_region_prepare(in, r) || vips_region_region(out, in, r, r->left, r->top) ? -1 : 0;
}

// A new image, in no cache, that reads `in`'s pixels and holds `in` while it lives.
VImage passThrough(const VImage& in)
{
    VipsImage* source = in.get_image();
    VipsImage* out = vips_image_new();
    VipsImage* inputs[] = {source, nullptr};
    if (vips_image_pipeline_array(out, VIPS_DEMAND_STYLE_THINSTRIP, inputs)
        || vips_image_generate(out, vips_start_one, passRegion, vips_stop_one, source, nullptr)) {
        g_object_unref(out);
        throw vips::VError();
    }
    g_object_ref(source);
    g_signal_connect(out, "postclose", G_CALLBACK(+[](VipsImage*, gpointer data) { g_object_unref(data); }), source);
    return VImage(out);
}

} // namespace

VImage watchCancel(const VImage& image, const CancelFlag& cancel)
{
    if (!cancel)
        return image;
    // libvips hands equal pipelines out of its cache to every render that builds them: a kill set
    // on a shared image would fail each later render through it, long after this job. The watch
    // sits on an image of this job alone, which passes the pixels through.
    VImage own = passThrough(image);
    VipsImage* raw = own.get_image();
    vips_image_set_progress(raw, TRUE);
    auto* held = new CancelFlag(cancel);
    g_signal_connect(raw, "eval", G_CALLBACK(onEval), held->get());
    g_signal_connect(raw, "postclose", G_CALLBACK(releaseFlag), held);
    return own;
}

bool isCancelled(const CancelFlag& cancel)
{
    return cancel && cancel->load();
}

VImage withThreadsForSize(const VImage& image)
{
    constexpr double kPixelsPerThread = 400000;
    const int wanted = 1 + int(double(image.width()) * image.height() / kPixelsPerThread);
    VImage x = image.copy();
    x.set(VIPS_META_CONCURRENCY, std::clamp(wanted, 1, std::max(1, vips_concurrency_get())));
    return x;
}

namespace {

void withCrop(RenderContext& context, const CropFrame& crop)
{
    if (crop.width <= 0 || crop.height <= 0)
        return;
    context.cropLeft = crop.left;
    context.cropTop = crop.top;
    context.cropWidth = crop.width;
    context.cropHeight = crop.height;
}

Result<Picture> renderThrough(const Source& source, const Stack& stack, int layerLimit, const RenderRequest& request)
{
    using R = Result<Picture>;
    if (isCancelled(request.cancel))
        return R::fail(QStringLiteral("cancelled"));
    const QRect whole(0, 0, source.width(), source.height());
    const QRect region = request.region.isEmpty() ? whole : request.region.intersected(whole);
    if (region.isEmpty())
        return R::fail(QStringLiteral("The region lies outside the image."));
    double scale = 1;
    if (request.fitSize.width() > 0 && request.fitSize.height() > 0)
        scale = std::min(double(request.fitSize.width()) / region.width(), double(request.fitSize.height()) / region.height());
    scale = std::clamp(scale, 1e-4, 64.0);

    RenderContext context;
    context.scale = scale;
    context.fullWidth = source.width();
    context.fullHeight = source.height();
    context.sourceIsRaw = source.isRaw();
    withCrop(context, stack.crop);
    context.resourcePath = resourcePath().toStdString();
    context.sourcePath = source.path().toStdString();
    const bool turning = request.turn != 0 && std::isfinite(request.turn);
    // Under a turn the region's pixels come from the turned rectangle below it.
    const QRect below = turning ? turnedInput(region, request.turn, request.turnCentre) : region;
    // Spatial effects need the pixels around the region: widen the cut, render, then trim.
    const int margin = int(std::ceil(stackMargin(stack, layerLimit, context))) + (scale < 1 ? int(std::ceil(3 / scale)) : 2);
    QRect cut = below.adjusted(-margin, -margin, margin, margin).intersected(whole);
    if (turning && scale < 1) {
        // Cut along the grid of the scaled image, where the export's pixels lie, so that both are
        // resampled alike before they turn.
        auto down = [scale](int v) { return int(std::floor(std::floor(v * scale) / scale)); };
        auto up = [scale](int v) { return int(std::ceil(std::ceil(v * scale) / scale)); };
        cut = QRect(QPoint(down(cut.left()), down(cut.top())), QPoint(up(cut.right() + 1) - 1, up(cut.bottom() + 1) - 1))
                  .intersected(whole);
    }
    if (cut.isEmpty())
        return R::fail(QStringLiteral("The region lies outside the image."));
    const Frame frame = frameOver(cut, scale);
    const int left = int(std::lround(cut.x() * scale));
    const int top = int(std::lround(cut.y() * scale));
    context.regionLeft = left;
    context.regionTop = top;

    const int outLeft = int(std::lround(region.x() * scale)) - left;
    const int outTop = int(std::lround(region.y() * scale)) - top;
    const int outW = turning ? std::max(1, int(std::lround(region.width() * scale)))
                             : std::clamp(int(std::lround(region.width() * scale)), 1, frame.size.width() - outLeft);
    const int outH = turning ? std::max(1, int(std::lround(region.height() * scale)))
                             : std::clamp(int(std::lround(region.height() * scale)), 1, frame.size.height() - outTop);
    try {
        const std::optional<CancelFlag> settleUnder =
            settlesSteps(frame.size) ? std::optional<CancelFlag>(request.cancel) : std::nullopt;
        VImage x = applyStack(sourceFrame(source, frame, source.width(), request.lowResolution), stack, layerLimit, frame, context,
                              request.lowResolution, settleUnder);
        // The cut starts at its own full-resolution pixel, which may fall between pixels at scale.
        x = turning ? turnedArea(x, QPointF(cut.topLeft()) * scale, scale, request.turnCentre, request.turn,
                                 QRect(outLeft + left, outTop + top, outW, outH))
                    : x.extract_area(outLeft, outTop, outW, outH);
        VImage srgb = linearToSrgb8(x);
        // Clipping overlays while a tone slider is dragged: a channel at the end of its range.
        if (request.showHotPixels || request.showColdPixels) {
            const VImage plain = srgb;
            if (request.showHotPixels)
                srgb = (plain == 255.0).bandor().ifthenelse(std::vector<double>{255, 0, 0}, srgb);
            if (request.showColdPixels)
                srgb = (plain == 0.0).bandor().ifthenelse(std::vector<double>{0, 0, 255}, srgb);
            srgb = srgb.cast(VIPS_FORMAT_UCHAR);
        }
        srgb = watchCancel(withThreadsForSize(srgb), request.cancel);
        // The picture holds three 8-bit bands: libvips writes what it has, past the end if more.
        if (srgb.bands() != 3 || srgb.format() != VIPS_FORMAT_UCHAR)
            return R::fail(QStringLiteral("Rendering failed: the picture has %1 bands, not 3.").arg(srgb.bands()));
        Picture picture(outW, outH, Picture::Format::Rgb8);
        if (picture.isNull())
            return R::fail(QStringLiteral("Rendering failed: not enough memory for the picture."));
        // Rows without padding: libvips writes straight into the picture.
        VImage target = VImage::new_from_memory(picture.bits(), picture.sizeInBytes(), outW, outH, 3, VIPS_FORMAT_UCHAR);
        srgb.write(target);
        if (isCancelled(request.cancel))
            return R::fail(QStringLiteral("cancelled"));
        return R::ok(std::move(picture));
    } catch (const VError& e) {
        vips_error_clear();
        if (isCancelled(request.cancel))
            return R::fail(QStringLiteral("cancelled"));
        return R::fail(failureText("Rendering failed", e));
    }
}

} // namespace

Result<Picture> render(const Source& source, const Stack& stack, const RenderRequest& request)
{
    return renderThrough(source, stack, -1, request);
}

Result<Picture> renderBelow(const Source& source, const Stack& stack, int layerIndex, const RenderRequest& request)
{
    return renderThrough(source, stack, std::max(0, layerIndex), request);
}

VImage renderLinear(const Source& source, const Stack& stack, const CancelFlag& cancel, QSize size, bool inFileOrder)
{
    const QSize full(source.width(), source.height());
    const QSize out = size.isEmpty() ? full : size;
    // Smaller outputs run the stack at their own scale, as fitted renders do; a larger one runs it
    // at full size and is enlarged afterwards.
    const bool shrink = out != full && out.width() <= full.width() && out.height() <= full.height();
    Frame frame;
    frame.fullRect = QRect(QPoint(0, 0), full);
    frame.size = shrink ? out : full;
    frame.scale = shrink ? std::min(double(out.width()) / full.width(), double(out.height()) / full.height()) : 1.0;
    RenderContext context;
    context.scale = frame.scale;
    context.fullWidth = source.width();
    context.fullHeight = source.height();
    context.sourceIsRaw = source.isRaw();
    withCrop(context, stack.crop);
    context.resourcePath = resourcePath().toStdString();
    context.sourcePath = source.path().toStdString();
    const auto* decoded = dynamic_cast<const DecodedSource*>(&source);
    // Each row reads as far around it as the stack's effects do (a clone layer's shift, a blur, a
    // transform): the source decides whether one pass over its file serves that.
    VImage input = decoded ? decoded->linearForOutput({inFileOrder, stackMargin(stack, -1, context), frame.scale}) : source.linear();
    // A smaller output may come from a smaller picture of the source (a camera file's fast develop).
    if (shrink || input.width() != full.width())
        input = cutAndScale(input, double(input.width()) / full.width(), frame);
    VImage x = applyStack(input, stack, -1, frame, context, false);
    if (out != frame.size) {
        Frame enlarged = frame;
        enlarged.size = out;
        x = cutAndScale(x, 1.0, enlarged);
    }
    return watchCancel(x, cancel);
}

} // namespace vesk
