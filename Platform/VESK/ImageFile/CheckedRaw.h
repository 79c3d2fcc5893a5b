#pragma once
// LibRaw with the checks and the access the engine's RAW decode needs.
#include <libraw/libraw.h>

#include <vector>

namespace vesk {

class CheckedRaw : public LibRaw {
public:
    // The picture data LibRaw is about to read must be in the file, and hold at least a bit for
    // every eighth photosite: no lossless or lossy camera coding packs more tightly. A camera file
    // whose data is cut short or missing would otherwise decode to black. A picture in strips or
    // tiles is checked block by block: each must lie inside the file, and together they must be
    // large enough.
    bool pictureDataIsPresent(long long fileSize);

    // After opening: whether the thumbnail LibRaw would unpack is a JPEG. Only those are read: LibRaw
    // 0.20 writes past its buffer unpacking some other kinds from a damaged file.
    bool thumbnailIsJpeg() const { return write_thumb == &CheckedRaw::jpeg_thumb; }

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

private:
    // The TIFF directory LibRaw reads the picture from; null for other layouts.
    const tiff_ifd_t* pictureDirectory() const;
    // `count` 32-bit values of the file at `position`, in its byte order; false when they are not there.
    bool readLongs(long long position, int count, long long fileSize, std::vector<long long>* values);
};

} // namespace vesk
