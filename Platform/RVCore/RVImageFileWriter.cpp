/*
 * Turns an image already rendered into an engine picture and has the engine write it on a pool
 * thread. Nothing is rendered again, so the edit may change or close meanwhile without affecting
 * the file.
 */
#include "RVCore/RVImageFileWriter.h"

#include "RVCore/Protocols/RVImageProtocol.h"
#include "RVCore/RVVeskIncludes.h"

#include "RVFoundation/RVScheduler.h"

#include <QThreadPool>

void RVImageFileWriter::write(const RVImagePtr& image, const RVExportFileRequest& request,
                              std::function<void(const QString& error, int systemError)> completion)
{
    // A null image becomes a null picture and still goes through the export, so the completion is
    // called in that case too.
    vesk::Picture picture = image ? vesk::fromQImage(image->CGImage()) : vesk::Picture();
    // An image without a profile is tagged sRGB; otherwise its own profile is carried into the
    // file.
    if (!picture.isNull() && !image->iccProfile().isEmpty())
        picture.setIccProfile(image->iccProfile());
    else if (!picture.isNull())
        picture.setSrgb();
    vesk::ExportOptions options;
    options.path = request.path;
    options.format = request.format;
    options.bitDepth = request.depth;
    options.quality = request.quality;
    options.tiffCompression = request.tiffCompression;
    options.dpi = request.dpi;
    options.keepMetadata = request.keepMetadata;
    options.keepLocation = request.keepLocation;
    options.metadataPath = request.metadataPath;
    QThreadPool::globalInstance()->start([picture, options, completion = std::move(completion)] {
        const auto written = vesk::exportPicture(picture, options);
        const QString error = written ? QString() : written.error;
        const int systemError = written ? 0 : written.systemError;
        RVScheduler::main().async([completion, error, systemError] {
            if (completion)
                completion(error, systemError);
        });
    });
}
