// exifscan FILE...: one tab-separated line per file — path, width, height, orientation, capture
// date, raw (0 or 1); a file that cannot be read prints its path alone.
#include "exifscan/exifscan.h"

#include <cstdio>
#include <cstring>
#include <string>

int main(int argc, char** argv)
{
    if (argc < 2) {
        std::fprintf(stderr, "usage: %s FILE...\n", argv[0]);
        return 2;
    }
    for (int i = 1; i < argc; ++i) {
        exifscan::ERReader reader(argv[i]);
        const auto& m = reader.metadata;
        if (!m) {
            std::printf("%s\n", argv[i]);
            continue;
        }
        // The date up to its terminating zero; control characters would break the line format.
        std::string date(m->captureDate.c_str());
        for (char& c : date)
            if (static_cast<unsigned char>(c) < 0x20 || c == 0x7F)
                c = '?';
        std::printf("%s\t%d\t%d\t%d\t%s\t%d\n", argv[i], m->width, m->height, m->orientation, date.c_str(),
            m->raw ? 1 : 0);
    }
    return 0;
}
