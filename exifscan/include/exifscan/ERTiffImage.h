#pragma once
// TIFF layout readers: TIFF itself and the RAW formats built on it (DNG, CR2, NRW, 3FR).
#include "exifscan/ERMetadata.h"

namespace exifscan {

class ERTiffImage : public ERMetadata {
public:
    bool read(std::shared_ptr<ERFStream>& stream) override;
    bool storeInfoFromMainIFD(std::shared_ptr<ERTiffImageFileDirectory>& directory);
    bool storeInfoFromFullImageIFD(std::shared_ptr<ERTiffImageFileDirectory>& directory);
};

class ERDNGImage : public ERTiffImage {
public:
    ERDNGImage() { raw = true; }
};

class ERCR2Image : public ERTiffImage {
public:
    ERCR2Image() { raw = true; }
};

class ERNRWImage : public ERTiffImage {
public:
    ERNRWImage() { raw = true; }
};

class ER3FRImage : public ERTiffImage {
public:
    ER3FRImage() { raw = true; }
};

} // namespace exifscan
