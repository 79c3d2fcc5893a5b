#pragma once
// An image whose pixels arrive later; the block runs on the main thread exactly once.
#include "RVCore/Protocols/RVImageProtocol.h"

class RVAsyncImageProtocol {
public:
    virtual ~RVAsyncImageProtocol() = default;
    virtual bool isReady() const = 0;
    virtual RVImagePtr image() const = 0;   // null until ready or on failure
    virtual void obtainImage(std::function<void(RVImagePtr image, QString error)> completion) = 0;
};
