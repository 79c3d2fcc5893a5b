/*
 * Three format readers that derive straight from ERMetadata, so they inherit none of the directory
 * walk in ERTiffImage. Each constructor sets raw, which marks the record as RAW even before read()
 * runs.
 */
#pragma once
// RAW formats with a layout of their own: Sony ARW, Nikon NEF, Fujifilm RAF.
#include "exifscan/ERMetadata.h"

namespace exifscan {

class ERARWImage : public ERMetadata {
public:
    ERARWImage() { raw = true; }
    bool read(std::shared_ptr<ERFStream>& stream) override;
    // Not part of the ERMetadata interface: through a base pointer only read() and
    // storeInfoFromExifIFD() can be called. No reader here overrides the latter, so the base's
    // version applies.
    bool storeInfoFromMainIFD(std::shared_ptr<ERTiffImageFileDirectory>& directory);
    bool storeInfoFromSubIFD0(std::shared_ptr<ERTiffImageFileDirectory>& directory);
};

class ERNefImage : public ERMetadata {
public:
    ERNefImage() { raw = true; }
    bool read(std::shared_ptr<ERFStream>& stream) override;
    // IFD0 must be the 160 by 120 preview.
    bool storeInfoFromMainIFD(std::shared_ptr<ERTiffImageFileDirectory>& directory);
    bool storeInfoFromSubIFD1(std::shared_ptr<ERTiffImageFileDirectory>& directory);
};

class ERRafImage : public ERMetadata {
public:
    ERRafImage() { raw = true; }
    bool read(std::shared_ptr<ERFStream>& stream) override;
    bool readMainIFD(std::shared_ptr<ERFStream>& stream);
    bool readFujiIFD(std::shared_ptr<ERFStream>& stream);
    bool storeInfoFromMainIFD(std::shared_ptr<ERTiffImageFileDirectory>& directory);
    bool storeInfoFromFujiTagsIFD(std::shared_ptr<ERTiffImageFileDirectory>& directory);
};

} // namespace exifscan
