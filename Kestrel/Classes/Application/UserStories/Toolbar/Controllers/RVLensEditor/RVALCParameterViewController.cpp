/*
 * Shows a lens on/off parameter as a check box and keeps the box and the parameter in step both
 * ways. A click goes through onALCCheck, which writes the parameter and then reads it back, while
 * changes made elsewhere come in through the notification overrides; both paths end in
 * validateALCCheck, the one place that sets the box from the value. Panels get the row through the
 * row factory, to which registerRowType hands a maker.
 */
#include "Controllers/RVLensEditor/RVALCParameterViewController.h"

#include "Controllers/RVParamViewController/RVParamViewControllersFactory.h"

#include "RVCore/Protocols/RVEffectParameterProtocol.h"
#include "RVCore/Protocols/RVImageEffectProtocol.h"
#include "RVCore/RVImageEffectID.h"
#include "RVFoundation/RVLog.h"
#include "RVServices/RVSLocalization.h"

#include <QCheckBox>
#include <QHBoxLayout>
#include <QLabel>

#include <algorithm>

namespace {
// The row factory's type of a check box (RVEffectParameter::viewControllerType).
constexpr int64_t kCheckBoxType = 1;
} // namespace

RVALCParameterViewController::RVALCParameterViewController(const RVEffectParameterPtr& parameter, QObject* parent)
    : RVParamViewController(parameter, QStringLiteral("RVALCParameterViewController"), parent)
{
}

void RVALCParameterViewController::registerRowType()
{
    RVParamViewControllersFactory::registerControllerType(kCheckBoxType, [](const RVEffectParameterPtr& p) {
        // Only the lens switches: other effects' switches keep their pop-up.
        const RVImageEffectProtocol* effect = p ? p->parent() : nullptr;
        // A null parameter, or one without a parent effect, ends in null here as well.
        return effect && effect->identifier() == RVImageEffectID::lensCorrection() ? new RVALCParameterViewController(p)
                                                                                  : nullptr;
    });
}

QWidget* RVALCParameterViewController::loadView()
{
    auto* view = new QWidget;
    view->setObjectName(nibName());
    auto* row = new QHBoxLayout(view);
    row->setContentsMargins(10, 0, 10, 0);
    m_ALCCheck = new QCheckBox(view);
    m_ALCCheck->setObjectName(QStringLiteral("ALCCheck"));
    m_ALCCheck->setStyleSheet(QStringLiteral("QCheckBox { color: #b8bec6; }"));
    // The check box carries the title, so a click on it toggles too; the field stays for layouts
    // that show the name apart.
    m_textFieldName = new QLabel(view);
    m_textFieldName->setObjectName(QStringLiteral("textFieldName"));
    m_textFieldName->hide();
    row->addWidget(m_ALCCheck, 1);
    row->addWidget(m_textFieldName);
    // clicked comes from a press or click(), not from setChecked, so validateALCCheck can set the
    // box without ending up here again.
    connect(m_ALCCheck, &QAbstractButton::clicked, this, [this] { onALCCheck(); });
    view->setFixedHeight(kPreferredHeight);
    return view;
}

void RVALCParameterViewController::viewDidLoad()
{
    configureName();
    validateALCCheck();
}

void RVALCParameterViewController::configureName()
{
    const auto p = parameter();
    const QString name = p ? RVSLocalization::localizedStringForKey(p->name(), {}) : QString();
    m_ALCCheck->setText(name);
    m_textFieldName->setText(name);
}

double RVALCParameterViewController::onValueForParameter(const RVEffectParameterPtr& p)
{
    // Values {0, 2, 1} give 2; an empty list with a maximum of 100 gives 100. The empty check is
    // needed because max_element would return end() there, which must not be dereferenced.
    if (!p)
        return 0;
    const QList<double> values = p->discreteValues();
    return values.isEmpty() ? p->maxValue() : *std::max_element(values.begin(), values.end());
}

void RVALCParameterViewController::validateALCCheck()
{
    // Until loadView has run, m_ALCCheck is null. A change that comes before then is not lost,
    // since viewDidLoad reads the value again.
    if (!isViewLoaded())
        return;
    const auto p = parameter();
    // Keeps the box from announcing a state that was only copied from the parameter.
    const QSignalBlocker quiet(m_ALCCheck);
    m_ALCCheck->setChecked(p && p->value() > 0);
}

void RVALCParameterViewController::onALCCheck()
{
    const auto p = parameter();
    if (p)
        p->setValue(m_ALCCheck->isChecked() ? onValueForParameter(p) : 0.0);
    // The box shows what the parameter holds after the write, not what was clicked. With no
    // parameter a click is undone, as the box goes back to off.
    validateALCCheck();
    // Where the switch is and what it now says, for reading a session's log.
    if (p) {
        const QRect box(view()->mapToGlobal(QPoint(0, 0)), view()->size());
        RV_LOG_DEBUG(QStringLiteral("lens switch %1: %2 [%3,%4 %5x%6]")
                         .arg(p->identifier(), p->value() > 0 ? QStringLiteral("on") : QStringLiteral("off"))
                         .arg(box.x())
                         .arg(box.y())
                         .arg(box.width())
                         .arg(box.height()));
    }
}

void RVALCParameterViewController::parameterDidChange() { validateALCCheck(); }

void RVALCParameterViewController::parameterValueDidChange(const RVNotification&) { validateALCCheck(); }

void RVALCParameterViewController::parameterValueReset(const RVNotification&) { validateALCCheck(); }
