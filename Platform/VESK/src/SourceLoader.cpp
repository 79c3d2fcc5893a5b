#include "DecodedSource.h"
#include "ColorMath.h"
#include "DeferredImage.h"
#include "StackRenderer.h"
#include "ImageFile.h"
#include "JpegScaledDecoder.h"
#include "ReadableFailure.h"
#include "SourceBands.h"
#include "TiffBounds.h"
#include "WorkingSpace.h"

#include <QFile>
#include <QFileInfo>
#include <QSet>

#include <sys/stat.h>

#include <algorithm>
#include <string_view>
#include <cmath>

namespace vesk {

using vips::VImage;
using vips::VError;

DecodedSource::DecodedSource(VImage linear, VImage preview, SourceInfo info, std::function<VImage()> sequential, VImage smaller)
    : m_linear(std::move(linear)), m_info(std::move(info)), m_sequential(std::move(sequential)), m_smaller(std::move(smaller)),
      m_preview(std::move(preview))
{
    m_previewIsProvisional = m_info.provisionalPreview && !m_preview.is_null();
}

VImage makePreviewCopy(const VImage& linear, int maxSide, bool headroom)
{
    const double side = std::max(linear.width(), linear.height());
    VImage small = linear;
    if (side > maxSide)
        small = linear.resize(maxSide / side, VImage::option()->set("kernel", VIPS_KERNEL_LINEAR));
    return withThreadsForSize(headroom ? small : small.colourspace(VIPS_INTERPRETATION_RGB16)).copy_memory();
}

VImage DecodedSource::encodedPreviewAtLeast(int wanted) const
{
    // Called with m_previewLock held. Made from the smaller picture when there is one: it holds
    // all the detail a small copy has, and decodes far sooner.
    const VImage& base = m_smaller.is_null() ? m_linear : m_smaller;
    wanted = std::min(wanted, std::max(base.width(), base.height()));
    if (m_previewIsProvisional) {
        if (!m_provisionalShown) {
            m_provisionalShown = true;
            return m_preview;
        }
        // Made from the picture now, which decodes first if it has not yet.
        const int side = std::max({m_preview.width(), m_preview.height(), wanted});
        m_preview = makePreviewCopy(base, side, m_info.headroom);
        m_previewIsProvisional = false;
        return m_preview;
    }
    const int cachedSide = m_preview.is_null() ? 0 : std::max(m_preview.width(), m_preview.height());
    if (cachedSide < wanted)
        m_preview = makePreviewCopy(base, wanted, m_info.headroom);
    return m_preview;
}

VImage DecodedSource::encodedPreview() const
{
    std::lock_guard guard(m_previewLock);
    return encodedPreviewAtLeast(m_preview.is_null() ? std::min(kDefaultPreviewSide, std::max(width(), height())) : 0);
}

VImage DecodedSource::linearPreview(int maxSide) const
{
    maxSide = std::max(1, maxSide);
    std::lock_guard guard(m_previewLock);
    VImage encoded = encodedPreviewAtLeast(std::min(maxSide, std::max(width(), height())));
    const int side = std::max(encoded.width(), encoded.height());
    VImage linear = m_info.headroom ? encoded : encoded.colourspace(VIPS_INTERPRETATION_scRGB);
    return side <= maxSide ? linear : linear.resize(double(maxSide) / side);
}

VImage DecodedSource::cachedFrame(const QString& key, const std::function<VImage()>& make) const
{
    std::lock_guard guard(m_frameLock);
    for (auto it = m_frames.begin(); it != m_frames.end(); ++it)
        if (it->first == key) {
            VImage hit = it->second;
            m_frames.splice(m_frames.begin(), m_frames, it);
            return hit;
        }
    VImage made = make();
    m_frames.emplace_front(key, made);
    if (m_frames.size() > 2)
        m_frames.pop_back();
    return made;
}

// A pass over a file read top to bottom keeps a window of decoded rows behind its front (libvips'
// line cache: a few strips for each thread); a row asked for from further back fails as "out of
// order read". Blurs, shifted copies (clone layers), geometry and lens corrections read further.
constexpr double kSequentialReach = 64;

FileIdentity FileIdentity::of(const QString& path)
{
    FileIdentity identity;
    struct stat st {};
    if (path.isEmpty() || ::stat(QFile::encodeName(path).constData(), &st) != 0)
        return identity;
    identity.size = qint64(st.st_size);
    identity.modifiedNs = qint64(st.st_mtim.tv_sec) * 1000000000 + st.st_mtim.tv_nsec;
    identity.inode = quint64(st.st_ino);
    identity.device = quint64(st.st_dev);
    return identity;
}

VImage DecodedSource::linearForOutput(const RowReads& reads) const
{
    if (m_info.file.size >= 0 && FileIdentity::of(m_info.path) != m_info.file) {
        // What is at the path now is another picture: never read it for this one.
        const QByteArray name = QFile::encodeName(QFileInfo(m_info.path).fileName());
        if (!m_info.pictureInMemory)
            throw ReadableFailure(QStringLiteral("The file \"%1\" was changed or replaced on disk after it was opened; open it again.")
                                      .arg(QFileInfo(m_info.path).fileName()));
        qWarning("The file \"%s\" was changed or replaced on disk after it was opened: the picture as opened is used.",
                 name.constData());
        return m_linear;
    }
    if (!m_smaller.is_null() && double(m_smaller.width()) / width() >= reads.scale * 0.999)
        return m_smaller;
    if (m_sequential && reads.inFileOrder && reads.reach <= kSequentialReach) {
        try {
            VImage fresh = m_sequential();
            if (fresh.width() == width() && fresh.height() == height())
                return fresh;
        } catch (const VError&) {
            // The file changed or went away since it was opened: the shared image still has it.
        }
    }
    return m_linear;
}

namespace {

QByteArray embeddedProfile(const VImage& x)
{
    if (x.get_typeof(VIPS_META_ICC_NAME) == 0)
        return {};
    size_t length = 0;
    const void* data = x.get_blob(VIPS_META_ICC_NAME, &length);
    return QByteArray(static_cast<const char*>(data), qsizetype(length));
}

} // namespace

VImage toLinearRgb(const VImage& decoded, bool useEmbeddedProfile)
{
    VImage x = decoded;
    const VipsInterpretation interp = x.interpretation();
    const bool wide = interp == VIPS_INTERPRETATION_RGB16 || interp == VIPS_INTERPRETATION_GREY16;
    if (x.has_alpha()) {
        const double white = wide ? 65535.0 : x.format() == VIPS_FORMAT_FLOAT ? 1.0 : 255.0;
        // Float alpha runs to 1, not to libvips' default of 255.
        x = x.flatten(VImage::option()->set("background", std::vector<double>{white})->set("max_alpha", white));
        x = x.copy(VImage::option()->set("interpretation", interp));
    }
    if (useEmbeddedProfile && x.get_typeof(VIPS_META_ICC_NAME) != 0) {
        // Into the working space in float: a wide-gamut photo keeps the colours sRGB cannot show.
        const VImage wide = linearFromProfile(x, embeddedProfile(x));
        if (!wide.is_null())
            return wide;
        try {
            // What the float path does not take (CMYK, float samples): through libvips to 16-bit sRGB.
            x = x.icc_transform("srgb", VImage::option()->set("embedded", true)->set("intent", VIPS_INTENT_RELATIVE)
                                               ->set("depth", 16));
        } catch (const VError&) {
            // A broken profile: fall back to the pixels as sRGB rather than refusing the photo.
            vips_error_clear();
            x = decoded;
        }
    }
    x = x.colourspace(VIPS_INTERPRETATION_scRGB);
    if (x.bands() > 3)
        x = x.extract_band(0, VImage::option()->set("n", 3));
    if (x.format() != VIPS_FORMAT_FLOAT)
        x = x.cast(VIPS_FORMAT_FLOAT);
    return x;
}

namespace {

bool hasRawExtension(const QString& path)
{
    static const QSet<QString> raw{"3fr", "ari", "arw", "bay", "cr2", "cr3", "crw", "dcr", "dng", "erf", "fff",
                                   "iiq", "k25", "kdc", "mef", "mos", "mrw", "nef", "nrw", "orf", "pef", "raf",
                                   "raw", "rw2", "rwl", "sr2", "srf", "srw", "x3f"};
    return raw.contains(QFileInfo(path).suffix().toLower());
}

bool isPsd(const QString& path)
{
    QFile f(path);
    return f.open(QIODevice::ReadOnly) && f.read(4) == "8BPS";
}

int bitDepthOf(const VImage& x)
{
    switch (x.format()) {
    case VIPS_FORMAT_UCHAR:
    case VIPS_FORMAT_CHAR:
        return 8;
    default:
        return 16;
    }
}

QString vipsMessage(const VError& e)
{
    QString m = QString::fromUtf8(e.what()).trimmed();
    vips_error_clear();
    return m;
}

using SourceResult = Result<std::shared_ptr<const Source>>;

SourceResult finish(VImage upright, VImage preview, SourceInfo info, std::function<VImage()> sequential = {},
                    VImage smaller = {})
{
    info.file = FileIdentity::of(info.path);
    auto source = std::make_shared<DecodedSource>(std::move(upright), std::move(preview), std::move(info),
                                                  std::move(sequential), std::move(smaller));
    return SourceResult::ok(std::move(source));
}

// A small copy of a raster file, longest side at most `side`, display-encoded and upright. It
// decodes straight at a reduced scale where the format can (JPEG at any N/8 through libjpeg, else
// libvips' shrink-on-load), then resamples with Lanczos: the fitted preview is
// drawn from this copy, so it must be as sharp as a thumbnailer's. Anything else (profiles to
// honour, CMYK, other formats) goes through the thumbnailer.
VImage smallCopyOf(const std::string& loader, const std::string& file, const VImage& header, int side,
                   const CancelFlag& cancel = {}, bool alphaMarked = true)
{
    const bool unprofiledJpeg = loader == "jpegload" && header.get_typeof(VIPS_META_ICC_NAME) == 0;
    if (unprofiledJpeg) {
        // Straight at the least DCT scale that covers twice the side, as a thumbnailer shrinks on load:
        // the DCT's own reduction is soft, Lanczos from twice the size is as sharp as from the whole.
        VImage scaled;
        std::string failure;
        switch (decodeJpegScaled(file, 2 * side, &scaled, &failure, cancel)) {
        case ScaledJpeg::Decoded: {
            const double scale = double(side) / std::max(scaled.width(), scaled.height());
            if (scale < 1)
                scaled = withThreadsForSize(scaled.resize(scale, VImage::option()->set("kernel", VIPS_KERNEL_LANCZOS3))).copy_memory();
            if (header.get_typeof(VIPS_META_ORIENTATION) != 0)
                scaled.set(VIPS_META_ORIENTATION, header.get_int(VIPS_META_ORIENTATION));
            return scaled.autorot();
        }
        case ScaledJpeg::Failed:
            throw VError(failure);
        case ScaledJpeg::NotTaken:
            break;
        }
    }
    const ShrinkOnLoad shrink = shrinkOnLoadFor(loader, header.width(), header.height(), side);
    auto* options = VImage::option()->set("access", VIPS_ACCESS_SEQUENTIAL)->set("fail_on", VIPS_FAIL_ON_TRUNCATED);
    if (shrink.factor > 1) {
        if (std::string_view(shrink.option) == "scale")
            options->set("scale", 1.0 / shrink.factor);
        else
            options->set(shrink.option, shrink.factor);
    }
    VImage x = displayEncoded(openWithLoader(loader, file, options), alphaMarked);
    const bool plainJpeg = loader == "jpegload" && header.get_typeof(VIPS_META_ICC_NAME) == 0 && header.bands() == 3;
    if (plainJpeg) {
        const double scale = double(side) / std::max(x.width(), x.height());
        if (scale < 1)
            x = x.resize(scale, VImage::option()->set("kernel", VIPS_KERNEL_LANCZOS3));
    } else {
        x = x.thumbnail_image(side, VImage::option()->set("height", side)->set("size", VIPS_SIZE_DOWN)->set("no_rotate", true));
    }
    // The small copy is what the screen shows: sRGB, whatever the file's own space.
    if (const VImage wide = linearFromProfile(x, embeddedProfile(header)); !wide.is_null()) {
        x = wide.colourspace(VIPS_INTERPRETATION_RGB16);
        x.remove(VIPS_META_ICC_NAME);
    }
    // Decoded top to bottom first: turning a sequential image needs random access.
    return watchCancel(withThreadsForSize(x), cancel).copy_memory().autorot();
}

// A precached JPEG shown while a RAW decodes: used only when it is readable and has the right shape.
VImage precachedPreview(const QString& jpeg, int side, int width, int height)
{
    if (jpeg.isEmpty())
        return {};
    try {
        const std::string file = QFile::encodeName(jpeg).toStdString();
        const std::string loader = loaderForFile(file);
        if (loader.empty())
            return {};
        VImage header = openWithLoader(loader, file);
        VImage thumb = displayEncoded(smallCopyOf(loader, file, inSourceLayout(header), side));
        const double a = double(thumb.width()) / thumb.height();
        const double b = double(width) / height;
        if (std::fabs(a - b) > 0.02 * b)
            return {};
        return thumb;
    } catch (const VError&) {
        vips_error_clear();
        return {};
    }
}

// The small copy from a camera's own preview, upright.
VImage smallCopyOfPreview(const VImage& preview, int side, int orientation)
{
    VImage x = preview;
    const double scale = double(side) / std::max(x.width(), x.height());
    if (scale < 1)
        x = x.resize(scale, VImage::option()->set("kernel", VIPS_KERNEL_LINEAR));
    x = withThreadsForSize(x).copy_memory().copy();
    x.set(VIPS_META_ORIENTATION, orientation);
    return x.autorot();
}

// A camera file's picture developed at full size, made when a render first needs its pixels. Not
// tied to the load's cancel flag: the source outlives the load, shared by the processor's copies,
// and a stopped queue must not leave it without its picture.
VImage deferredRawPicture(const QString& path, bool halfSize, int width, int height)
{
    auto picture = [path, halfSize](std::string* failure) -> VImage {
        RawDecode decoded;
        QString message;
        if (!decodeRaw(path, halfSize, 0, &decoded, &message)) {
            *failure = message.toStdString();
            return {};
        }
        return linearOfRawSamples(decoded.picture);
    };
    return deferredImage(width, height, 3, VIPS_FORMAT_FLOAT, VIPS_INTERPRETATION_scRGB, picture);
}

// A camera file is as large as its picture developed at full size. With `useFastRaw` the first
// picture comes from the camera's own preview or a half-size develop, which then also makes the
// small copy and small outputs; the full-size develop runs when a render first needs its detail
// (a close look, an export, a print).
SourceResult loadRaw(const QString& path, const LoadOptions& options)
{
    SourceInfo info;
    info.isRaw = true;
    info.bitDepth = 16;
    info.path = path;
    QString error;
    // The first picture from the camera's own preview when it is large enough (and no copy was
    // handed in): the picture itself then decodes on the first render that needs its pixels.
    const int previewSide = options.useFastRaw && options.precachedJpegPath.isEmpty() ? options.previewSide : 0;
    RawDecode decoded;
    if (!decodeRaw(path, options.useFastRaw, previewSide, &decoded, &error, options.cancel))
        return SourceResult::fail(error);
    bool halfSize = options.useFastRaw;
    if (halfSize && (decoded.fullWidth <= 0 || decoded.fullHeight <= 0)) {
        // Only processing tells this sensor's full size: develop it at full size now.
        halfSize = false;
        if (!decodeRaw(path, false, 0, &decoded, &error, options.cancel))
            return SourceResult::fail(error);
    }
    // The fast develop is smaller than the picture (a Bayer mosaic's half size).
    const bool smaller = halfSize && (decoded.fullWidth != decoded.width || decoded.fullHeight != decoded.height);
    info.orientation = decoded.orientation;
    try {
        if (!decoded.preview.is_null()) {
            VImage preview;
            try {
                preview = smallCopyOfPreview(decoded.preview, options.previewSide, decoded.orientation);
            } catch (const VError&) {
                vips_error_clear();   // a damaged preview: the picture itself is decoded below
            }
            if (!preview.is_null()) {
                const VImage fast = deferredRawPicture(path, true, decoded.width, decoded.height);
                info.provisionalPreview = true;
                if (!smaller)
                    return finish(fast, preview, info);
                return finish(deferredRawPicture(path, false, decoded.fullWidth, decoded.fullHeight), preview, info, {}, fast);
            }
            if (!decodeRaw(path, halfSize, 0, &decoded, &error, options.cancel))
                return SourceResult::fail(error);
        }
        const VImage& samples = decoded.picture;
        const VImage linear = linearOfRawSamples(samples);
        VImage preview = precachedPreview(options.precachedJpegPath, options.previewSide, linear.width(), linear.height());
        if (preview.is_null() && options.previewSide > 0) {
            // Shrunk as 16-bit samples first: only the small copy's pixels go through float.
            const double side = std::max(samples.width(), samples.height());
            VImage small = side > options.previewSide
                               ? samples.resize(options.previewSide / side, VImage::option()->set("kernel", VIPS_KERNEL_LINEAR))
                               : samples;
            preview = makePreviewCopy(linearOfRawSamples(small), options.previewSide);
        }
        if (smaller)
            return finish(deferredRawPicture(path, false, decoded.fullWidth, decoded.fullHeight), preview, info, {}, linear);
        return finish(linear, preview, info);
    } catch (const VError& e) {
        return SourceResult::fail(QStringLiteral("Cannot decode \"%1\": %2").arg(path, vipsMessage(e)));
    }
}

SourceResult loadPsd(const QString& path, const LoadOptions& options)
{
    QString error;
    VImage composite = decodePsdComposite(path, &error);
    if (composite.is_null())
        return SourceResult::fail(error);
    composite = inSourceLayout(composite);
    SourceInfo info;
    info.path = path;
    info.bitDepth = bitDepthOf(composite);
    info.icc = embeddedProfile(composite);
    VImage linear = toLinearRgb(composite, true).copy_memory();
    info.pictureInMemory = true;
    return finish(linear, options.previewSide > 0 ? makePreviewCopy(linear, options.previewSide) : VImage(), info);
}

SourceResult loadRaster(const QString& path, const std::string& loader, const LoadOptions& options)
{
    const std::string file = QFile::encodeName(path).toStdString();
    QString outOfBounds;
    if (loader == "tiffload" && !tiffWorkIsBounded(file, &outOfBounds))
        return SourceResult::fail(QStringLiteral("Cannot open \"%1\": %2").arg(QFileInfo(path).fileName(), outOfBounds));
    // libvips takes a TIFF's first extra sample for alpha even where the file says it is none.
    const bool alphaMarked = loader != "tiffload" || tiffFirstExtraSampleIsAlpha(file);
    VImage decoded = inSourceLayout(openWithLoader(loader, file, VImage::option()->set("fail_on", VIPS_FAIL_ON_TRUNCATED)), alphaMarked);
    SourceInfo info;
    info.path = path;
    info.bitDepth = bitDepthOf(decoded);
    if (decoded.get_typeof(VIPS_META_ORIENTATION) != 0)
        info.orientation = std::clamp(decoded.get_int(VIPS_META_ORIENTATION), 1, 8);
    info.icc = embeddedProfile(decoded);
    // The small copy is decoded now, with shrink-on-load: it answers the first preview and proves
    // that the file decodes to its end (a truncated file fails here, not in the middle of a render).
    const int side = options.previewSide;
    VImage preview = side <= 0 ? VImage() : smallCopyOf(loader, file, decoded, side, options.cancel, alphaMarked);
    if (!preview.is_null()) {
        const VImage encoded = displayEncoded(preview);
        if (encoded.get_image() != preview.get_image())
            preview = encoded.copy_memory();
    }
    VImage linear = toLinearRgb(decoded.autorot(), true);
    auto sequential = [loader, file, alphaMarked]() {
        VImage x = openWithLoader(loader, file, VImage::option()->set("access", VIPS_ACCESS_SEQUENTIAL)
                                                     ->set("fail_on", VIPS_FAIL_ON_TRUNCATED));
        // A turned picture is read bottom to top or sideways, which one pass over the file cannot do.
        if (x.get_typeof(VIPS_META_ORIENTATION) != 0 && x.get_int(VIPS_META_ORIENTATION) > 1)
            x = openWithLoader(loader, file, VImage::option()->set("fail_on", VIPS_FAIL_ON_TRUNCATED));
        return toLinearRgb(inSourceLayout(x, alphaMarked).autorot(), true);
    };
    return finish(linear, preview, info, sequential);
}

} // namespace

Result<std::shared_ptr<const Source>> load(const QString& path, const LoadOptions& options)
{
    const QFileInfo fi(path);
    if (!fi.exists() || !fi.isFile())
        return SourceResult::fail(QStringLiteral("The file \"%1\" does not exist.").arg(path));
    if (fi.size() == 0)
        return SourceResult::fail(QStringLiteral("The file \"%1\" is empty.").arg(path));
    if (isCancelled(options.cancel))
        return SourceResult::fail(QStringLiteral("cancelled"));
    LoadOptions opts = options;
    opts.previewSide = opts.previewSide <= 0 ? 0 : std::clamp(opts.previewSide, 64, 8192);
    try {
        if (hasRawExtension(path))
            return loadRaw(path, opts);
        if (isPsd(path))
            return loadPsd(path, opts);
        if (const std::string loader = loaderForFile(QFile::encodeName(path).toStdString()); !loader.empty())
            return loadRaster(path, loader, opts);
        // No raster loader knows it: it may still be a RAW with an unusual name.
        SourceResult raw = loadRaw(path, opts);
        if (raw)
            return raw;
        return SourceResult::fail(QStringLiteral("\"%1\" is not an image this application can open.").arg(fi.fileName()));
    } catch (const VError& e) {
        const QString message = vipsMessage(e);
        if (isCancelled(options.cancel))
            return SourceResult::fail(QStringLiteral("cancelled"));
        return SourceResult::fail(QStringLiteral("Cannot decode \"%1\": %2").arg(fi.fileName(), message));
    }
}

constexpr double kStoredRange = 4.0;

Result<std::shared_ptr<const Source>> sourceFromLinear(const VImage& linearRgb, const QString& path)
{
    try {
        if (linearRgb.is_null() || linearRgb.bands() != 3)
            return SourceResult::fail(QStringLiteral("Expected a three-band linear image."));
        // 16-bit storage with two stops of headroom above white: half of float's memory, and steps
        // far below what the eye resolves.
        VImage stored = (px::clamp(linearRgb, 0, kStoredRange) * (65535.0 / kStoredRange) + 0.5).cast(VIPS_FORMAT_USHORT).copy_memory();
        VImage linear = (stored.cast(VIPS_FORMAT_FLOAT) * (kStoredRange / 65535.0))
                            .copy(VImage::option()->set("interpretation", VIPS_INTERPRETATION_scRGB));
        SourceInfo info;
        info.path = path;
        info.bitDepth = 16;
        info.headroom = true;
        info.pictureInMemory = true;
        return finish(linear, makePreviewCopy(linear, kDefaultPreviewSide, true), info);
    } catch (const VError& e) {
        return SourceResult::fail(vipsMessage(e));
    }
}

} // namespace vesk
