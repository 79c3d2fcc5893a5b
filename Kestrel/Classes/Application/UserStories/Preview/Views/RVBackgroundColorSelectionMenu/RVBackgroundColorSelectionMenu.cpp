/*
 * Builds a menu with one checkable action per background colour and passes a choice on to the
 * stored setting and the delegate. The position in the colour list is the key throughout: actions,
 * lookup, storage and delegate share it. A triggered action goes through selectBackground, which
 * looks the item up before anything changes.
 */
#include "RVBackgroundColorSelectionMenu.h"

#include "Backgrounds/RVBackgroundColors.h"

#include "RVFoundation/RVLog.h"
#include "RVServices/RVSLocalization.h"

#include <QPainter>
#include <QPixmap>

namespace {
// A 20-point swatch of the colour; the chosen one carries a check mark, since a menu item with an
// image shows the image where the check would be.
QIcon swatch(const QColor& color, bool checked)
{
    QPixmap pixmap(20, 20);
    pixmap.fill(color.isValid() ? color : QColor(Qt::transparent));
    if (checked) {
        QPainter painter(&pixmap);
        painter.setRenderHint(QPainter::Antialiasing);
        // Picks a tick that stands out: white has lightness 1.0 and gets the dark one, black has 0
        // and gets the white one. A lightness of exactly 0.5 or an invalid colour also gets white.
        const bool light = color.isValid() && color.lightnessF() > 0.5;
        painter.setPen(QPen(light ? QColor(20, 20, 20) : QColor(Qt::white), 2.5, Qt::SolidLine, Qt::RoundCap, Qt::RoundJoin));
        painter.drawPolyline(QPolygonF({QPointF(4.5, 10.5), QPointF(8.5, 14.5), QPointF(15.5, 5.5)}));
    }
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
    // Decided once, here: the delegate is asked while the menu has no entries yet, and one set
    // later does not change the title.
    m_showTitle = !styled && (!m_delegate || m_delegate->shouldShowTitleForColorSelectionMenu(this));
    if (m_showTitle)
        addAction(QStringLiteral("BACKGROUND"))->setEnabled(false);
    const QList<RVColorSelectionMenuItem>& items = RVBackgroundColors::colorItems();
    for (qint64 i = 0; i < items.size(); ++i) {
        const QString title = styled ? RVSLocalization::localizedStringForKey(items[i].name) : items[i].name;
        QAction* action = addAction(swatch(items[i].color, false), title);
        action->setCheckable(true);
        connect(action, &QAction::triggered, this, [this, i] { selectBackground(i); });
        // The title is not in this list, so index 0 is the first colour here even when actions()
        // begins with the title.
        m_colorActions.push_back(action);
    }
    selectItemWithIndex(kSavedIndex);
    // Where each entry shows, once the menu is on screen.
    connect(this, &QMenu::aboutToShow, this, [this] {
        // Queued because aboutToShow comes before the menu is on screen, when its place is not yet
        // settled.
        QMetaObject::invokeMethod(this, [this] {
            for (QAction* action : actions()) {
                const QPoint centre = mapToGlobal(actionGeometry(action).center());
                RV_LOG_DEBUG(QStringLiteral("control menu item %1 at %2,%3").arg(action->text()).arg(centre.x()).arg(centre.y()));
            }
        }, Qt::QueuedConnection);
    });
}

void RVColorSelectionMenu::selectItemWithIndex(qint64 index)
{
    // The sentinel must be replaced before the loop, as it matches no action. Any other index
    // outside the list leaves every action unchecked.
    if (index == kSavedIndex)
        index = RVBackgroundColors::savedSelectedColorIndex();
    const QList<RVColorSelectionMenuItem>& items = RVBackgroundColors::colorItems();
    for (qint64 i = 0; i < m_colorActions.size(); ++i) {
        const bool checked = i == index;
        if (m_colorActions[i]->isChecked() != checked || m_colorActions[i]->icon().isNull())
            m_colorActions[i]->setIcon(swatch(i < items.size() ? items[i].color : QColor(), checked));
        m_colorActions[i]->setChecked(checked);
    }
}

void RVColorSelectionMenu::selectBackground(qint64 index)
{
    // An index without an item changes nothing: no check, no saved value, no report.
    const std::optional<RVColorSelectionMenuItem> item = RVBackgroundColors::itemAtIndex(index);
    if (!item)
        return;
    selectItemWithIndex(index);
    // The order shows in the delegate: during its call the plain menu has already saved the new
    // index, the styled one has not.
    if (!m_styled)
        RVBackgroundColors::saveSelectedColorIndex(index);
    if (m_delegate)
        m_delegate->colorSelectionMenuDidSelectItem(this, *item, index);
    if (m_styled)
        RVBackgroundColors::saveSelectedColorIndex(index);
}

void RVColorSelectionMenu::showForView(QWidget* view, QPoint globalPosition)
{
    // The view is only tested for null; the position comes from the caller alone. popup returns
    // without waiting for a choice.
    if (!view)
        return;
    popup(globalPosition);
}
