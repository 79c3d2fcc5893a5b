#pragma once
// The menu of canvas background colours: the list of the bundle with a swatch per entry, the
// chosen one checked, the choice remembered in the user defaults and reported to the delegate.
// Type 0 is the plain menu (a "BACKGROUND" title item, names as stored, save then report), type 1
// the styled one (no title, localized names, report then save); any other type makes none.
#include "Backgrounds/RVColorSelectionMenuItem.h"

#include <QMenu>
#include <QPointer>

#include <limits>

class RVColorSelectionMenu;

class RVColorSelectionMenuDelegate {
public:
    virtual ~RVColorSelectionMenuDelegate() = default;
    virtual void colorSelectionMenuDidSelectItem(RVColorSelectionMenu* menu, const RVColorSelectionMenuItem& item, qint64 index)
    {
        (void)menu, (void)item, (void)index;
    }
    virtual bool shouldShowTitleForColorSelectionMenu(RVColorSelectionMenu*) { return true; }
};

class RVColorSelectionMenu : public QMenu {
    Q_OBJECT
public:
    static constexpr qint64 kSavedIndex = std::numeric_limits<qint64>::max();   // the remembered entry

    RVColorSelectionMenu(bool styled, RVColorSelectionMenuDelegate* delegate, QWidget* parent = nullptr);

    // Checks the entry of list index `index` (kSavedIndex: the remembered one) and no other.
    void selectItemWithIndex(qint64 index);
    // The entry at list index `index` as if the user picked it.
    void selectBackground(qint64 index);
    // As a context menu at `globalPosition` for a view; nothing without a view.
    void showForView(QWidget* view, QPoint globalPosition);
    QList<QAction*> colorActions() const { return m_colorActions; }
    bool showsTitle() const { return m_showTitle; }
    void setSelectionDelegate(RVColorSelectionMenuDelegate* delegate) { m_delegate = delegate; }

private:
    bool m_styled;
    bool m_showTitle = false;
    RVColorSelectionMenuDelegate* m_delegate;
    QList<QAction*> m_colorActions;
};

class RVBackgroundColorSelectionMenu {
public:
    static RVColorSelectionMenu* menuWithType(int type, RVColorSelectionMenuDelegate* delegate = nullptr, QWidget* parent = nullptr);
};
