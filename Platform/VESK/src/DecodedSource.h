#pragma once
// The engine's Source: an upright decoded image, its lazily converted linear form and a cached
// small copy for low-resolution renders.
#include "ColorMath.h"
#include "vesk/Engine.h"

#include <functional>
#include <list>
#include <mutex>

namespace vesk {

inline constexpr int kDefaultPreviewSide = 2048;

// Which file a path names: another program may put a new file in its place (same name, other
// pixels), and a source reads its file again for outputs.
struct FileIdentity {
    qint64 size = -1;   // -1: no file
    qint64 modifiedNs = 0;
    quint64 inode = 0;
    quint64 device = 0;
    static FileIdentity of(const QString& path);
    bool operator==(const FileIdentity&) const = default;
};

struct SourceInfo {
    int orientation = 1;
    int bitDepth = 8;
    bool isRaw = false;
    QByteArray icc;
    QString path;
    bool headroom = false;   // values above white (rasterized copies): the small copy stays float
    // The small copy is the camera's own preview: it answers the first render only, as its tones
    // and colours are the camera's, not those every later render and export has.
    bool provisionalPreview = false;
    FileIdentity file;               // the file at `path` as it was opened
    bool pictureInMemory = false;    // the whole picture is held, not read from the file again
};

// How an output render reads the rows of its source.
struct RowReads {
    bool inFileOrder = true;   // its rows are asked for top to bottom, once (nothing turns them)
    double reach = 0;          // full-resolution rows above or below its own that a row reads
    double scale = 1;          // output pixels per full-resolution pixel
};

class DecodedSource final : public Source {
public:
    // `linear` is the whole upright image; `preview` a small in-memory copy of it in display
    // encoding, sRGB 8 or 16 bit (may be empty: made on first use); `sequential` reopens the file
    // for one top-to-bottom pass; `smaller`, when given, is the same picture at a lower resolution
    // (a camera file's half-size develop) that the small copy and small outputs are made from.
    DecodedSource(vips::VImage linear, vips::VImage preview, SourceInfo info,
                  std::function<vips::VImage()> sequential = {}, vips::VImage smaller = {});

    int width() const override { return m_linear.width(); }
    int height() const override { return m_linear.height(); }
    int orientation() const override { return m_info.orientation; }
    int bitDepth() const override { return m_info.bitDepth; }
    bool isRaw() const override { return m_info.isRaw; }
    QByteArray iccProfile() const override { return m_info.icc; }
    QString path() const override { return m_info.path; }
    vips::VImage linear() const override { return m_linear; }
    vips::VImage linearPreview(int maxSide) const override;

    // The whole image for one output render that reads its rows as `reads` says: a fresh
    // top-to-bottom pass over the file when the reads keep to what such a pass holds, the shared
    // random-access image otherwise, or the smaller picture when it has the detail the output's
    // scale needs. Its width may be less than the source's. When another file has taken the
    // original's place since it was opened, the held picture, or a vips::VError without one.
    vips::VImage linearForOutput(const RowReads& reads) const;
    bool hasHeadroom() const { return m_info.headroom; }
    // The cached small copy, display-encoded (resampling it is cheap: 8 or 16-bit integers).
    vips::VImage encodedPreview() const;
    // A render frame cut from the small copy, kept for the next render of the same frame (a
    // slider drag re-renders the same frame again and again).
    vips::VImage cachedFrame(const QString& key, const std::function<vips::VImage()>& make) const;

private:
    vips::VImage m_linear;
    SourceInfo m_info;
    std::function<vips::VImage()> m_sequential;
    vips::VImage m_smaller;
    mutable std::mutex m_previewLock;
    mutable vips::VImage m_preview;
    mutable bool m_previewIsProvisional = false;
    mutable bool m_provisionalShown = false;
    mutable std::mutex m_frameLock;
    mutable std::list<std::pair<QString, vips::VImage>> m_frames;

    vips::VImage encodedPreviewAtLeast(int wanted) const;
};

// Every decoded image becomes linear float RGB the same way: alpha flattened on white,
// an embedded profile honoured, grey and 16-bit promoted.
vips::VImage toLinearRgb(const vips::VImage& decoded, bool useEmbeddedProfile);
// A small in-memory copy (16-bit sRGB, or linear float with `headroom`), longest side at most `maxSide`.
vips::VImage makePreviewCopy(const vips::VImage& linear, int maxSide, bool headroom = false);

// A camera file through LibRaw: its picture as linear 16-bit samples (grey or RGB, upright) or,
// when `previewSide` > 0 and the file holds a JPEG preview at least that large, that preview
// instead (8-bit, shrunk on load but not below `previewSide`, not yet upright) with the size that
// the half-size picture has.
struct RawDecode {
    vips::VImage picture;
    vips::VImage preview;
    int width = 0;
    int height = 0;
    int orientation = 1;   // EXIF 1..8: applied to `picture`, still to apply to `preview`
    // The picture developed at full size, upright; 0 when only processing tells it.
    int fullWidth = 0;
    int fullHeight = 0;
};
// Starts the decode worker ahead of the first camera file, when there is one.
void prepareDecoding();
// False, with `error` set, when the file is not a readable RAW. Stops early, with the error
// "cancelled", once `cancel` is set.
bool decodeRaw(const QString& path, bool halfSize, int previewSide, RawDecode* decoded, QString* error,
               const CancelFlag& cancel = {});
// The engine's linear float RGB of decodeRaw's samples, lazily.
vips::VImage linearOfRawSamples(const vips::VImage& samples);
// The merged composite of a Photoshop file (8 or 16 bit, RGB or grey); null image on failure. The
// file is read whole, up to kMaxPsdBytes.
inline constexpr qint64 kMaxPsdBytes = qint64(4) << 30;
vips::VImage decodePsdComposite(const QString& path, QString* error);

} // namespace vesk
