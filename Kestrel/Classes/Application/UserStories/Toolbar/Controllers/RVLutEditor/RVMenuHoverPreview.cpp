/*
 * Turns pointer movement over an open menu's rows into previews inside the history's temporary
 * mode. begin installs an event filter on the rows view, the filter passes the row under the
 * pointer to hover, and hover runs a preview or rolls back. m_inSession records that the temporary
 * mode was started here, and only then is it cancelled or applied.
 */
#include "Controllers/RVLutEditor/RVMenuHoverPreview.h"

#include "RVServices/Views/RVSuperMenu.h"
#include "RVServices/Views/RVSuperMenuView.h"
#include "RVServices/Views/RVSuperPopoverController.h"

#include <QEvent>
#include <QMouseEvent>

RVMenuHoverPreview::RVMenuHoverPreview(QObject* parent) : QObject(parent) {}

RVMenuHoverPreview::~RVMenuHoverPreview() { end(); }

void RVMenuHoverPreview::clearPreviews()
{
    m_previews.clear();
    m_previewed = nullptr;
    m_hovered = nullptr;
}

RVSuperMenuView* RVMenuHoverPreview::rowsView() const { return m_rows; }

RVSuperMenuView* RVMenuHoverPreview::rowsViewOf(RVSuperMenu* menu) const
{
    RVSuperPopoverController* popover = menu ? menu->popoverController() : nullptr;
    QWidget* content = popover ? popover->content() : nullptr;
    auto* rows = qobject_cast<RVSuperMenuView*>(content);
    if (!rows && content)
        rows = content->findChild<RVSuperMenuView*>();
    return rows;
}

void RVMenuHoverPreview::begin(RVSuperMenu* menu, const RVHistoryManagerPtr& history)
{
    end();
    m_rows = rowsViewOf(menu);
    if (!m_rows || !history)
        return;
    m_history = history;
    m_rows->installEventFilter(this);
}

void RVMenuHoverPreview::end()
{
    if (m_rows)
        m_rows->removeEventFilter(this);
    m_rows = nullptr;
    // A temporary mode begun elsewhere, or one already finished, is left alone.
    if (m_inSession && m_history && m_history->isInTemporaryHistoryMode())
        m_history->cancelTemporaryHistory();
    m_inSession = false;
    m_history = nullptr;
    m_previewed = nullptr;
    m_hovered = nullptr;
}

// The watch goes on afterwards; with m_inSession cleared, a later end() does not cancel what was
// applied.
void RVMenuHoverPreview::commit()
{
    if (m_inSession && m_history && m_history->isInTemporaryHistoryMode())
        m_history->applyTemporaryAndRemoveSameLogicSteps(true);
    m_inSession = false;
    m_previewed = nullptr;
}

void RVMenuHoverPreview::rollBack()
{
    if (!m_previewed || !m_history)
        return;
    m_previewed = nullptr;
    if (m_inSession && m_history->isInTemporaryHistoryMode())
        m_history->cancelTemporaryHistory();
    m_inSession = false;
}

void RVMenuHoverPreview::hover(const RVSuperMenuItem* item)
{
    if (item != m_hovered) {
        m_hovered = item;
        if (m_hoverHandler)
            m_hoverHandler(item);
    }
    // Moves within one row stop here, so its preview runs once.
    if (item == m_previewed)
        return;
    const auto found = item ? m_previews.constFind(item) : m_previews.constEnd();
    // Going straight from one previewed row to another skips this roll-back: the second preview
    // runs in the same session, on top of the first.
    if (found == m_previews.constEnd()) {
        rollBack();
        return;
    }
    if (!m_history)
        return;
    if (!m_inSession && !m_history->isInTemporaryHistoryMode()) {
        m_history->startTemporaryHistoryMode();
        m_inSession = true;
    }
    m_previewed = item;
    found.value()();
}

bool RVMenuHoverPreview::eventFilter(QObject* watched, QEvent* event)
{
    if (watched == m_rows && m_history) {
        if (event->type() == QEvent::MouseMove)
            hover(m_rows->itemAt(static_cast<QMouseEvent*>(event)->position().toPoint()));
        else if (event->type() == QEvent::Leave)
            hover(nullptr);
    }
    return QObject::eventFilter(watched, event);
}
