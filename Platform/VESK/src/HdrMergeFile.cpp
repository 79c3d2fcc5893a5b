// The whole merge of bracket files into one 16-bit TIFF: load, fix colour fringes, align, merge,
// tone map, write.
#include "vesk/Hdr.h"

#include "LensDatabase.h"
#include "vesk/Effect.h"

#include <QFileInfo>

#include <algorithm>
#include <numeric>

using vips::VImage;

namespace vesk::hdr {

namespace {
// A null flag means the caller offers no way to cancel, so it counts as not cancelled.
bool cancelled(const CancelFlag& cancel)
{
    return cancel && cancel->load();
}

// The bracket with only the lateral chromatic aberration of its lens taken out (its own EXIF names
// the lens); as it was when the database has no profile for it.
VImage withoutColourFringes(const Source& source)
{
    const LensMatchPtr lens = matchLens(lensShotOfFile(source.path().toStdString()));
    if (!lens)
        return source.linear();
    // The image carries neither its path nor whether it came from a raw file, so the correction
    // gets both, with the full size, through the context.
    RenderContext context;
    context.fullWidth = source.width();
    context.fullHeight = source.height();
    context.sourceIsRaw = source.isRaw();
    context.sourcePath = source.path().toStdString();
    LensFixes fixes;
    fixes.chromatic = true;
    return correctLens(source.linear(), *lens, fixes, context);
}
} // namespace

// The steps depend on their order: fringes go first, so that alignment compares corrected pixels;
// alignment comes before the merge, which combines the brackets pixel by pixel. Failures come back
// as a failed Result, and libvips exceptions are turned into one at the end. A cancel is noticed
// between steps here, while loading and export get the flag themselves.
Result<bool> mergeToFile(const QStringList& paths, const std::vector<double>& evs, const MergeFileOptions& options)
{
    using R = Result<bool>;
    if (paths.isEmpty())
        return R::fail(QStringLiteral("There are no images to merge."));
    if (evs.size() != std::size_t(paths.size()))
        return R::fail(QStringLiteral("Every image needs its exposure value."));
    if (options.outputPath.isEmpty())
        return R::fail(QStringLiteral("No file to write the merged image to."));
    // An index out of range is pulled to the nearest bracket: with three paths, 5 becomes 2 and -1
    // becomes 0. The list is known not to be empty here, so the upper bound is at least 0.
    const int reference = std::clamp(options.referenceIndex, 0, int(paths.size()) - 1);
    try {
        LoadOptions load;
        load.previewSide = 0;
        load.cancel = options.cancel;
        std::vector<std::shared_ptr<const Source>> sources;
        for (const QString& path : paths) {
            auto loaded = vesk::load(path, load);
            if (!loaded)
                return R::fail(QStringLiteral("\"%1\" could not be read: %2").arg(QFileInfo(path).fileName(), loaded.error));
            sources.push_back(*loaded.value);
        }
        const auto& ref = sources[std::size_t(reference)];
        std::vector<Bracket> brackets;
        for (std::size_t i = 0; i < sources.size(); ++i) {
            // Alignment only shifts whole pixels and never scales, so a bracket of another size
            // could not be brought onto the reference.
            if (sources[i]->width() != ref->width() || sources[i]->height() != ref->height())
                return R::fail(QStringLiteral("The images differ in size: \"%1\" is %2 by %3 pixels, \"%4\" %5 by %6.")
                                   .arg(QFileInfo(paths[int(i)]).fileName()).arg(sources[i]->width()).arg(sources[i]->height())
                                   .arg(QFileInfo(paths[reference]).fileName()).arg(ref->width()).arg(ref->height()));
            // Brackets keep the order of the paths, so one index serves paths, evs, sources and
            // brackets alike.
            brackets.push_back({options.chromaticAberration ? withoutColourFringes(*sources[i]) : sources[i]->linear(), evs[i]});
        }
        if (options.alignment) {
            for (std::size_t i = 0; i < brackets.size(); ++i) {
                if (int(i) == reference)
                    continue;
                if (cancelled(options.cancel))
                    return R::fail(QStringLiteral("cancelled"));
                // The offset says where the bracket's top left corner goes in a frame of the
                // reference's size. With (3, -2) the picture moves 3 right and 2 up: the 3 columns
                // freed at the left and the 2 rows freed at the bottom repeat the nearest edge
                // pixels, so the merge finds no black border there.
                const QPoint offset = alignmentOffset(brackets[std::size_t(reference)].linear, brackets[i].linear);
                if (!offset.isNull())
                    brackets[i].linear = brackets[i].linear.embed(
                        offset.x(), offset.y(), ref->width(), ref->height(),
                        VImage::option()->set("extend", VIPS_EXTEND_COPY));
            }
        }
        // Last check before tone mapping, which has to compute pixels for its percentiles.
        if (cancelled(options.cancel))
            return R::fail(QStringLiteral("cancelled"));
        // Takes over the merge settings held in the file options, then sets the clamped index, so
        // that the merge weighs ghosts against the same bracket the others were aligned to.
        MergeOptions merge = options;
        merge.referenceIndex = reference;
        const VImage mapped = toneMap(mergeExposures(brackets, merge));
        auto merged = sourceFromLinear(mapped, paths[reference]);
        if (!merged)
            return R::fail(merged.error);
        if (cancelled(options.cancel))
            return R::fail(QStringLiteral("cancelled"));
        // The edit stack passed below is empty, so the export adds no edits to the tone-mapped
        // picture. Metadata comes from the reference bracket unless the options name another file.
        ExportOptions out;
        out.path = options.outputPath;
        out.format = QStringLiteral("tiff");
        out.bitDepth = 16;
        out.tiffCompression = QStringLiteral("deflate");
        out.keepMetadata = true;
        out.keepLocation = true;
        out.metadataPath = options.metadataPath.isEmpty() ? paths[reference] : options.metadataPath;
        out.cancel = options.cancel;
        return exportImage(**merged.value, Stack{}, out);
    } catch (const vips::VError& e) {
        return R::fail(QStringLiteral("The merge failed: %1").arg(QString::fromUtf8(e.what())));
    }
}

} // namespace vesk::hdr
