/*
 * Shows a two-page sign-up: a form, then a thank-you. getPresets() checks the form, then runs the
 * process-wide subscriber on a pool thread, and its answer comes back to the main thread in
 * finish(), which turns the page or shows an alert. The form checks and the subscription share one
 * set of error codes, which alertTextsForErrorCode() turns into texts.
 */
#include "RVEmailCollectorWindow.h"

#include "RVFoundation/RVScheduler.h"
#include "RVFoundation/RVUserDefaults.h"
#include "RVServices/RVSLocalization.h"
#include "RVServices/RVServiceUtils.h"
#include "RVServices/RVStatistics.h"

#include <QLabel>
#include <QLineEdit>
#include <QMessageBox>
#include <QPushButton>
#include <QStackedWidget>
#include <QVBoxLayout>
#include <QThreadPool>

namespace {

const QString kRunCountKey = QStringLiteral("kRVEmailCollectorAppRunCount");
const QString kCheckAddress = QStringLiteral("We will send the presets via email, so make sure it is correct.");

// One subscriber serves all windows. It is empty until setSubscriber() is called, and getPresets()
// tests for that.
RVEmailCollectorWindow::Subscriber& subscriber()
{
    static RVEmailCollectorWindow::Subscriber current;
    return current;
}

QString localized(const QString& text)
{
    // Some alerts have no informative text; an empty string is returned as it is and not looked up
    // as a key.
    return text.isEmpty() ? text : RVSLocalization::localizedStringForKey(text);
}

} // namespace

RVEmailCollectorWindow::RVEmailCollectorWindow(QWidget* parent) : RVAbstractOverlayWindow(parent)
{
    setObjectName(QStringLiteral("RVEmailCollectorWindow"));
    auto* column = new QVBoxLayout(this);
    m_pages = new QStackedWidget(this);
    column->addWidget(m_pages);

    auto* form = new QWidget(m_pages);
    auto* formColumn = new QVBoxLayout(form);
    formColumn->addWidget(new QLabel(localized(QStringLiteral("Get the preset pack by e-mail")), form));
    m_name = new QLineEdit(form);
    m_name->setPlaceholderText(localized(QStringLiteral("Name")));
    m_email = new QLineEdit(form);
    m_email->setPlaceholderText(localized(QStringLiteral("E-mail")));
    formColumn->addWidget(m_name);
    formColumn->addWidget(m_email);
    auto* get = new QPushButton(localized(QStringLiteral("Get Presets")), form);
    connect(get, &QPushButton::clicked, this, &RVEmailCollectorWindow::getPresets);
    formColumn->addWidget(get);
    m_progressView = new QLabel(localized(QStringLiteral("Sending...")), form);
    m_progressView->hide();
    formColumn->addWidget(m_progressView);
    auto* close = new QPushButton(localized(QStringLiteral("Close")), form);
    connect(close, &QPushButton::clicked, this, [this] { windowModalResponse(kAbortedResponse); });
    formColumn->addWidget(close);
    // The order of adding matters: the form is page 0 and the thank-you page 1, the index that
    // finish() sets and showsSuccess() tests.
    m_pages->addWidget(form);

    auto* success = new QLabel(localized(QStringLiteral("Thank you! The presets are on their way.")), m_pages);
    m_pages->addWidget(success);
}

void RVEmailCollectorWindow::showEmailCollectorInWindow(QWidget* window)
{
    (new RVEmailCollectorWindow(window))->showInWindow(window);
}

qint64 RVEmailCollectorWindow::emailCollectorAppRunCount()
{
    return RVUserDefaults::standard().integerForKey(kRunCountKey);
}

void RVEmailCollectorWindow::setEmailCollectorAppRunCount(qint64 count)
{
    RVUserDefaults::standard().setValue(kRunCountKey, count);
    RVUserDefaults::standard().synchronize();
}

