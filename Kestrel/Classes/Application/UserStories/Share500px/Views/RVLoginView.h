#pragma once
// The signed-out face: the user's e-mail and password, "remember me" and the privacy policy.
// What is typed goes straight to the client's helper (the e-mail into the secret store, the
// password into memory only).
#include "Application/UserStories/Share500px/Views/RVSecureTextField.h"
#include "Application/UserStories/Share500px/Views/RVView.h"

class QCheckBox;
class QLabel;
class QLineEdit;
class RVAbstractButton;

class RVLoginView : public RVView, public RVSecureTextFieldDelegate {
    Q_OBJECT
public:
    // `problem`: why signing in cannot work (the client is not set up), shown in place of nothing.
    explicit RVLoginView(const QString& problem = {});

    QLineEdit* emailTextField() const { return m_emailTextField; }
    RVSecureTextField* passwdTextField() const { return m_passwdTextField; }
    QCheckBox* rememberMeButton() const { return m_rememberMeButton; }
    RVAbstractButton* privacyPolicyButton() const { return m_privacyPolicyButton; }
    QLabel* problemLabel() const { return m_problemLabel; }

    void secureTextField(RVSecureTextField* field, bool becomeFirstResponder) override;

private:
    QLineEdit* m_emailTextField = nullptr;
    RVSecureTextField* m_passwdTextField = nullptr;
    QCheckBox* m_rememberMeButton = nullptr;
    RVAbstractButton* m_privacyPolicyButton = nullptr;
    QLabel* m_problemLabel = nullptr;
    QString m_passwdPlaceholder;
};
