/*
 * Asks the user for a name on a dialog and lets a callback judge it. The static entry points build
 * the sheet, apply the option, show it and return at once, so the answer arrives through the
 * callback and not as a return value. Each edit rechecks whether the OK button may be pressed.
 * Confirming passes the trimmed name and the current option to the callback, whose result either
 * closes the sheet or shows the error line.
 */
#include "RVPresetCreationWindow.h"

#include "RVFoundation/RVLog.h"

#include "RVServices/RVSLocalization.h"

#include <QCheckBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QVBoxLayout>

namespace {
QString tr_(const char* key) { return RVSLocalization::localizedStringForKey(QString::fromUtf8(key)); }
}

RVPresetCreationWindow* RVPresetCreationWindow::executeForWindow(QWidget* window, const QString& title, const QString& text,
                                                                 const QString& okButtonTitle, uint64_t option, Callback callback)
{
    // The sheet deletes itself on close, so a caller that keeps the returned pointer needs a
    // QPointer or must drop it once the sheet is gone.
    auto* sheet = new RVPresetCreationWindow(window, title, text, okButtonTitle, std::move(callback));
    sheet->setOption(option);
    sheet->execute();
    return sheet;
}

RVPresetCreationWindow* RVPresetCreationWindow::executeForWindow(QWidget* window, const QString& title, const QString& text,
                                                                 const QString& okButtonTitle, Callback callback)
{
    return executeForWindow(window, title, text, okButtonTitle, 0, std::move(callback));
}

RVPresetCreationWindow::RVPresetCreationWindow(QWidget* window, const QString& title, const QString& text,
                                               const QString& okButtonTitle, Callback callback)
    : QDialog(window), m_callback(std::move(callback))
{
    setObjectName(QStringLiteral("RVPresetCreationWindow"));
    setAttribute(Qt::WA_DeleteOnClose);
    setWindowTitle(title);
    setStyleSheet(QStringLiteral("QDialog { background: #2b2b2b; } QLabel { color: #e0e0e0; } "
                                 "QLineEdit { background: #1e1e1e; color: white; border: 1px solid #555; padding: 4px; } "
                                 "QCheckBox { color: #e0e0e0; }"));
    auto* layout = new QVBoxLayout(this);
    m_title = new QLabel(title, this);
    m_name = new QLineEdit(text, this);
    m_name->setObjectName(QStringLiteral("nameTextField"));
    m_name->selectAll();
    m_error = new QLabel(tr_("This name is already taken"), this);
    m_error->setObjectName(QStringLiteral("errorLabel"));
    m_error->setStyleSheet(QStringLiteral("color: #ff6b5b;"));
    m_error->hide();
    m_saveDCP = new QCheckBox(tr_("Save the camera profile with the look"), this);
    auto* buttons = new QHBoxLayout;
    m_cancel = new QPushButton(tr_("Cancel"), this);
    m_ok = new QPushButton(okButtonTitle, this);
    m_ok->setObjectName(QStringLiteral("okButton"));
    m_ok->setDefault(true);
    buttons->addStretch();
    buttons->addWidget(m_cancel);
    buttons->addWidget(m_ok);
    layout->addWidget(m_title);
    layout->addWidget(m_name);
    layout->addWidget(m_error);
    layout->addWidget(m_saveDCP);
    layout->addLayout(buttons);
    setMinimumWidth(320);
    // Connected after the proposed text was set, so that text raises no signal; the direct
    // validateOkButton() call below covers it.
    connect(m_name, &QLineEdit::textChanged, this, [this] { validateOkButton(); });
    connect(m_ok, &QPushButton::clicked, this, [this] { onOk(); });
    connect(m_cancel, &QPushButton::clicked, this, [this] { onCancel(); });
    // Once the user touches the box the option is 1 or 2, never 0 again.
    connect(m_saveDCP, &QCheckBox::toggled, this, [this](bool on) { m_option = on ? 1 : 2; });
    validateOkButton();
}

// On a new sheet the box starts cleared, so 0 and 2 cause no toggle and stay as stored, while 1
// toggles the box and the handler stores 1 again.
void RVPresetCreationWindow::setOption(uint64_t option)
{
    m_option = option;
    m_saveDCP->setVisible(option != 0);
    m_saveDCP->setChecked(option == 1);
}

void RVPresetCreationWindow::execute()
{
    // Qt applies a change of modality only when a window is next shown, so this has to come before
    // show().
    setWindowModality(parentWidget() ? Qt::WindowModal : Qt::ApplicationModal);
    show();
    m_name->setFocus();
    RV_LOG_DEBUG(QStringLiteral("name sheet \"%1\" shown, proposing \"%2\"").arg(m_title->text(), m_name->text()));
}

void RVPresetCreationWindow::validateOkButton()
{
    m_ok->setEnabled(!m_name->text().trimmed().isEmpty());
}

// Also callable from outside, so the blank check is repeated here and does not rely on the
// disabled button. "  Warm  " reaches the callback as "Warm".
void RVPresetCreationWindow::onOk()
{
    const QString name = m_name->text().trimmed();
    if (name.isEmpty())
        return;
    // Without a callback any name that is not blank is accepted.
    if (!m_callback || m_callback(false, name, m_option)) {
        accept();
        return;
    }
    m_error->show();
    m_name->selectAll();
    m_name->setFocus();
}

void RVPresetCreationWindow::setErrorText(const QString& text)
{
    m_error->setText(text);
}

// Closes without calling the callback, so a caller that must know of a cancel has to listen to the
// dialog's own signals.
void RVPresetCreationWindow::onCancel()
{
    reject();
}
