/*
 * Builds a frameless dialog as one column of labels with an OK button, the credits being names()
 * passed through joinedNames(). showOver() makes it on the heap and keeps no pointer, as the
 * dialog deletes itself when closed.
 */
#include "RVAboutWindow.h"

#include "RVServices/RVSLocalization.h"

#include <QApplication>
#include <QCollator>
#include <QLabel>
#include <QPushButton>
#include <QVBoxLayout>

#include <algorithm>

RVAboutWindow::RVAboutWindow(QWidget* parent) : QDialog(parent, Qt::Dialog | Qt::FramelessWindowHint)
{
    setObjectName(QStringLiteral("RVAboutWindow"));
    setAttribute(Qt::WA_DeleteOnClose);
    auto* column = new QVBoxLayout(this);
    auto* title = new QLabel(QStringLiteral("<b>Corvane Varion</b>"), this);
    title->setAlignment(Qt::AlignCenter);
    auto* version = new QLabel(RVSLocalization::localizedStringForKey(QStringLiteral("Version %1"))
                                   .arg(QApplication::applicationVersion()), this);
    version->setAlignment(Qt::AlignCenter);
    auto* credits = new QLabel(joinedNames(names()), this);
    credits->setObjectName(QStringLiteral("namesTextView"));
    credits->setWordWrap(true);
    auto* notice = new QLabel(RVSLocalization::localizedStringForKey(QStringLiteral("All rights reserved.")), this);
    notice->setAlignment(Qt::AlignCenter);
    auto* close = new QPushButton(RVSLocalization::localizedStringForKey(QStringLiteral("OK")), this);
    connect(close, &QPushButton::clicked, this, &QDialog::accept);
    // The casts give the list one element type; labels and a button together would not let it be
    // deduced.
    for (QWidget* w : {static_cast<QWidget*>(title), static_cast<QWidget*>(version), static_cast<QWidget*>(credits),
                       static_cast<QWidget*>(notice), static_cast<QWidget*>(close)})
        column->addWidget(w);
}

QStringList RVAboutWindow::names()
{
    return {QStringLiteral("the Corvane team"), QStringLiteral("libvips"), QStringLiteral("LibRaw"),
            QStringLiteral("Qt"), QStringLiteral("lcms"), QStringLiteral("libplist")};
}

QString RVAboutWindow::joinedNames(QStringList names)
{
    QCollator collator;
    collator.setCaseSensitivity(Qt::CaseInsensitive);
    // Ignoring case puts LibRaw between libplist and libvips; a plain comparison would put it
    // ahead of lcms, as capitals sort before small letters.
    std::sort(names.begin(), names.end(), [&](const QString& a, const QString& b) { return collator.compare(a, b) < 0; });
    return names.join(QStringLiteral(", "));
}

void RVAboutWindow::showOver(QWidget* mainWindow)
{
    auto* window = new RVAboutWindow(mainWindow);
    // With a main window, show() returns at once and only that window is blocked; without one,
    // exec() waits here until the dialog closes.
    if (mainWindow) {
        window->setWindowModality(Qt::WindowModal);
        window->show();
    } else {
        window->exec();
    }
}
