#pragma once
// Writes a picture the engine rendered (a full-size render kept by the export renderer) to a file,
// with the original's metadata, as the processor's exportToFile writes its own render: the
// request's format, quality, compression, resolution and metadata apply; its size and colour space
// are the picture's already. The work runs on a worker thread; the completion runs on the main
// thread exactly once with an empty error on success; `systemError` is the errno of a failed
// write (a full disk: ENOSPC), 0 when the system gave none.
#include "RVCore/Protocols/RVCoreTypes.h"
#include "RVCore/Protocols/RVImageProcessorProtocol.h"

#include <QString>

#include <functional>

class RVImageFileWriter {
public:
    static void write(const RVImagePtr& image, const RVExportFileRequest& request,
                      std::function<void(const QString& error, int systemError)> completion);
};
