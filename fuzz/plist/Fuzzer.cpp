// libFuzzer target: every input is read as a property list, and what is read is written and read
// back. The written form is read at the larger bound: libplist's binary writer shares equal values
// or not by where their nodes lie in memory, so its size varies from one call to the next.
#include "RVFoundation/RVPropertyList.h"

#include <cstdint>
#include <cstdlib>

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* bytes, size_t size)
{
    const QByteArray data = QByteArray::fromRawData(reinterpret_cast<const char*>(bytes), qsizetype(size));
    const RVPropertyListResult read = RVPropertyList::fromData(data);
    if (!read.ok())
        return 0;
    for (const RVPropertyListFormat format : {RVPropertyListFormat::Xml, RVPropertyListFormat::Binary}) {
        const QByteArray written = RVPropertyList::toData(read.value, format);
        if (written.isEmpty())
            continue;   // values the formats cannot hold (such as a real NaN in XML) are refused
        if (!RVPropertyList::fromData(written, RVPropertyListKind::DocumentInfo).ok())
            std::abort();   // what we write we must read
    }
    return 0;
}
