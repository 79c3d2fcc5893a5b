#include "RVSizeFieldKeys.h"

#include <QEvent>
#include <QKeyEvent>
#include <QLineEdit>
#include <QWidget>

RVSizeFieldKeys::RVSizeFieldKeys(QLineEdit* width, QLineEdit* height, QWidget* bar, QObject* owner,
                                 std::function<void(QLineEdit*)> validate)
    : QObject(owner), m_width(width), m_height(height), m_bar(bar), m_validate(std::move(validate))
{
}

RVSizeFieldKeys* RVSizeFieldKeys::install(QLineEdit* width, QLineEdit* height, QWidget* bar, QObject* owner,
                                          std::function<void(QLineEdit*)> validate)
{
    if (!width || !height || !bar || !owner)
        return nullptr;
    auto* keys = new RVSizeFieldKeys(width, height, bar, owner, std::move(validate));
    // The bar takes the focus from a field on Return; a click on it takes none.
    if (bar->focusPolicy() == Qt::NoFocus)
        bar->setFocusPolicy(Qt::ClickFocus);
    width->installEventFilter(keys);
    height->installEventFilter(keys);
    return keys;
}

bool RVSizeFieldKeys::eventFilter(QObject* watched, QEvent* event)
{
    // Tab reaches a widget as a key press before the focus chain sees it.
    if (event->type() != QEvent::KeyPress && event->type() != QEvent::ShortcutOverride)
        return false;
    auto* field = qobject_cast<QLineEdit*>(watched);
    if (!field || (field != m_width && field != m_height))
        return false;
    const int key = static_cast<QKeyEvent*>(event)->key();
    const bool enter = key == Qt::Key_Return || key == Qt::Key_Enter;
    const bool tab = key == Qt::Key_Tab || key == Qt::Key_Backtab;
    if (!enter && !tab)
        return false;
    if (event->type() == QEvent::ShortcutOverride) {
        // The window's own Return and Tab shortcuts wait while a size field is being typed in.
        event->accept();
        return true;
    }
    QPointer<QLineEdit> guard(field);
    if (m_validate)
        m_validate(field);
    if (!guard)
        return true;
    if (enter) {
        if (m_bar)
            m_bar->setFocus(Qt::OtherFocusReason);
    } else if (QLineEdit* other = field == m_width ? m_height : m_width) {
        other->setFocus(key == Qt::Key_Tab ? Qt::TabFocusReason : Qt::BacktabFocusReason);
        other->selectAll();
    }
    return true;
}
