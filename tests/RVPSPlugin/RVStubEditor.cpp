// Stands in for the editor in the host plug-in's tests: the first argument is the exchanged TIFF.
// RV_STUB_MODE: "invert" (default; every sample, the unused fourth plane too, in the colour space
// it was handed), "unchanged", "hang", "resize", "garbage", "srgb" (the samples as they were, in
// sRGB: untagged, as the editor writes a space it has no profile of). RV_STUB_LOG names a file that receives the arguments, one per line,
// then "mode <file mode> <folder mode>"; RV_STUB_COPY a file that receives the TIFF as handed over;
// RV_STUB_PRESET_COPY a file that receives the preset handed over (the third argument), when there is one.
#include "RVPSPlugin/Common/RVPSExchangeImage.h"

#include <sys/stat.h>
#include <unistd.h>

#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <string>

int main(int argc, char** argv)
{
    if (argc < 2)
        return 2;
    const std::string path = argv[1];
    const char* mode = std::getenv("RV_STUB_MODE");
    const std::string m = mode ? mode : "invert";
    if (const char* log = std::getenv("RV_STUB_LOG")) {
        std::ofstream out(log);
        for (int i = 1; i < argc; ++i)
            out << argv[i] << '\n';
        struct stat file {}, folder {};
        stat(path.c_str(), &file);
        stat(path.substr(0, path.rfind('/')).c_str(), &folder);
        char line[64];
        std::snprintf(line, sizeof line, "mode %o %o", unsigned(file.st_mode & 0777), unsigned(folder.st_mode & 0777));
        out << line << '\n';
    }
    if (const char* copy = std::getenv("RV_STUB_COPY")) {
        std::ifstream from(path, std::ios::binary);
        std::ofstream to(copy, std::ios::binary);
        to << from.rdbuf();
    }
    if (const char* copy = std::getenv("RV_STUB_PRESET_COPY"); copy && argc > 3) {
        std::ifstream from(argv[3], std::ios::binary);
        if (from)
            std::ofstream(copy, std::ios::binary) << from.rdbuf();
    }
    if (m == "unchanged")
        return 0;
    if (m == "hang") {
        sleep(60);
        return 0;
    }
    if (m == "garbage") {
        std::ofstream(path, std::ios::binary | std::ios::trunc) << "not an image";
        return 0;
    }
    RVPSExchangeImage image;
    if (!RVPSExchangeTiff::read(path, image))
        return 3;
    if (m == "srgb") {
        image.iccProfile.clear();
        return RVPSExchangeTiff::write(path, image) ? 0 : 4;
    }
    if (m == "resize") {
        image.width -= 1;
        image.samples.resize(size_t(image.width) * size_t(image.height) * size_t(image.planes));
    }
    for (uint16_t& v : image.samples)
        v = uint16_t(image.maximum() - v);
    return RVPSExchangeTiff::write(path, image) ? 0 : 4;
}
