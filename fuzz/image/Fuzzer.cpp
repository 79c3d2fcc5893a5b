// libFuzzer target: every input is opened as a photo that is not a camera file (the loader chosen
// by its bytes, a Photoshop composite, else LibRaw in this process).
#include "LoadAndRender.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* bytes, size_t size)
{
    loadAndRender(bytes, size, "img", false);
    return 0;
}
