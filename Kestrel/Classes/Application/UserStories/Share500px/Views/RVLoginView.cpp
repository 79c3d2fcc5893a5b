/*
 * Builds the sign-in form and passes each edit on to the client's helper, which the sheet's
 * sign-in then relies on; the view itself starts no request. The constructor first fills the
 * fields from the helper and only then connects the signals. The password field reports its focus
 * back through secureTextField, which works with editingFinished to hide and restore the
 * placeholder.
 */
#include "Application/UserStories/Share500px/Views/RVLoginView.h"

#include "Common/Controls/RVButton.h"
#include "RV500px/API/RV500pxConfiguration.h"
#include "RV500px/API/RVApiRequest.h"
#include "RVServices/RVSLocalization.h"

#include <QCheckBox>
#include <QDesktopServices>
#include <QLabel>
#include <QLineEdit>
#include <QVBoxLayout>

namespace {

QString text(const char* key)
{
    return RVSLocalization::localizedStringForKey(QString::fromUtf8(key), QString());
}

} // namespace

// A non-empty `problem` is shown below the form and disables both text fields; an empty one hides
// the label.
RVLoginView::RVLoginView(const QString& problem)
{
    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setSpacing(10);

    auto* title = new QLabel(text("Sign in to 500px"), this);
    title->setProperty("role", QStringLiteral("title"));
    layout->addWidget(title);

    m_emailTextField = new QLineEdit(this);
    m_emailTextField->setObjectName(QStringLiteral("emailTextField"));
    m_emailTextField->setPlaceholderText(text("E-mail"));
    layout->addWidget(m_emailTextField);

    m_passwdTextField = new RVSecureTextField(this);
    m_passwdTextField->setObjectName(QStringLiteral("passwdTextField"));
    // Kept as a member because focus clears the placeholder and it has to be put back later.
    m_passwdPlaceholder = text("Password");
    m_passwdTextField->setPlaceholderText(m_passwdPlaceholder);
    m_passwdTextField->setSecureDelegate(this);
    layout->addWidget(m_passwdTextField);

    m_rememberMeButton = new QCheckBox(text("Remember me"), this);
    m_rememberMeButton->setObjectName(QStringLiteral("rememberMeButton"));
    m_rememberMeButton->setChecked(true);
    layout->addWidget(m_rememberMeButton);

    m_privacyPolicyButton = new RVGreenHighlightButton(this);
    m_privacyPolicyButton->setObjectName(QStringLiteral("privacyPolicyButton"));
    m_privacyPolicyButton->setText(text("Privacy Policy"));
    m_privacyPolicyButton->setFontColor(QColor(150, 150, 150));
    const QUrl privacy = RV500pxConfiguration::load().privacyPolicyUrl;
    // Without a policy address the button would have nothing to open, so it is hidden.
    m_privacyPolicyButton->setVisible(!privacy.isEmpty());
    layout->addWidget(m_privacyPolicyButton, 0, Qt::AlignLeft);

    m_problemLabel = new QLabel(problem, this);
    m_problemLabel->setObjectName(QStringLiteral("problemLabel"));
    m_problemLabel->setProperty("role", QStringLiteral("problem"));
    m_problemLabel->setWordWrap(true);
    m_problemLabel->setVisible(!problem.isEmpty());
    layout->addWidget(m_problemLabel);
    layout->addStretch(1);

    setTabOrder(m_emailTextField, m_passwdTextField);
    setTabOrder(m_passwdTextField, m_rememberMeButton);

    // Brings the helper in line with the box ticked above, whose toggled signal had no listener
    // yet. The e-mail is filled in before textChanged is connected, so it is not written straight
    // back.
    if (RVAPIHelper* helper = RVApiRequest::apiHelper()) {
        helper->setIsRemember(true);
        m_emailTextField->setText(helper->email());
    }
    m_emailTextField->setEnabled(problem.isEmpty());
    m_passwdTextField->setEnabled(problem.isEmpty());

    // The helper is fetched anew at every change and not captured, so no lambda keeps a pointer to
    // it and a missing helper is simply skipped.
    connect(m_emailTextField, &QLineEdit::textChanged, this, [](const QString& value) {
        if (RVAPIHelper* helper = RVApiRequest::apiHelper())
            helper->setEmail(value);
    });
    connect(m_passwdTextField, &QLineEdit::textChanged, this, [](const QString& value) {
        if (RVAPIHelper* helper = RVApiRequest::apiHelper())
            helper->setPasswd(value);
    });
    // Counterpart of secureTextField: the placeholder returns when editing ends with the field
    // empty.
    connect(m_passwdTextField, &QLineEdit::editingFinished, this, [this] {
        if (m_passwdTextField->text().isEmpty())
            m_passwdTextField->setPlaceholderText(m_passwdPlaceholder);
    });
    connect(m_rememberMeButton, &QCheckBox::toggled, this, [](bool checked) {
        if (RVAPIHelper* helper = RVApiRequest::apiHelper())
            helper->setIsRemember(checked);
    });
    connect(m_privacyPolicyButton, &QAbstractButton::clicked, this, [privacy] { QDesktopServices::openUrl(privacy); });
}

// Called before the field handles its focus event. Only the placeholder is cleared; text already
// typed stays.
void RVLoginView::secureTextField(RVSecureTextField* field, bool becomeFirstResponder)
{
    if (becomeFirstResponder)
        field->setPlaceholderText(QString());
}
