// libFuzzer target: every input is read as a camera profile (DCP or DNG).
#include "../support/Scratch.h"
#include "exifscan/ERDCPProfile.h"

#include <cmath>
#include <cstdint>
#include <cstdlib>
#include <fcntl.h>
#include <string>
#include <unistd.h>

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* bytes, size_t size)
{
    static const std::string path = fuzzscratch::path("dcp", ".dcp");
    const int fd = open(path.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0600);
    if (fd < 0)
        std::abort();
    for (size_t done = 0; done < size;) {
        const ssize_t n = write(fd, bytes + done, size - done);
        if (n <= 0)
            std::abort();
        done += static_cast<size_t>(n);
    }
    close(fd);
    exifscan::ERDCPProfile profile;
    exifscan::readDCPProfile(path, profile);
    // What the reader lets through is what the colour maths may rely on.
    const auto& map = profile.hueSatMap1;
    if (!map.empty() && map.data.size() != size_t(map.hueDivisions) * map.satDivisions * map.valDivisions * 3)
        std::abort();
    for (float x : profile.toneCurve)
        if (!(x >= 0 && x <= 1))
            std::abort();
    for (double x : profile.colorMatrix1)
        if (!std::isfinite(x))
            std::abort();
    return 0;
}
