/*
 * Holds the colours of the 500px sheet and builds its alerts. The style sheet addresses widgets by
 * object name and by a dynamic "role" property, so those names must match the ones set on the
 * sheet's widgets.
 */
#include "Application/UserStories/Share500px/RV500pxStyle.h"

#include "RVServices/RVSLocalization.h"

#include <QMessageBox>

QColor RV500pxStyle::backgroundColor()
{
    // 18 is hexadecimal 12, the same grey as #121212 in the style sheet below; change the two
    // together.
    return QColor::fromRgbF(18 / 255.0f, 18 / 255.0f, 18 / 255.0f, 1);
}

QString RV500pxStyle::styleSheet()
{
    // Qt evaluates the "role" selectors when a widget is polished, so a role changed later takes
    // effect only after the style is applied again.
    return QStringLiteral(
        "QDialog#RV500pxWindow { background-color: #121212; }"
        "QLabel { color: #cecece; }"
        "QLabel[role=\"title\"] { color: #f0f0f0; font-size: 17px; }"
        "QLabel[role=\"problem\"] { color: #e0a050; }"
        "QLineEdit, QPlainTextEdit { background-color: #1f1f21; color: #d0d0d0; border: 1px solid #3a3a3d;"
        " border-radius: 3px; padding: 4px; selection-background-color: #008080; }"
        "QLineEdit:focus, QPlainTextEdit:focus { border-color: #2dc8c2; }"
        "QComboBox { background-color: #1f1f21; color: #cecece; border: 1px solid #3a3a3d; border-radius: 3px;"
        " padding: 3px 8px; }"
        "QComboBox:focus { border-color: #2dc8c2; }"
        "QComboBox QAbstractItemView { background-color: #1f1f21; color: #cecece; selection-background-color: #008080; }"
        "QCheckBox { color: #cecece; }"
        "QProgressBar { background-color: #1f1f21; border: 1px solid #3a3a3d; border-radius: 3px; height: 6px; }"
        "QProgressBar::chunk { background-color: #2dc8c2; }");
}

void RV500pxStyle::showAlert(QWidget* parent, const QString& message, const QString& informative)
{
    auto* alert = new QMessageBox(parent);
    alert->setObjectName(QStringLiteral("RV500pxAlert"));
    // The alert frees itself on closing, so no caller holds or deletes it.
    alert->setAttribute(Qt::WA_DeleteOnClose);
    alert->setIcon(QMessageBox::Warning);
    alert->setText(message);
    alert->setInformativeText(informative);
    alert->addButton(RVSLocalization::localizedStringForKey(QStringLiteral("OK"), QStringLiteral("Title for OK button")),
                     QMessageBox::AcceptRole);
    // The alert's own rules take precedence over those it inherits from a styled parent, such as
    // the label colour.
    alert->setStyleSheet(QStringLiteral("QMessageBox { background-color: #303033; border: 1px solid #55555a; }"
                                        "QLabel { color: #e0e0e0; }"
                                        "QPushButton { background-color: #008080; color: #f0f0f0; border: none;"
                                        " padding: 5px 18px; min-width: 60px; }"));
    alert->setWindowModality(Qt::WindowModal);
    // open() returns at once, unlike exec(), so the caller goes on running while the alert is
    // still showing.
    alert->open();
}
