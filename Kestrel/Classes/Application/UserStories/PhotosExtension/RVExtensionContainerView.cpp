/*
 * Routes the keys of one window to the editor through three replaceable hooks. An application-wide
 * event filter sees key events first and swallows those aimed at this window while a progress is
 * active. Otherwise the focused widget gets them, and a press that no widget on the way accepts
 * ends in keyPressEvent, which asks the executeKey hook. The model is held weakly and locked anew
 * for each event, so once it is gone keys fall through to QWidget.
 */
#include "Application/UserStories/PhotosExtension/RVExtensionContainerView.h"

#include "Application/Document/Model/RVDocument.h"
#include "Application/Commands/RVKeyEventService.h"
#include "Common/Progress/RVProgress.h"
#include "Service/Protocols/RVUIReactionProtocol.h"
#include "Service/Protocols/RVAppStateProtocol.h"
#include "Service/Services/RVUIConst.h"

#include <QApplication>
#include <QKeyEvent>

namespace {
RVDocument* documentOf(const std::shared_ptr<RVMainModelProtocol>& model)
{
    // A null model and a model of another class both give null here, so callers need only one
    // test.
    return dynamic_cast<RVDocument*>(model.get());
}
} // namespace

RVExtensionContainerView::RVExtensionContainerView(QWidget* parent) : QWidget(parent), m_hooks(standardHooks())
{
    setObjectName(QStringLiteral("RVExtensionContainerView"));
    setFocusPolicy(Qt::StrongFocus);
    // The filter sits on the application because Qt delivers a key to the focused widget first; a
    // filter on this view alone would miss keys that a child consumes.
    qApp->installEventFilter(this);
}

RVExtensionContainerView::~RVExtensionContainerView()
{
    qApp->removeEventFilter(this);
}

RVExtensionContainerView::Hooks RVExtensionContainerView::standardHooks()
{
    Hooks hooks;
    hooks.isProgressActive = [](const std::shared_ptr<RVMainModelProtocol>& model) {
        RVDocument* document = documentOf(model);
        const auto state = document ? document->applicationState() : nullptr;
        // No document, no state or no current window counts as not busy.
        return state && state->currentWindow() && RVProgress::isProgressActive(state->currentWindow());
    };
    // The document's key table (its menu's key equivalents and the mode keys: Return, Escape, ...),
    // then the key-event service's own keys.
    hooks.executeKey = [](const std::shared_ptr<RVMainModelProtocol>& model, const QKeyEvent& event) {
        // A key the document handles stops here, so the service cannot run a second command for
        // the same press.
        if (RVDocument* document = documentOf(model); document && document->performKeyCommand(event))
            return true;
        return RVKeyEventService::executeWithMainModel(model, RVUnicodeService::sharedInstance().unicodeValuesForEvent(event));
    };
    hooks.reactionMark = [](const std::shared_ptr<RVMainModelProtocol>& model, std::int64_t mark) {
        if (RVDocument* document = documentOf(model))
            if (const auto reaction = document->reaction())
                reaction->reactionMark(mark);
    };
    return hooks;
}

bool RVExtensionContainerView::consumesWhileBusy() const
{
    const auto model = mainModel();
    return model && m_hooks.isProgressActive && m_hooks.isProgressActive(model);
}

bool RVExtensionContainerView::performKeyEquivalent(const QKeyEvent& event)
{
    // Asked again because this method is public and can be called without the event filter; true
    // reports the key as handled though nothing ran.
    if (consumesWhileBusy())
        return true;
    const auto model = mainModel();
    if (!model || !m_hooks.executeKey)
        return false;
    return m_hooks.executeKey(model, event);
}

bool RVExtensionContainerView::eventFilter(QObject* watched, QEvent* event)
{
    // Every key meant for this view's window, while a progress shows there, stops here: no
    // control and no command sees it.
    const QEvent::Type type = event->type();
    // Shortcut events are listed because an action's shortcut can fire without a KeyPress reaching
    // any widget. KeyRelease is let through, so the backslash release below still arrives during a
    // progress.
    if (type != QEvent::KeyPress && type != QEvent::ShortcutOverride && type != QEvent::Shortcut)
        return QWidget::eventFilter(watched, event);
    auto* target = qobject_cast<QWidget*>(watched);
    if (target && target->window() == window() && consumesWhileBusy()) {
        event->accept();
        return true;
    }
    return QWidget::eventFilter(watched, event);
}

void RVExtensionContainerView::keyPressEvent(QKeyEvent* event)
{
    if (performKeyEquivalent(*event)) {
        event->accept();
        return;
    }
    QWidget::keyPressEvent(event);
}

void RVExtensionContainerView::keyReleaseEvent(QKeyEvent* event)
{
    const auto model = mainModel();
    // The keypad flag is ignored, but Shift, Ctrl or Alt rules the key out. Auto-repeat sends
    // releases while the key is still held, so only the real release sends the mark.
    if (model && event->key() == Qt::Key_Backslash && (event->modifiers() & ~Qt::KeypadModifier) == Qt::NoModifier &&
        !event->isAutoRepeat() && m_hooks.reactionMark) {
        m_hooks.reactionMark(model, RVUIIdQuickCompareKeyUp);
        event->accept();
        return;
    }
    QWidget::keyReleaseEvent(event);
}
