#pragma once
// The workspace menu's row of a user workspace: its name (21 characters at most, then "...") and
// a delete button that shows while the pointer is over the row. Choosing the row triggers the
// action; the delete button asks its delegate.
#include <QPointer>
#include <QWidgetAction>

#include <functional>

class QLabel;
class QToolButton;
class RVWorkspaceMenuItem;

class RVWorkspaceMenuItemDelegate {
public:
    virtual ~RVWorkspaceMenuItemDelegate() = default;
    virtual void workspaceMenuItemDeleteWorkspace(RVWorkspaceMenuItem* item, const QString& identifier) = 0;
};

class RVWorkspaceMenuItem : public QWidgetAction {
    Q_OBJECT
public:
    RVWorkspaceMenuItem(const QString& title, const QString& identifier, QObject* parent);

    QString label() const { return m_label; }
    QString identifier() const { return m_identifier; }
    void setDelegate(RVWorkspaceMenuItemDelegate* delegate) { m_delegate = delegate; }
    // The row's state mark: on for the current workspace.
    void setOn(bool on);
    void itemEntered(bool entered);

protected:
    QWidget* createWidget(QWidget* parent) override;

private:
    QString m_label;
    QString m_identifier;
    bool m_on = false;
    RVWorkspaceMenuItemDelegate* m_delegate = nullptr;
    QPointer<QLabel> m_mark;
    QPointer<QToolButton> m_deleteButton;
};
