#pragma once
// LibRaw with the checks and the access the engine's RAW decode needs.
#include <libraw/libraw.h>

namespace vesk {

// The picture data LibRaw is about to read must be in the file, and hold at least a bit for every
// eighth photosite: no lossless or lossy camera coding packs more tightly. A camera file whose
// data is cut short or missing would otherwise decode to black.
class CheckedRaw : public LibRaw {
public:
    bool pictureDataIsPresent(long long fileSize) const
    {
        const auto& unpacker = libraw_internal_data.unpacker_data;
        const long long offset = static_cast<long long>(unpacker.data_offset);
        if (offset <= 0 || offset >= fileSize)
            return false;
        const long long available = fileSize - offset;
        const long long claimed = unpacker.data_size > 0 ? static_cast<long long>(unpacker.data_size) : available;
        const long long photosites = static_cast<long long>(imgdata.sizes.raw_width) * imgdata.sizes.raw_height;
        return claimed <= available && claimed >= photosites / 64;
    }

    // Once processed, the picture is in `imgdata.image`: the mosaic (as large again) can go before
    // the output is allocated.
    void dropMosaic()
    {
        auto& data = imgdata.rawdata;
        if (!data.raw_alloc)
            return;
        LibRaw::free(data.raw_alloc);   // through LibRaw's own table, which would free it again
        data.raw_alloc = nullptr;
        data.raw_image = nullptr;
        data.color3_image = nullptr;
        data.color4_image = nullptr;
        data.float_image = nullptr;
        data.float3_image = nullptr;
        data.float4_image = nullptr;
    }

    // Processing steps LibRaw keeps to itself that change the picture.
    bool rawColour() const { return libraw_internal_data.internal_output_params.raw_color != 0; }
    bool zeroIsBad() const { return libraw_internal_data.internal_output_params.zero_is_bad != 0; }
    bool fujiLayout() const { return libraw_internal_data.internal_output_params.fuji_width != 0; }
};

} // namespace vesk
