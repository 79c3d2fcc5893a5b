#pragma once
// The password field: its text is never shown, and its delegate hears when it takes the focus.
#include <QLineEdit>

class RVSecureTextField;

class RVSecureTextFieldDelegate {
public:
    virtual ~RVSecureTextFieldDelegate() = default;
    virtual void secureTextField(RVSecureTextField* field, bool becomeFirstResponder) = 0;
};

class RVSecureTextField : public QLineEdit {
    Q_OBJECT
public:
    explicit RVSecureTextField(QWidget* parent = nullptr);
    void setSecureDelegate(RVSecureTextFieldDelegate* delegate) { m_secureDelegate = delegate; }

protected:
    void focusInEvent(QFocusEvent* event) override;

private:
    RVSecureTextFieldDelegate* m_secureDelegate = nullptr;
};
