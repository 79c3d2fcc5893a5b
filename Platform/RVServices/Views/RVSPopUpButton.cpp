/*
 * Adapts a combo box to titled entries that carry a 64-bit tag as item data, so callers add, read
 * and select by tag, not row.
 */
#include "RVServices/Views/RVSPopUpButton.h"

RVSPopUpButton::RVSPopUpButton(QWidget* parent) : QComboBox(parent)
{
    setFocusPolicy(Qt::NoFocus);
}

void RVSPopUpButton::addItemWithTitle(const QString& title, qint64 tag)
{
    addItem(title, QVariant::fromValue(tag));
}

qint64 RVSPopUpButton::selectedTag() const
{
    // An entry tagged -1 therefore reads the same as no selection.
    return currentIndex() < 0 ? -1 : currentData().toLongLong();
}

bool RVSPopUpButton::selectItemWithTag(qint64 tag)
{
    const int index = findData(QVariant::fromValue(tag));
    if (index < 0)
        return false;
    setCurrentIndex(index);
    return true;
}
