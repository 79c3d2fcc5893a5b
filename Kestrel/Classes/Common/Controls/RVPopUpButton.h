#pragma once
// A button that pops up a menu of tagged items and shows the selected one's title; it is as wide
// as its widest item plus `additionalSize`.
#include "Common/Controls/RVButton.h"

#include <QPointer>
#include <QSizeF>

#include <QMenu>

class RVPopUpButton : public RVButton {
    Q_OBJECT
public:
    explicit RVPopUpButton(QWidget* parent = nullptr);

    QMenu* popUpMenu() const { return m_menu; }
    // Items carry their tag as the action's data (an integer).
    void setPopUpMenu(QMenu* menu);
    QAction* selectedItem() const { return m_selected; }
    void setSelectedItem(QAction* item);
    qint64 selectedTag() const { return m_selectedTag; }
    // The first item with the tag; none leaves the selection unchanged.
    void selectItemWithTag(qint64 tag);
    void onPopUpMenuItem(QObject* sender);

    QSizeF additionalSize() const { return m_additionalSize; }
    void setAdditionalSize(const QSizeF& size);
    QSizeF size() const { return m_size; }
    void updateSize();
    QSize sizeHint() const override;
    QSize intrinsicContentSize() const { return sizeHint(); }

    static qint64 tagOf(const QAction* item);

signals:
    void action(RVPopUpButton* sender);

protected:
    void mousePressEvent(QMouseEvent* event) override;

private:
    QPointer<QMenu> m_menu;
    QPointer<QAction> m_selected;
    qint64 m_selectedTag = 0;
    QSizeF m_additionalSize = QSizeF(10, 0);
    QSizeF m_size;
};
