#pragma once
// The rules every way of writing the edited image out shares: the output size from the original
// size and the user's resize choice, and the colour spaces of the export options.
#include <QSizeF>
#include <QString>
#include <QVariantMap>

#include "RVCore/Protocols/RVImageProcessorProtocol.h"

#include <functional>

#include <cstdint>

// How the constraining size is read (the export and batch options store these values).
enum RVExportResizeType : std::uint64_t {
    RVExportResizeOriginal = 0,   // the size is ignored
    RVExportResizeLongSide = 1,   // the long side's length, in the height
    RVExportResizeShortSide = 2,  // the short side's length, in the height
    RVExportResizeFitInBox = 3,   // the box's width and height
};

class QWidget;

class RVExportHelper {
public:
    static constexpr double kMinimumSide = 50;
    static constexpr double kMaximumSide = 15000;

    // Whole pixels. Requested lengths are brought into 50..15000; any other type is the original size.
    static QSizeF imageSizeFromOriginalSize(const QSizeF& originalSize, const QSizeF& constrainedToSize,
                                            std::uint64_t resizeType, bool doNotEnlarge);
    // Index 0, 1, 2 of the options view give codes 1, 2, 3; any other index gives 0 (the default).
    static std::int64_t colorSpaceForOptionsViewIndex(std::int64_t index);
    // The engine's name of a code: 0 and 1 sRGB, 2 Adobe RGB, 3 ProPhoto RGB, 4 Display P3.
    static QString engineColorSpace(std::int64_t code);
    // The base of an output's properties: the given ones with a TIFF dictionary of their own
    // ("{TIFF}", empty when they have none) and the lossy compression quality 0.85.
    static QVariantMap mutableImagePropertiesForProperties(const QVariantMap& properties);
    // Writes a rendered image to the request's file with the metadata of the request's original
    // (its `metadataPath`); `done` runs on the main thread with an empty error once it is written,
    // else with the reason (a write the system refused in its words: "The disk is full.").
    static void saveImage(const RVImagePtr& image, const RVExportFileRequest& request,
                          std::function<void(const QString& error)> done);
    // The alert of a failed write: "Image cannot be saved", the reason, one button "OK".
    static void showSaveFailure(QWidget* parent, const QString& reason);
};
