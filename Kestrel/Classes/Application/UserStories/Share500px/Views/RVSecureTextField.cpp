#include "Application/UserStories/Share500px/Views/RVSecureTextField.h"

RVSecureTextField::RVSecureTextField(QWidget* parent) : QLineEdit(parent)
{
    setEchoMode(QLineEdit::Password);
    // No copying the password out, and no input method that would keep it.
    setAttribute(Qt::WA_InputMethodEnabled, false);
    setContextMenuPolicy(Qt::NoContextMenu);
}

void RVSecureTextField::focusInEvent(QFocusEvent* event)
{
    if (m_secureDelegate)
        m_secureDelegate->secureTextField(this, true);
    QLineEdit::focusInEvent(event);
}
