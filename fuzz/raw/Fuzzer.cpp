// libFuzzer target: every input is opened as a camera file on the editor's fast path (the camera's
// preview or the half-size develop first, the full-size develop deferred to the first close look),
// through LibRaw in this process.
#include "../image/LoadAndRender.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* bytes, size_t size)
{
    loadAndRender(bytes, size, "dng", true);
    return 0;
}
