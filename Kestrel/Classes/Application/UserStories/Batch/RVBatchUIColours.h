#pragma once
// The batch pages' colours, from the bundle's UI properties: the pages' background, their headers
// and the preset tables.
#include "Common/Helpers/GXCommon.h"

#include <QPalette>
#include <QWidget>

namespace RVBatchUIColours {

inline const char* const kBackground = "RVBatchProcessingBackgroundColor";
inline const char* const kHeader = "RVBatchProcessingHeaderColor";
inline const char* const kPresetTable = "RVBatchProcessingPresetTableColor";

// Fills `widget` (and what shows through its children) with the colour under `key`, when there is one.
inline void fill(QWidget* widget, const char* key)
{
    const auto colour = GXCommon::uiPropertiesColorForKey(QString::fromLatin1(key));
    if (!colour)
        return;
    QPalette palette = widget->palette();
    palette.setColor(QPalette::Window, *colour);
    palette.setColor(QPalette::Base, *colour);
    widget->setPalette(palette);
    widget->setAutoFillBackground(true);
}

// A page's header: one line high, in the header colour.
inline void header(QWidget* label)
{
    label->setSizePolicy(QSizePolicy::Preferred, QSizePolicy::Fixed);
    label->setContentsMargins(8, 6, 8, 6);
    fill(label, kHeader);
}

} // namespace RVBatchUIColours
