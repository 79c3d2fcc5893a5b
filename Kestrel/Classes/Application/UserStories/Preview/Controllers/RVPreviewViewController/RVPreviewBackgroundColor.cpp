/*
 * Applies the saved or chosen background colour to both canvases and keeps its index in the
 * application state. The saved colour and the menu's choice both end in apply(), while the index
 * lets showMenu() mark the current item.
 */
#include "RVPreviewBackgroundColor.h"

#include "RVPreviewViewController.h"

#include "Backgrounds/RVBackgroundColors.h"
#include "Service/Protocols/RVAppStateProtocol.h"

#include "RVFoundation/RVLog.h"

RVPreviewBackgroundColor::~RVPreviewBackgroundColor() { delete m_menu.data(); }

void RVPreviewBackgroundColor::applySavedColor()
{
    if (const auto state = m_controller->appState())
        state->setSelectedBackgroundColorIdx(RVBackgroundColors::savedSelectedColorIndex());
    apply(RVBackgroundColors::savedSelectedColor());
}

void RVPreviewBackgroundColor::showMenu(QWidget* view, QPoint globalPosition)
{
    // Made on first use and then reused, so the selection is set again before each showing.
    if (!m_menu)
        m_menu = RVBackgroundColorSelectionMenu::menuWithType(0, this);
    const auto state = m_controller->appState();
    m_menu->selectItemWithIndex(state ? state->selectedBackgroundColorIdx() : RVColorSelectionMenu::kSavedIndex);
    m_menu->showForView(view, globalPosition);
}

void RVPreviewBackgroundColor::colorSelectionMenuDidSelectItem(RVColorSelectionMenu*, const RVColorSelectionMenuItem& item,
                                                               qint64 index)
{
    if (const auto state = m_controller->appState())
        state->setSelectedBackgroundColorIdx(index);
    RV_LOG_INFO(QStringLiteral("canvas background: %1").arg(item.name));
    apply(item.color);
}

void RVPreviewBackgroundColor::apply(const QColor& color)
{
    // An invalid colour leaves the canvases as they are.
    if (!color.isValid())
        return;
    // Either view may be null or have no root layer yet; it is then skipped and the other still
    // gets the colour.
    for (RVImageView* view : {m_controller->imageView(), m_controller->compareImageView()})
        if (view && view->rootLayer())
            view->rootLayer()->setBackgroundColor(color);
}
