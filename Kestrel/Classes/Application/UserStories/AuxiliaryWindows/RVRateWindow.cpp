/*
 * Shows three buttons, each ending in closeWithCode(); Review and Feedback first open a link taken
 * from the external properties. runWindow() waits in an event loop of its own until the closed
 * signal brings the code.
 */
#include "RVRateWindow.h"

#include "Common/Helpers/GXCommon.h"

#include "RVServices/RVSLocalization.h"
#include "RVServices/RVServiceUtils.h"

#include <QApplication>
#include <QEventLoop>
#include <QHBoxLayout>
#include <QLabel>
#include <QPushButton>
#include <QVBoxLayout>

RVRateWindow::RVRateWindow(QWidget* parent) : RVTopBarLessWindow(parent)
{
    setObjectName(QStringLiteral("RVRateWindow"));
    setWindowModality(Qt::ApplicationModal);
    auto* column = new QVBoxLayout(this);
    auto* icon = new QLabel(this);
    icon->setPixmap(QApplication::windowIcon().pixmap(64, 64));
    column->addWidget(icon, 0, Qt::AlignHCenter);
    column->addWidget(new QLabel(RVSLocalization::localizedStringForKey(QStringLiteral("Thanks for using Corvane Varion!")), this));
    auto* row = new QHBoxLayout;
    // Each title serves twice: as the key for the translated label and, in small letters, for the
    // object name, so "Cancel" gives "cancelButton" in any language.
    const std::pair<const char*, void (RVRateWindow::*)()> buttons[] = {
        {"Cancel", &RVRateWindow::cancel}, {"Feedback", &RVRateWindow::feedback}, {"Review", &RVRateWindow::review}};
    for (const auto& [title, action] : buttons) {
        auto* button = new QPushButton(RVSLocalization::localizedStringForKey(QString::fromLatin1(title)), this);
        button->setObjectName(QString::fromLatin1(title).toLower() + QStringLiteral("Button"));
        connect(button, &QPushButton::clicked, this, action);
        row->addWidget(button);
    }
    column->addLayout(row);
}

bool RVRateWindow::runWindow()
{
    RVRateWindow window;
    QEventLoop loop;
    int code = 0;
    // The lambda writes to locals by reference, which holds because runWindow() does not return
    // before the loop ends.
    connect(&window, &RVRateWindow::closed, &loop, [&](int c) {
        code = c;
        loop.quit();
    });
    window.show();
    loop.exec();
    // closeWithCode() sends 1 for all three buttons, so the result does not tell which was
    // pressed.
    return code == 1;
}

void RVRateWindow::cancel()
{
    closeWithCode();
}

void RVRateWindow::review()
{
    GXCommon::openLink(RVServiceUtils::externalPropertyForKey(QStringLiteral("RVAppStoreSendReview")));
    closeWithCode();
}

void RVRateWindow::feedback()
{
    GXCommon::openLink(RVServiceUtils::externalPropertyForKey(QStringLiteral("RVAppStoreSendFeedback")));
    closeWithCode();
}

void RVRateWindow::closeWithCode()
{
    close();
    emit closed(1);
}
