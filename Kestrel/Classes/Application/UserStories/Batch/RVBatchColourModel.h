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