// The texts are returned as untranslated keys; the caller localizes them. Codes 5 and 7 also come
// from checkForm(). Any code without a case, such as the 1 used when there is no subscriber, gets
// the connection texts.
std::pair<QString, QString> RVEmailCollectorWindow::alertTextsForErrorCode(int code)
{
    switch (code) {
    case 2: return {QStringLiteral("Your email domain was not recognized."), kCheckAddress};
    case 3: return {QStringLiteral("The email was not send. Please try again."), QString()};
    case 5:
    case 6: return {QStringLiteral("We think your email format is incorrect. Please double check it."), kCheckAddress};
    case 7: return {QStringLiteral("We think there is an error in the name field."), QStringLiteral("Please fix it to get the presets. Thank you.")};
    case 8: return {QStringLiteral("Your email was not recognized."), kCheckAddress};
    case 9:
        return {QStringLiteral("It looks like you have earlier unsubscribed this email from receiving anything from Ruvex. Please use another email."),
                QString()};
    default:
        return {QStringLiteral("Internet connection is required."), QStringLiteral("You need to be connected to the internet to get the presets.")};
    }
}

int RVEmailCollectorWindow::showAlertForEmailCollectorErrorCode(int code, QWidget* parent)
{
    const auto [message, informative] = alertTextsForErrorCode(code);
    QMessageBox alert(parent);
    alert.setText(localized(message));
    alert.setInformativeText(localized(informative));
    alert.addButton(localized(QStringLiteral("OK")), QMessageBox::AcceptRole);
    return alert.exec();
}

void RVEmailCollectorWindow::setSubscriber(Subscriber s)
{
    subscriber() = std::move(s);
}

// The name is checked first, so a form with both fields empty answers 7, not 5. The address is
// checked without its outer spaces, the same form in which getPresets() sends it.
int RVEmailCollectorWindow::checkForm(const QString& name, const QString& email)
{
    if (name.isEmpty())
        return 7;
    if (!RVServiceUtils::validateEmail(email.trimmed()))
        return 5;
    return 0;
}

bool RVEmailCollectorWindow::showsSuccess() const
{
    return m_pages && m_pages->currentIndex() == 1;
}

void RVEmailCollectorWindow::getPresets()
{
    if (const int code = checkForm(m_name->text(), m_email->text())) {
        m_name->update();
        m_email->update();
        // Emitted before the alert, whose exec() returns only when the user has dismissed it.
        emit alertShown(code);
        showAlertForEmailCollectorErrorCode(code, this);
        return;
    }
    m_progressView->show();
    setFocus();
    const QString name = m_name->text();
    const QString email = m_email->text().trimmed();
    // The window may be gone by the time the subscription answers, so the completion holds a
    // guarded pointer, not `this`. It is tested inside the main-thread call, because widgets are
    // destroyed on that thread and must be touched only there.
    QPointer<RVEmailCollectorWindow> self(this);
    auto completion = [self](bool success, int code) {
        RVScheduler::main().performOnMain([self, success, code] {
            if (self)
                self->finish(success, code);
        });
    };
    // A copy, so that a later setSubscriber() does not change a sign-up already under way.
    Subscriber subscribe = subscriber();
    if (!subscribe) {
        // Takes the same way back as a real answer, so finish() hides the progress label and shows
        // the alert.
        completion(false, 1);
        return;
    }
    // The subscriber may block while it waits for its answer, which on the main thread would
    // freeze the window. The lambda holds copies of all it needs and never touches the text
    // fields.
    QThreadPool::globalInstance()->start([subscribe, name, email, completion] {
        subscribe(name, email, QStringLiteral("monochrome-preset-pack"), completion);
    });
}

void RVEmailCollectorWindow::finish(bool success, int code)
{
    // Hidden for both outcomes, before the alert blocks. After a failure the form stays on page 0
    // with its text, ready for another try.
    m_progressView->hide();
    if (success) {
        RVStatistics::emailSubscribed();
        m_pages->setCurrentIndex(1);
        return;
    }
    emit alertShown(code);
    showAlertForEmailCollectorErrorCode(code, this);
}
