#pragma once
// The e-mail sign-up for a preset pack sent by e-mail: a name and an address, checked here, then
// handed to the subscription. No path of the editor opens it: the hooks the rest of the system
// calls do nothing.
#include "RVServices/Views/RVAbstractOverlayWindow.h"

#include <QLineEdit>
#include <QPointer>
#include <QStackedWidget>

#include <functional>


class RVEmailCollectorWindow : public RVAbstractOverlayWindow {
    Q_OBJECT
public:
    // The subscription: calls back once, on any thread, with success or an error code.
    using Subscriber = std::function<void(const QString& name, const QString& email, const QString& list,
                                          std::function<void(bool success, int code)> completion)>;

    explicit RVEmailCollectorWindow(QWidget* parent = nullptr);

    static void showEmailCollectorInWindow(QWidget* window);
    static void handleApplicationLaunch() {}
    static void showIfNeededInWindow(QWidget*) {}
    static qint64 emailCollectorAppRunCount();
    static void setEmailCollectorAppRunCount(qint64 count);
    // The alert's message and informative text for a code.
    static std::pair<QString, QString> alertTextsForErrorCode(int code);
    static int showAlertForEmailCollectorErrorCode(int code, QWidget* parent = nullptr);
    // There is no mailing service on this platform: without a subscriber every sign-up fails with
    // the connection alert.
    static void setSubscriber(Subscriber subscriber);

    QLineEdit* nameTextField() const { return m_name; }
    QLineEdit* emailTextField() const { return m_email; }
    bool showsSuccess() const;
    // The checks of the form: 0 when both pass, else the code of the alert.
    static int checkForm(const QString& name, const QString& email);

    void getPresets();

signals:
    void alertShown(int code);

private:
    void finish(bool success, int code);

    QPointer<QLineEdit> m_name;
    QPointer<QLineEdit> m_email;
    QPointer<QStackedWidget> m_pages;
    QPointer<QWidget> m_progressView;
};
