/*
 * Turns one workspace into a menu row that is a real widget. createWidget lays out a state mark,
 * the shortened name and a hidden delete button, and keeps pointers to the mark and the button so
 * that setOn and itemEntered can change them later. The row passes pointer entry, pointer exit and
 * a left release back to the action, where a release triggers it; the delete button goes to the
 * delegate with the identifier instead.
 */
#include "RVWorkspaceMenuItem.h"

#include "RVFoundation/RVLog.h"

#include <QEvent>
#include <QHBoxLayout>
#include <QLabel>
#include <QMenu>
#include <QMouseEvent>
#include <QToolButton>

namespace {
// Titles up to 21 characters stay whole; one of 22 becomes its first 21 plus three dots, 24 in
// all.
QString shortLabel(const QString& title) { return title.size() > 21 ? QStringLiteral("%1...").arg(title.left(21)) : title; }

// The row reports the pointer's entry and exit and a click on itself.
class Row : public QWidget {
public:
    Row(QWidget* parent, std::function<void(bool)> hover, std::function<void()> click)
        : QWidget(parent), m_hover(std::move(hover)), m_click(std::move(click))
    {
        setMouseTracking(true);
        setAttribute(Qt::WA_Hover);
    }

protected:
    void enterEvent(QEnterEvent*) override { m_hover(true); }
    void leaveEvent(QEvent*) override { m_hover(false); }
    void mouseReleaseEvent(QMouseEvent* event) override
    {
        if (event->button() == Qt::LeftButton)
            m_click();
    }

private:
    std::function<void(bool)> m_hover;
    std::function<void()> m_click;
};
} // namespace

RVWorkspaceMenuItem::RVWorkspaceMenuItem(const QString& title, const QString& identifier, QObject* parent)
    : QWidgetAction(parent), m_label(shortLabel(title)), m_identifier(identifier)
{
    setText(m_label);
    setData(identifier);
}

void RVWorkspaceMenuItem::setOn(bool on)
{
    m_on = on;
    // Before createWidget has run there is no mark to change; the state waits in m_on, from which
    // createWidget draws the first mark.
    if (m_mark)
        m_mark->setText(on ? QStringLiteral("✓") : QString());
}

void RVWorkspaceMenuItem::itemEntered(bool entered)
{
    if (m_deleteButton)
        m_deleteButton->setVisible(entered);
}

QWidget* RVWorkspaceMenuItem::createWidget(QWidget* parent)
{
    // The row is owned by the widget it is created in and the action by its own parent, so the
    // callbacks test a guarded pointer in case the action goes first.
    QPointer<RVWorkspaceMenuItem> self(this);
    auto* row = new Row(
        parent, [self](bool entered) {
            if (self)
                self->itemEntered(entered);
        },
        [self, parent] {
            if (!self)
                return;
            // A row chosen closes the menu as any item does.
            if (auto* menu = qobject_cast<QMenu*>(parent))
                menu->close();
            self->trigger();
        });
    row->setObjectName(QStringLiteral("workspaceRow"));
    row->setStyleSheet(QStringLiteral("#workspaceRow:hover { background: #3a3a3a; } QLabel { color: white; }"));
    auto* layout = new QHBoxLayout(row);
    layout->setContentsMargins(6, 3, 6, 3);
    layout->setSpacing(6);
    m_mark = new QLabel(m_on ? QStringLiteral("✓") : QString(), row);
    m_mark->setFixedWidth(14);
    layout->addWidget(m_mark);
    layout->addWidget(new QLabel(m_label, row), 1);
    m_deleteButton = new QToolButton(row);
    m_deleteButton->setObjectName(QStringLiteral("workspaceDeleteButton"));
    m_deleteButton->setText(QStringLiteral("×"));
    m_deleteButton->setAutoRaise(true);
    m_deleteButton->setStyleSheet(QStringLiteral("QToolButton { color: #ddd; border: none; padding: 0 4px; }"));
    m_deleteButton->hide();
    connect(m_deleteButton, &QToolButton::clicked, this, [self] {
        if (self && self->m_delegate)
            self->m_delegate->workspaceMenuItemDeleteWorkspace(self, self->m_identifier);
    });
    layout->addWidget(m_deleteButton);
    return row;
}
