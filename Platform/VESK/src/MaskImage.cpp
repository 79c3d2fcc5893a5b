/*
 * Lets libvips read a tiled mask region by region, and turns a finished image back into tiles. The
 * image holds its own reference to the buffer, released when libvips closes it, so a pipeline can
 * outlive the caller's pointer.
 */
#include "MaskImage.h"

#include "ColorMath.h"

#include <glib.h>

namespace vesk {

using vips::VImage;

namespace {

int generateFromTiles(VipsRegion* out, void*, void* a, void*, gboolean*)
{
    const MaskBuffer& mask = **static_cast<const std::shared_ptr<const MaskBuffer>*>(a);
    const VipsRect& r = out->valid;
    // Copied row by row, because rows of a region need not be adjacent in memory. libvips asks
    // only for areas inside the image, which is what readRow requires.
    for (int y = r.top; y < r.top + r.height; ++y)
        mask.readRow(r.left, y, r.width, reinterpret_cast<unsigned char*>(VIPS_REGION_ADDR(out, r.left, y)));
    return 0;
}

void releaseMask(VipsImage*, gpointer data)
{
    delete static_cast<std::shared_ptr<const MaskBuffer>*>(data);
}

} // namespace

VImage maskImage(const std::shared_ptr<const MaskBuffer>& mask)
{
    if (!mask || mask->isEmpty())
        throw vips::VError("an empty mask has no image");
    VipsImage* image = vips_image_new();
    vips_image_init_fields(image, mask->width(), mask->height(), 1, VIPS_FORMAT_UCHAR, VIPS_CODING_NONE,
                           VIPS_INTERPRETATION_B_W, 1.0, 1.0);
    // libvips carries only a plain pointer, so the shared pointer itself lives on the heap until
    // releaseMask deletes it.
    auto* held = new std::shared_ptr<const MaskBuffer>(mask);
    // Connected before the calls that can fail, so that the unref on the error path frees `held`
    // as well.
    g_signal_connect(image, "postclose", G_CALLBACK(releaseMask), held);
    // Tiles are read-only once shared: regions of any thread read them at once.
    if (vips_image_pipelinev(image, VIPS_DEMAND_STYLE_SMALLTILE, nullptr)
        || vips_image_generate(image, nullptr, generateFromTiles, nullptr, held, nullptr)) {
        g_object_unref(image);
        throw vips::VError();
    }
    // The VImage takes over the reference, so no unref follows.
    return VImage(image);
}

VImage maskImage(const MaskBuffer& mask)
{
    // A copy of the buffer shares its tiles.
    return maskImage(std::make_shared<const MaskBuffer>(mask));
}

std::shared_ptr<MaskBuffer> maskFromImage(const VImage& image)
{
    VImage bytes = image.format() == VIPS_FORMAT_UCHAR ? image : px::clamp(image, 0, 255).cast(VIPS_FORMAT_UCHAR);
    // Only the first band becomes the mask.
    if (bytes.bands() != 1)
        bytes = bytes.extract_band(0);
    size_t size = 0;
    // The pipeline runs here, and an error in any earlier step is thrown from here.
    void* data = bytes.write_to_memory(&size);
    auto out = std::make_shared<MaskBuffer>(
        MaskBuffer::fromPixels(bytes.width(), bytes.height(), static_cast<const unsigned char*>(data)));
    // fromPixels has copied the bytes by now; the block was allocated by glib and must go back to
    // it.
    g_free(data);
    return out;
}

} // namespace vesk
