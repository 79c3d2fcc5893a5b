#pragma once
// The metadata of an exported file, written after its pixels: the original file's EXIF, IPTC and
// XMP as the options allow, upright, at the output's size and resolution.
#include <QSize>
#include <QString>

namespace vesk {

struct ExportMetadataOptions {
    QString originalPath;      // where the metadata come from; empty: nothing is copied
    bool keepMetadata = true;  // EXIF, IPTC and XMP of the original go along
    bool keepLocation = false; // GPS positions go along (only with keepMetadata)
    QSize size;                // the output's pixel size
    double dpi = 0;            // the output's resolution, dots per inch; 0: none written
};

// Writes the metadata into the file at `path`. Answers an empty string, or what went wrong; when
// the file could not be written, `systemError` (when given) gets the system's errno.
QString writeExportMetadata(const QString& path, const ExportMetadataOptions& options, int* systemError = nullptr);

// The compression of the TIFF at `path` as the export names it (none, lzw, deflate, packbits,
// jpeg); "deflate" for anything else or a file that is not a TIFF.
QString originalTiffCompression(const QString& path);

} // namespace vesk
