#include "ImageFile.h"
#include "PictureClaims.h"

#include <algorithm>

#include <gmodule.h>
#include <sys/stat.h>

#include <cstdlib>
#include <mutex>
#include <string_view>

namespace vesk {

using vips::VImage;

namespace {

std::once_flag g_modulesOnce;

// The optional module of HEIF, loaded now (a module registers its loaders on opening).
void loadModules()
{
#ifdef VESK_VIPS_MODULE_DIR
    GDir* dir = g_dir_open(VESK_VIPS_MODULE_DIR, 0, nullptr);
    if (!dir)
        return;
    while (const char* name = g_dir_read_name(dir)) {
        // Only the module of a format the editor opens.
        if (!g_str_has_suffix(name, "." G_MODULE_SUFFIX) || !g_str_has_prefix(name, "vips-heif."))
            continue;
        gchar* file = g_build_filename(VESK_VIPS_MODULE_DIR, name, nullptr);
        if (GModule* module = g_module_open(file, G_MODULE_BIND_LAZY))
            g_module_make_resident(module);
        g_free(file);
    }
    g_dir_close(dir);
#endif
}

// The formats the editor opens (Photoshop and camera files have readers of their own). Every
// other loader (ImageMagick's coders, PDF, SVG, FITS, MATLAB, ...) is never asked.
constexpr std::string_view kAllowedLoaders[] = {"jpegload", "pngload", "tiffload", "webpload", "heifload"};

bool isAllowedLoader(std::string_view nickname)
{
    for (std::string_view allowed : kAllowedLoaders)
        if (nickname == allowed)
            return true;
    return false;
}

void* matchLoader(void* klass, void* path, void*)
{
    auto* load = static_cast<VipsForeignLoadClass*>(klass);
    const std::string_view nickname = VIPS_OBJECT_CLASS(klass)->nickname;
    // Loaders from memory or a stream have their own entry points; only file loaders are asked.
    if (!isAllowedLoader(nickname))
        return nullptr;
    return load->is_a && load->is_a(static_cast<const char*>(path)) ? klass : nullptr;
}

// Loaders libvips marks as unsafe on untrusted input stay blocked for every way in, also for
// libvips' own lookups by file name.
void blockUntrustedLoaders()
{
#if VIPS_MAJOR_VERSION > 8 || (VIPS_MAJOR_VERSION == 8 && VIPS_MINOR_VERSION >= 13)
    vips_block_untrusted_set(TRUE);
#endif
}

std::string findLoader(const std::string& path)
{
    void* found = vips_foreign_map("VipsForeignLoad", matchLoader, const_cast<char*>(path.c_str()), nullptr);
    return found ? std::string(VIPS_OBJECT_CLASS(found)->nickname) : std::string();
}

} // namespace

bool startImageLibrary(const char* programName)
{
#ifdef VESK_VIPS_MODULE_DIR
    // libvips looks for its modules under $VIPSHOME/lib: point it at a folder without them while
    // it starts. Nothing else of the prefix is used (no translations, built-in profiles).
    const char* previous = std::getenv("VIPSHOME");
    const std::string kept = previous ? previous : "";
    setenv("VIPSHOME", "/nonexistent-vesk-prefix", 1);
    const int failed = VIPS_INIT(programName);
    if (previous)
        setenv("VIPSHOME", kept.c_str(), 1);
    else
        unsetenv("VIPSHOME");
#else
    const int failed = VIPS_INIT(programName);
#endif
    if (failed == 0)
        blockUntrustedLoaders();
    return failed == 0;
}

std::string loaderForFile(const std::string& path)
{
    std::string loader = findLoader(path);
    if (loader.empty()) {
        std::call_once(g_modulesOnce, loadModules);
        loader = findLoader(path);
    }
    return loader;
}

VImage openWithLoader(const std::string& loader, const std::string& path, vips::VOption* options)
{
    VImage out;
    VImage::call(loader.c_str(), (options ? options : VImage::option())->set("filename", path.c_str())->set("out", &out));
    // Only the header is read so far: a picture its bytes cannot hold is never decoded.
    struct stat st {};
    const std::uint64_t bytes = ::stat(path.c_str(), &st) == 0 ? std::uint64_t(st.st_size) : 0;
    const std::string why = implausibleClaim(std::uint64_t(out.width()), std::uint64_t(out.height()), bytes, loader);
    if (!why.empty()) {
        vips_error(loader.c_str(), "%s", why.c_str());
        throw vips::VError();
    }
    return out;
}

VImage openImageFile(const std::string& path, vips::VOption* options)
{
    const std::string loader = loaderForFile(path);
    if (loader.empty()) {
        delete options;
        vips_error("VipsForeignLoad", "\"%s\" is not a known file format", path.c_str());
        throw vips::VError();
    }
    return openWithLoader(loader, path, options);
}

ShrinkOnLoad shrinkOnLoadFor(const std::string& loader, int width, int height, int side)
{
    ShrinkOnLoad s;
    if (loader == "jpegload")
        s.option = "shrink";
    else if (loader == "webpload")
        s.option = "scale";
    else
        return s;
    // The shorter side must keep a pixel: libvips ends the process on a picture of no rows.
    const int longest = std::max(width, height), shortest = std::min(width, height);
    while (s.factor < 8 && longest / (s.factor * 2) >= side && shortest / (s.factor * 2) >= 1)
        s.factor *= 2;
    return s;
}

} // namespace vesk
