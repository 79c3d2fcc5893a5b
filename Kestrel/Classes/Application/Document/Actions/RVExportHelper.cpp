/*
 * Turns the options view's colour space index into a stored code, and that code into the engine's
 * name.
 */
#include "RVExportHelper.h"

std::int64_t RVExportHelper::colorSpaceForOptionsViewIndex(std::int64_t index)
{
    return index >= 0 && index <= 2 ? index + 1 : 0;
}

QString RVExportHelper::engineColorSpace(std::int64_t code)
{
    switch (code) {
    case 2: return QStringLiteral("adobergb");
    case 3: return QStringLiteral("prophoto");
    default: return QStringLiteral("srgb");
    }
}
