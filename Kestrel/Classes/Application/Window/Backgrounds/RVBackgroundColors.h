#pragma once
// The canvas background colours the background menu offers ("BGMenuColors.plist" of the bundle,
// read once) and the chosen one, remembered in the user defaults. Main thread only.
#include "Backgrounds/RVColorSelectionMenuItem.h"

#include <QList>

#include <optional>

inline const QString kRVSavedBackgroundColorIndexKey = QStringLiteral("kRVSavedBackgroundColorIndexKey");

class RVBackgroundColors {
public:
    static const QList<RVColorSelectionMenuItem>& colorItems();
    static std::optional<RVColorSelectionMenuItem> itemAtIndex(qint64 index);
    static qint64 savedSelectedColorIndex();
    // The remembered entry's colour; invalid when the index is outside the list.
    static QColor savedSelectedColor();
    static void saveSelectedColorIndex(qint64 index);

    // The entries of a colour list file; empty when it is missing or not a list.
    static QList<RVColorSelectionMenuItem> readColorItems(const QString& path);
    // "r,g,b" with each part 0…255; anything else gives no colour.
    static QColor colorFromText(const QString& text);
};
