/*
 * Stores an exchange image as an uncompressed, interleaved RGB or RGBA TIFF and loads it again
 * through libtiff. Both directions go row by row: samples are held as 16-bit values in memory and
 * narrowed to bytes, or widened from them, when the file has 8 bits. The path form of write opens
 * the file and passes the descriptor to the other form, which closes it on every return. Errors
 * come back as false plus an optional text, while libtiff's own messages are muted.
 */
#include "RVPSExchangeImage.h"

#include <tiffio.h>

#include <fcntl.h>
#include <unistd.h>

#include <cstring>
#include <limits>

namespace {

void quiet(const char*, const char*, va_list) {}

// libtiff's handlers are global to the process, which is shared with the host, so the previous
// ones are stored here and put back at scope end.
struct Silence {
    TIFFErrorHandler error = TIFFSetErrorHandler(quiet);
    TIFFErrorHandler warning = TIFFSetWarningHandler(quiet);
    ~Silence()
    {
        TIFFSetErrorHandler(error);
        TIFFSetWarningHandler(warning);
    }
};

bool fail(std::string* error, const std::string& why)
{
    if (error)
        *error = why;
    return false;
}

bool writeTiff(TIFF* tif, const RVPSExchangeImage& image, std::string* error)
{
    TIFFSetField(tif, TIFFTAG_IMAGEWIDTH, uint32_t(image.width));
    TIFFSetField(tif, TIFFTAG_IMAGELENGTH, uint32_t(image.height));
    TIFFSetField(tif, TIFFTAG_SAMPLESPERPIXEL, uint16_t(image.planes));
    TIFFSetField(tif, TIFFTAG_BITSPERSAMPLE, uint16_t(image.bitsPerSample));
    TIFFSetField(tif, TIFFTAG_PHOTOMETRIC, PHOTOMETRIC_RGB);
    TIFFSetField(tif, TIFFTAG_PLANARCONFIG, PLANARCONFIG_CONTIG);
    TIFFSetField(tif, TIFFTAG_COMPRESSION, COMPRESSION_NONE);
    TIFFSetField(tif, TIFFTAG_ROWSPERSTRIP, uint32_t(1));
    if (image.planes == 4) {
        // Unspecified keeps readers from treating the fourth plane as alpha and blending or
        // premultiplying with it.
        const uint16_t extra[] = {EXTRASAMPLE_UNSPECIFIED};
        TIFFSetField(tif, TIFFTAG_EXTRASAMPLES, uint16_t(1), extra);
    }
    if (image.dpiX > 0 && image.dpiY > 0) {
        TIFFSetField(tif, TIFFTAG_RESOLUTIONUNIT, RESUNIT_INCH);
        TIFFSetField(tif, TIFFTAG_XRESOLUTION, float(image.dpiX));
        TIFFSetField(tif, TIFFTAG_YRESOLUTION, float(image.dpiY));
    }
    if (!image.iccProfile.empty())
        TIFFSetField(tif, TIFFTAG_ICCPROFILE, uint32_t(image.iccProfile.size()), image.iccProfile.data());
    const size_t perRow = size_t(image.width) * size_t(image.planes);
    // Rows are packed: 100 RGB pixels take 300 bytes at 8 bits and 600 at 16.
    std::vector<uint8_t> row(perRow * (image.bitsPerSample / 8));
    for (int y = 0; y < image.height; ++y) {
        const uint16_t* from = image.samples.data() + perRow * size_t(y);
        if (image.bitsPerSample == 16)
            std::memcpy(row.data(), from, perRow * 2);
        else
            for (size_t i = 0; i < perRow; ++i)
                row[i] = uint8_t(from[i]);
        if (TIFFWriteScanline(tif, row.data(), uint32_t(y), 0) < 0)
            return fail(error, "TIFFWriteScanline failed");
    }
    return true;
}

// writeTiff indexes samples without further checks, so the count must match exactly: 2 × 2 RGBA
// needs 16 values.
bool valid(const RVPSExchangeImage& image)
{
    return image.width > 0 && image.height > 0 && (image.planes == 3 || image.planes == 4)
        && (image.bitsPerSample == 8 || image.bitsPerSample == 16)
        && image.samples.size() == size_t(image.width) * size_t(image.height) * size_t(image.planes);
}

} // namespace

