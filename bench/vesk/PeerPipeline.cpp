// The reference: the five-adjustment edit as one libvips pipeline in one process, as the peers
// measure it (linear light, exposure +0.5 EV, contrast and saturation in LCh, sharpen, JPEG Q90).
// Usage: vesk_peer_pipeline OUTDIR IN...
#include <vips/vips8>

#include <cstdio>
#include <string>

using vips::VImage;

int main(int argc, char** argv)
{
    if (VIPS_INIT(argv[0]))
        vips_error_exit(nullptr);
    if (argc < 3) {
        std::fprintf(stderr, "usage: %s OUTDIR IN...\n", argv[0]);
        return 2;
    }
    const std::string outdir = argv[1];
    for (int i = 2; i < argc; ++i) {
        const std::string in = argv[i];
        const std::string base = in.substr(in.find_last_of('/') + 1);
        VImage x = VImage::new_from_file(in.c_str(), VImage::option()->set("access", VIPS_ACCESS_SEQUENTIAL));
        x = x.colourspace(VIPS_INTERPRETATION_scRGB);
        x = x * 1.4142;
        x = x.colourspace(VIPS_INTERPRETATION_LCH);
        x = x.linear({1.1, 1.25, 1.0}, {-5.0, 0.0, 0.0});
        x = x.colourspace(VIPS_INTERPRETATION_sRGB);
        x = x.sharpen(VImage::option()->set("sigma", 1.0));
        x.jpegsave((outdir + "/" + base).c_str(), VImage::option()->set("Q", 90));
    }
    vips_shutdown();
    return 0;
}
