#pragma once
// The launcher's own modal error window: an icon of the program that started the launcher, a bold
// title, a message and an OK button. Without a display the title and message go to stderr instead.
#include <QString>

class QDialog;

class RVAlert {
public:
    QString title() const { return m_title; }
    void setTitle(const QString& title) { m_title = title; }
    QString message() const { return m_message; }
    void setMessage(const QString& message) { m_message = message; }

    // Shows the window modally and returns when the user presses OK.
    void run();

    // The window itself, laid out and ready to show; `run` shows it. Needs a QApplication.
    QDialog* makeWindow() const;

    // The bundle of the program that started the launcher (the folder of its executable, read
    // from /proc), or empty when it cannot be told.
    static QString appPath();

    // True when a window can be shown to someone (a real display, not an offscreen platform).
    static bool canShowWindow();

private:
    QString m_title;
    QString m_message;
};
