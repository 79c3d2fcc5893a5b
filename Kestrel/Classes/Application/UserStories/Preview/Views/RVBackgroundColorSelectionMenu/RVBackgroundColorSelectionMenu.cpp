#include "RVBackgroundColorSelectionMenu.h"

#include "Backgrounds/RVBackgroundColors.h"

#include "RVServices/RVSLocalization.h"

#include <QPainter>
#include <QPixmap>

namespace {
QIcon swatch(const QColor& color)
{
    QPixmap pixmap(20, 20);
    pixmap.fill(color.isValid() ? color : QColor(Qt::transparent));
    return QIcon(pixmap);
}
} // namespace

RVColorSelectionMenu* RVBackgroundColorSelectionMenu::menuWithType(int type, RVColorSelectionMenuDelegate* delegate, QWidget* parent)
{
    if (type != 0 && type != 1)
        return nullptr;
    return new RVColorSelectionMenu(type == 1, delegate, parent);
}

RVColorSelectionMenu::RVColorSelectionMenu(bool styled, RVColorSelectionMenuDelegate* delegate, QWidget* parent)
    : QMenu(parent), m_styled(styled), m_delegate(delegate)
{
    setObjectName(QStringLiteral("backgroundColorMenu"));
    m_showTitle = !styled && (!m_delegate || m_delegate->shouldShowTitleForColorSelectionMenu(this));
    if (m_showTitle)
        addAction(QStringLiteral("BACKGROUND"))->setEnabled(false);
    const QList<RVColorSelectionMenuItem>& items = RVBackgroundColors::colorItems();
    for (qint64 i = 0; i < items.size(); ++i) {
        const QString title = styled ? RVSLocalization::localizedStringForKey(items[i].name) : items[i].name;
        QAction* action = addAction(swatch(items[i].color), title);
        action->setCheckable(true);
        connect(action, &QAction::triggered, this, [this, i] { selectBackground(i); });
        m_colorActions.push_back(action);
    }
    selectItemWithIndex(kSavedIndex);
}

void RVColorSelectionMenu::selectItemWithIndex(qint64 index)
{
    if (index == kSavedIndex)
        index = RVBackgroundColors::savedSelectedColorIndex();
    for (qint64 i = 0; i < m_colorActions.size(); ++i)
        m_colorActions[i]->setChecked(i == index);
}

void RVColorSelectionMenu::selectBackground(qint64 index)
{
    const std::optional<RVColorSelectionMenuItem> item = RVBackgroundColors::itemAtIndex(index);
    if (!item)
        return;
    selectItemWithIndex(index);
    if (!m_styled)
        RVBackgroundColors::saveSelectedColorIndex(index);
    if (m_delegate)
        m_delegate->colorSelectionMenuDidSelectItem(this, *item, index);
    if (m_styled)
        RVBackgroundColors::saveSelectedColorIndex(index);
}

void RVColorSelectionMenu::showForView(QWidget* view, QPoint globalPosition)
{
    if (!view)
        return;
    popup(globalPosition);
}
