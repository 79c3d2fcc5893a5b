#pragma once
// Colour spaces of the export options: the view's list index, the stored code and the engine's name.
#include <QString>

#include <cstdint>

class RVExportHelper {
public:
    // Index 0, 1, 2 of the options view give codes 1, 2, 3; any other index gives 0 (the default).
    static std::int64_t colorSpaceForOptionsViewIndex(std::int64_t index);
    // The engine's name of a code: 0 and 1 sRGB, 2 Adobe RGB, 3 ProPhoto RGB.
    static QString engineColorSpace(std::int64_t code);
};
