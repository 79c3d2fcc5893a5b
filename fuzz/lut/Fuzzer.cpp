// libFuzzer target: every input is read as each of the four LUT forms; a table that is read must be
// complete and finite.
#include "VESK/src/LutFile.h"

#include <cmath>
#include <cstdint>
#include <cstdlib>

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* bytes, size_t size)
{
    const QByteArray data = QByteArray::fromRawData(reinterpret_cast<const char*>(bytes), qsizetype(size));
    for (const char* form : {"cube", "3dl", "csp", "look"}) {
        QString error;
        const auto lut = vesk::parseLut(data, QString::fromLatin1(form), &error);
        if (!lut) {
            if (error.isEmpty())
                std::abort();   // a refusal always says why
            continue;
        }
        if (lut->size < 2 || lut->rgb.size() != size_t(lut->size) * lut->size * lut->size * 3)
            std::abort();
        for (float f : lut->rgb)
            if (!std::isfinite(f))
                std::abort();
    }
    return 0;
}
