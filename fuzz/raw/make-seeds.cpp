// Writes the raw target's seeds: small camera files in each layout the engine reads.
//   c++ -std=c++20 -Itests/support fuzz/raw/make-seeds.cpp -o /tmp/make-raw-seeds && /tmp/make-raw-seeds fuzz/raw/seeds
#include "SyntheticDng.h"

#include <fstream>
#include <iterator>
#include <string>

int main(int argc, char** argv)
{
    const std::string out = argc > 1 ? argv[1] : ".";
    rvtest::SyntheticDng dng;
    dng.width = 32;
    dng.height = 24;
    bool ok = dng.write(out + "/strip.dng");
    dng.rowsPerStrip = 4;
    ok = dng.write(out + "/strips.dng") && ok;
    dng.rowsPerStrip = 0;
    dng.tileWidth = 16;
    dng.tileHeight = 16;
    ok = dng.write(out + "/tiles.dng") && ok;
    dng.tileWidth = dng.tileHeight = 0;
    dng.keepPictureBytes = 600;
    ok = dng.write(out + "/cut.dng") && ok;
    // A camera preview of the picture's shape (the image target's JPEG seed, 12×9).
    dng.keepPictureBytes = SIZE_MAX;
    std::ifstream jpeg(argc > 2 ? argv[2] : "fuzz/image/seeds/tiny.jpg", std::ios::binary);
    dng.previewJpeg.assign(std::istreambuf_iterator<char>(jpeg), {});
    dng.previewWidth = 12;
    dng.previewHeight = 9;
    ok = !dng.previewJpeg.empty() && dng.write(out + "/preview.dng") && ok;
    return ok ? 0 : 1;
}
