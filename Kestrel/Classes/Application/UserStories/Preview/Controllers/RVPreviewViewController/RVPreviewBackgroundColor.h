#pragma once
// The colour behind the picture on both canvases: the remembered one at start, and the one the
// user picks from the background menu of a right click, which the application state and the user
// defaults keep.
#include "Views/RVBackgroundColorSelectionMenu/RVBackgroundColorSelectionMenu.h"

#include <QPointer>

class RVPreviewViewController;

class RVPreviewBackgroundColor : public RVColorSelectionMenuDelegate {
public:
    explicit RVPreviewBackgroundColor(RVPreviewViewController* controller) : m_controller(controller) {}
    ~RVPreviewBackgroundColor() override;

    void applySavedColor();
    void showMenu(QWidget* view, QPoint globalPosition);
    RVColorSelectionMenu* menu() const { return m_menu; }

    void colorSelectionMenuDidSelectItem(RVColorSelectionMenu* menu, const RVColorSelectionMenuItem& item, qint64 index) override;

private:
    void apply(const QColor& color);

    RVPreviewViewController* m_controller;
    QPointer<RVColorSelectionMenu> m_menu;
};
