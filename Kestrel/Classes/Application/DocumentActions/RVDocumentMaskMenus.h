#pragma once
// What the mask and brush menus of a document hold, as lists of command marks, and the value
// rules of their slider items. The menu widgets turn each entry into an item.
#include "Service/Services/RVUIConst.h"

#include <QList>
#include <QString>

#include <cstdint>
#include <optional>

namespace RVDocumentMaskMenus {

// An entry: a command mark, or a separator (mark 0).
struct Entry {
    std::int64_t mark = 0;
    bool isSeparator() const { return mark == 0; }
    bool operator==(const Entry&) const = default;
};

inline constexpr std::int64_t kMaskShow = RVUIIdMaskShow;
inline constexpr std::int64_t kMaskClear = RVUIIdMaskClear;
inline constexpr std::int64_t kMaskInvert = RVUIIdMaskInvert;
inline constexpr std::int64_t kMaskFill = RVUIIdMaskFill;
inline constexpr std::int64_t kMaskCopy = RVUIIdMaskCopy;
inline constexpr std::int64_t kMaskPaste = RVUIIdMaskPaste;
inline constexpr std::int64_t kMaskFeather = RVUIIdMaskFeather;   // the feather slider
inline constexpr std::int64_t kMaskDensity = RVUIIdMaskDensity;   // the density slider

// Menu type 0: a plain menu; 1 and 2: the tool-bar super menu (2 with the arrow up). Any other
// type gives no menu.
std::optional<QList<Entry>> editMaskMenu(int type, bool topLevelLayer);
// The mask button of the tool sub-bar; in brush mode it adds the density and feather sliders.
QList<Entry> maskMenuForSubbar(std::uint64_t mode);

// Slider values: shown value from the stored one, and stored from the chosen one.
inline double sizeShown(double brushRadius) { return brushRadius * 2; }
inline double radiusFromSize(double size) { return size * 0.5; }
inline double featherShown(double feather) { return feather / 10; }
inline double featherFromShown(double shown) { return shown * 10; }
// Size, softness and opacity sliders exist in the brush and clone-and-stamp modes only.
bool hasBrushSliders(std::uint64_t mode);

} // namespace RVDocumentMaskMenus
