/*
 * Builds the two-field dialog and runs its check on OK: each field is parsed and rewritten, and
 * only when both pass does the pair go to the callback, whose answer closes the dialog or keeps it
 * open.
 */
#include "RVCropCustomRatioWindow.h"

#include "Service/Settings/RVCropNumberFormatters.h"

#include "RVServices/RVSLocalization.h"

#include <QDialogButtonBox>
#include <QFormLayout>
#include <QLineEdit>
#include <QPushButton>
#include <QVBoxLayout>

RVCropCustomRatioWindow::RVCropCustomRatioWindow(QWidget* ownerWindow, Callback callback)
    : QDialog(ownerWindow), m_callback(std::move(callback))
{
    setObjectName(QStringLiteral("cropCustomRatioWindow"));
    setWindowTitle(RVSLocalization::localizedStringForKey(QStringLiteral("Enter Custom Aspect Ratio")));
    auto* column = new QVBoxLayout(this);
    auto* form = new QFormLayout;
    m_widthTextField = new QLineEdit(QStringLiteral("1"), this);
    m_widthTextField->setObjectName(QStringLiteral("customRatioWidth"));
    m_heightTextField = new QLineEdit(QStringLiteral("1"), this);
    m_heightTextField->setObjectName(QStringLiteral("customRatioHeight"));
    form->addRow(RVSLocalization::localizedStringForKey(QStringLiteral("Width")), m_widthTextField);
    form->addRow(RVSLocalization::localizedStringForKey(QStringLiteral("Height")), m_heightTextField);
    column->addLayout(form);
    auto* buttons = new QDialogButtonBox(QDialogButtonBox::Ok | QDialogButtonBox::Cancel, this);
    buttons->button(QDialogButtonBox::Ok)->setObjectName(QStringLiteral("customRatioOk"));
    // OK must not close by itself: the numbers are checked first.
    connect(buttons, &QDialogButtonBox::accepted, this, &RVCropCustomRatioWindow::onOk);
    connect(buttons, &QDialogButtonBox::rejected, this, &RVCropCustomRatioWindow::onCancel);
    column->addWidget(buttons);
}

bool RVCropCustomRatioWindow::validateValueForTextField(QLineEdit* field)
{
    const RVFormatterParse parsed = RVCropRatioFormatter::parse(field->text());
    // A parse with an error message counts as 0. Without a message the parsed value is shown even
    // if ok is false, and the result still reports the failure of what was typed.
    const double shown = parsed.error.isEmpty() ? parsed.value : 0;
    field->setText(RVCropRatioFormatter::stringForNumber(shown));
    return parsed.ok;
}

void RVCropCustomRatioWindow::onOk()
{
    // Both fields are validated before either result is tested, so one OK corrects both.
    const bool widthPassed = validateValueForTextField(m_widthTextField);
    const bool heightPassed = validateValueForTextField(m_heightTextField);
    if (!widthPassed || !heightPassed)
        return;
    // Parsed again because validation has rewritten the texts; the ratio is thus what the fields
    // show.
    m_ratio = QSizeF(float(RVCropRatioFormatter::parse(m_widthTextField->text()).value),
                     float(RVCropRatioFormatter::parse(m_heightTextField->text()).value));
    // Without a callback the ratio is accepted. A callback that returns false leaves the dialog
    // open, with m_ratio already set.
    if (!m_callback || m_callback(m_ratio))
        done(QDialog::Accepted);
}
