#pragma once
// Loading, rendering and exporting. Every call is synchronous and thread-safe; the object layer
// runs them on its own queues and brings completions to the main thread.
// Stack.h brings libvips (glib) in before any Qt header defines "signals".
#include "vesk/Stack.h"
#include "vesk/Picture.h"

#include <QPointF>
#include <QRect>
#include <QRectF>
#include <QSize>
#include <QString>
#include <QStringList>

#include <atomic>
#include <memory>
#include <optional>

namespace vesk {

template <typename T>
struct Result {
    std::optional<T> value;
    QString error;         // set when value is empty
    int systemError = 0;   // the errno of a failed file operation (a full disk: ENOSPC); 0 otherwise
    explicit operator bool() const { return value.has_value(); }
    static Result fail(QString message) { return Result{std::nullopt, std::move(message), 0}; }
    static Result failSystem(QString message, int errnoValue) { return Result{std::nullopt, std::move(message), errnoValue}; }
    static Result ok(T v) { return Result{std::move(v), {}, 0}; }
};

// Starts libvips once per process with the engine's resource folder. Safe to call again.
bool initialize(const QString& resourcePath);
QString resourcePath();

using CancelFlag = std::shared_ptr<std::atomic<bool>>;

struct LoadOptions {
    bool useFastRaw = false;          // RAW: the first picture from a half-size develop (or the
                                      // camera's preview); the source still has the full size
    QString precachedJpegPath;        // shown while the full decode runs, when given
    int previewSide = 2048;           // longest side of the small copy made at load, decoded at
                                      // the scale it needs; 0: none now (a batch export), made on first use
    CancelFlag cancel;                // set it to stop the load; it then ends with the error "cancelled"
};

// A decoded image, oriented upright, shared by every copy of a processor.
class Source {
public:
    virtual ~Source() = default;
    virtual int width() const = 0;                // oriented, full resolution
    virtual int height() const = 0;
    virtual int orientation() const = 0;          // EXIF 1..8 of the file (already applied)
    virtual int bitDepth() const = 0;             // 8 or 16 (RAW: 16)
    virtual bool isRaw() const = 0;
    virtual QByteArray iccProfile() const = 0;    // empty: sRGB
    virtual QString path() const = 0;
    // Linear float RGB of the whole image, lazily evaluated.
    virtual vips::VImage linear() const = 0;
    // A small cached copy (longest side at most maxSide), made once with shrink-on-load.
    virtual vips::VImage linearPreview(int maxSide) const = 0;
};

Result<std::shared_ptr<const Source>> load(const QString& path, const LoadOptions& options = {});
// Camera RAW files decode in this worker program (a crash in the decoder ends only the worker);
// by default the "decode-worker" beside the running program, else in this process. Empty: in
// this process.
void setDecodeWorker(const QString& path);
// A source over pixels already in memory (a rasterized working copy, an erase result): linear float
// RGB, copied into 16-bit storage with two stops of headroom above white. `path` only names it.
Result<std::shared_ptr<const Source>> sourceFromLinear(const vips::VImage& linearRgb, const QString& path = {});
// Drops libvips' operation cache (after a processor is closed, or under memory pressure).
void clearCache();

struct RenderRequest {
    QRect region;            // in full-resolution oriented pixels, top-left origin; empty: whole image
    QSize fitSize;           // the output fits inside this size, keeping the aspect ratio
    bool lowResolution = false;  // from the cached small copy
    CancelFlag cancel;       // set it to stop the work; the result is then an error "cancelled"
    bool showHotPixels = false;    // paint pixels that clip to white in red
    bool showColdPixels = false;   // paint pixels that clip to black in blue
    // A turned crop: the image turns clockwise by `turn` radians about `turnCentre` (full-resolution
    // pixels) under the upright `region`, resampled as exports turn it; black outside the image.
    double turn = 0;
    QPointF turnCentre;
};

// An 8-bit sRGB picture of the region through the whole stack.
Result<Picture> render(const Source& source, const Stack& stack, const RenderRequest& request);
// The same through only the layers below `layerIndex` (the "before" picture of one layer).
Result<Picture> renderBelow(const Source& source, const Stack& stack, int layerIndex, const RenderRequest& request);

// What the export path makes of the whole image: its size, depth and colour space.
struct OutputOptions {
    QSize size;                                    // exact output size (after `orientation` and the crop); empty:
                                                   // the crop's (or the whole image's) size
    QRectF crop;                                   // in the turned full-size image, top-left origin; empty: all
    double cropRotation = 0;                       // radians: the image turns clockwise by it under the upright
                                                   // crop frame, about the frame's centre
    int orientation = 1;                           // EXIF 1..8 applied to the output: the user's turns and flips
    int bitDepth = 8;                              // 8 or 16
    QString colorSpace = QStringLiteral("srgb");   // srgb (or empty), adobergb, prophoto, displayp3, or an ICC file path
    CancelFlag cancel;                             // set it to stop the work; the error is then "cancelled"
};

struct ExportOptions : OutputOptions {
    QString path;
    QString format = QStringLiteral("jpeg");   // jpeg, png, tiff, webp, psd, jp2 (jpeg and webp hold 8 bits only)
    int quality = 90;
    QString tiffCompression = QStringLiteral("deflate");   // none, lzw, deflate, packbits, jpeg; original: as the
                                                           // metadata file (a TIFF) has it
    double dpi = 0;                // resolution written with the pixels, dots per inch; 0: none
    bool keepMetadata = true;      // the EXIF, IPTC and XMP of `metadataPath` go along, upright
    bool keepLocation = false;     // ... with their GPS positions
    QString metadataPath;          // the original file; empty: the source's own file
};

// The formats exportImage and exportPicture write ("jp2" only with a libvips that writes it).
QStringList exportFormats();
// Renders the whole image at the size asked and writes it. The file is written in a private
// folder beside the target and renamed over it, so no other name is ever opened and a failed
// export leaves the target as it was. A file that could not be written has `systemError` set.
Result<bool> exportImage(const Source& source, const Stack& stack, const ExportOptions& options);
// The same pixels in memory: Rgb8 for 8 bits, Rgbx16 for 16, tagged with their colour space.
Result<Picture> renderOutput(const Source& source, const Stack& stack, const OutputOptions& options);
// Writes a picture renderOutput made (kept for a later export of the same edit) as exportImage
// writes its render: `options` give the file, its format and metadata (from `metadataPath`); their
// size, crop and orientation are the picture's already. A 16-bit picture may be written with 8
// bits; an 8-bit one never with 16.
Result<bool> exportPicture(const Picture& picture, const ExportOptions& options);
// The whole image through the stack, lazily, as linear float RGB: at full size (rasterizing a
// copy, feeding the erase and clone tools) or at `size` (exports). `inFileOrder`: the caller reads
// the result once, top to bottom (false: turned outputs, several passes). The source then reads its
// file again in one pass when the stack reads close enough around each row, else serves any order.
vips::VImage renderLinear(const Source& source, const Stack& stack, const CancelFlag& cancel = {}, QSize size = {},
                          bool inFileOrder = true);

} // namespace vesk