namespace RVPSExchangeTiff {

// Takes ownership of fd even when the image is refused, so a caller must not close it again.
bool write(int fd, const RVPSExchangeImage& image, std::string* error)
{
    Silence silence;
    if (!valid(image)) {
        ::close(fd);
        return fail(error, "the image has no valid layout");
    }
    TIFF* tif = TIFFFdOpen(fd, "exchange", "w");
    if (!tif) {
        ::close(fd);
        return fail(error, "TIFFFdOpen failed");
    }
    const bool ok = writeTiff(tif, image, error);
    TIFFClose(tif);   // closes fd
    return ok;
}

bool write(const std::string& path, const RVPSExchangeImage& image, std::string* error)
{
    // A new file is readable and writable by its owner only; an existing one is emptied first.
    const int fd = ::open(path.c_str(), O_WRONLY | O_CREAT | O_TRUNC | O_CLOEXEC, 0600);
    if (fd < 0)
        return fail(error, "cannot open " + path);
    return write(fd, image, error);
}

// Fills image as it goes, so its contents are only meaningful after a true return.
bool read(const std::string& path, RVPSExchangeImage& image, std::string* error)
{
    // Declared before the closer below, so it is destroyed after it and TIFFClose still runs
    // muted.
    Silence silence;
    TIFF* tif = TIFFOpen(path.c_str(), "r");
    if (!tif)
        return fail(error, "not a TIFF: " + path);
    struct Close {
        TIFF* t;
        ~Close() { TIFFClose(t); }
    } close{tif};
    uint32_t w = 0, h = 0;
    uint16_t spp = 0, bps = 0, photometric = 0, planar = PLANARCONFIG_CONTIG;
    TIFFGetField(tif, TIFFTAG_IMAGEWIDTH, &w);
    TIFFGetField(tif, TIFFTAG_IMAGELENGTH, &h);
    // A missing tag yields the TIFF default, 1 for both samples and bits, which the check below
    // refuses.
    TIFFGetFieldDefaulted(tif, TIFFTAG_SAMPLESPERPIXEL, &spp);
    TIFFGetFieldDefaulted(tif, TIFFTAG_BITSPERSAMPLE, &bps);
    TIFFGetFieldDefaulted(tif, TIFFTAG_PLANARCONFIG, &planar);
    TIFFGetField(tif, TIFFTAG_PHOTOMETRIC, &photometric);
    if (w == 0 || h == 0 || w > 65535 || h > 65535 || (spp != 3 && spp != 4) || (bps != 8 && bps != 16)
        || photometric != PHOTOMETRIC_RGB || planar != PLANARCONFIG_CONTIG)
        return fail(error, "only 8- or 16-bit RGB(A) TIFFs are exchanged");
    image.width = int(w);
    image.height = int(h);
    image.planes = spp;
    image.bitsPerSample = bps;
    float xres = 0, yres = 0;
    if (TIFFGetField(tif, TIFFTAG_XRESOLUTION, &xres) && TIFFGetField(tif, TIFFTAG_YRESOLUTION, &yres)) {
        image.dpiX = xres;
        image.dpiY = yres;
    }
    uint32_t iccSize = 0;
    // The profile pointer belongs to libtiff and ends with the open TIFF, hence the copy.
    const uint8_t* icc = nullptr;
    if (TIFFGetField(tif, TIFFTAG_ICCPROFILE, &iccSize, &icc) && icc && iccSize > 0)
        image.iccProfile.assign(icc, icc + iccSize);
    else
        image.iccProfile.clear();
    const size_t perRow = size_t(w) * spp;
    // Guards the copies below, which take perRow samples out of each decoded row.
    if (size_t(TIFFScanlineSize(tif)) < perRow * (bps / 8))
        return fail(error, "scanline too short");
    image.samples.assign(perRow * h, 0);
    std::vector<uint8_t> row(size_t(TIFFScanlineSize(tif)));
    for (uint32_t y = 0; y < h; ++y) {
        if (TIFFReadScanline(tif, row.data(), y, 0) < 0)
            return fail(error, "TIFFReadScanline failed");
        uint16_t* to = image.samples.data() + perRow * y;
        if (bps == 16)
            std::memcpy(to, row.data(), perRow * 2);
        else
            for (size_t i = 0; i < perRow; ++i)
                to[i] = row[i];
    }
    return true;
}

} // namespace RVPSExchangeTiff
