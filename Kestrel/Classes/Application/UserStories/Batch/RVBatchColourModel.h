#pragma once
// The colour model a file's header names, read without decoding it: the batch refuses CMYK and
// Lab images, whose inks or lightness the render would misread as RGB.
#include <QString>

enum class RVBatchColourModel {
    Other,   // RGB, grey, or a format that carries neither
    CMYK,
    Lab,
};

// JPEG (the frame's component count), TIFF and its RAW relatives (the first directory's
// photometric interpretation) and PSD (the header's colour mode); Other for anything else and
// for a header that cannot be read.
RVBatchColourModel colourModelOfFile(const QString& path);

// What the input list needs of a file, from one open and one pass over its header: the EXIF
// reader's pixel size, and the colour model from the same marker or directory walk. Formats that
// reader does not cover get their colour model from colourModelOfFile.
struct RVBatchFileFacts {
    bool sizeKnown = false;   // the EXIF reader gave a full answer (size and orientation)
    int width = 0;
    int height = 0;
    RVBatchColourModel colourModel = RVBatchColourModel::Other;
};
RVBatchFileFacts batchFactsOfFile(const QString& path);
