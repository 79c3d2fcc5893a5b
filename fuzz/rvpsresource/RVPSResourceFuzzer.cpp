// libFuzzer target: every input is read as a filter plug-in's PiPL resource.
#include "RVPSPluginsServices/RVPSPiPLReader.h"

#include <cstdint>
#include <cstdlib>

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* bytes, size_t size)
{
    const auto properties = RVPSPiPLReader::read(bytes, size);
    // What was read lies inside the input.
    if (properties.name.size() > size || properties.entryPointMacIntel64.size() > size)
        std::abort();
    for (const char* key : {"kind", "name", "mi64", "vers", "catg"})
        (void)RVPSPiPLReader::valueForKey(bytes, size, key, size / 2);
    return 0;
}
