/*
 * Carries the values of a top/bottom effect to the bar and back. setMainModel points the view
 * model at the app state's active filter model, reloadParamDict gathers the effect's parameters
 * and updateParameters copies their values in. A drag or slider move calls a setter, which clamps,
 * writes the parameters and calls didChange, and that ends in reloadUI. didChange is connected in
 * viewDidLoad, so what arrives earlier is just stored until the reloadUI there shows it.
 */
#include "RVTopBottomTuningModeViewController.h"

#include "Application/DocumentActions/Reactions/RVDocumentReactions.h"
#include "Common/Helpers/GXCommon.h"
#include "Service/Services/RVAppStateService.h"

#include "RVCore/Protocols/RVEffectParameterProtocol.h"
#include "RVCore/Protocols/RVImageEffectProtocol.h"
#include "RVServices/RVSLocalization.h"

#include <algorithm>

namespace {
// Keys into the parameter map, matched exactly against the effect's own identifiers. One the
// effect lacks reads as 0 and is skipped on writing.
const QString kRotation = QStringLiteral("Rotation");
const QString kHorizontalShift = QStringLiteral("HorizontalShift");
const QString kVerticalShift = QStringLiteral("VerticalShift");
const QString kBlend = QStringLiteral("Blend");
} // namespace

// The filter model is given a plain pointer to this listener, so it must be taken off before the
// object goes. A model that has already gone needs nothing.
RVTopBottomViewModel::~RVTopBottomViewModel()
{
    if (const auto model = m_activeFilterModel.lock())
        model->removeListener(this);
}

void RVTopBottomViewModel::setActiveFilterModel(const std::shared_ptr<RVActiveFilterModel>& model)
{
    const auto old = m_activeFilterModel.lock();
    if (old == model)
        return;
    // Leaving the old model first keeps its later changes from reaching this view model.
    if (old)
        old->removeListener(this);
    m_activeFilterModel = model;
    if (model)
        model->addListener(this);
    reloadParamDict();
}

// Rebuilds the map from scratch, so no parameter of the previous effect can still be written. With
// no model or no effect the map stays empty, the title is empty and the four values fall to 0.
void RVTopBottomViewModel::reloadParamDict()
{
    m_paramDict.clear();
    m_effectIdentifier.clear();
    const auto model = m_activeFilterModel.lock();
    if (const RVImageEffectPtr effect = model ? model->topBottomEffect() : nullptr) {
        m_effectIdentifier = effect->identifier();
        for (const RVEffectParameterPtr& p : effect->parameters())
            m_paramDict.insert(p->identifier(), p);
    }
    updateParameters();
}

// Copies all four values in before a single didChange, so the bar is not redrawn with a mix of old
// and new ones. Values pass through the same clamp as edits: a stored rotation of 200 is shown as
// 180.
void RVTopBottomViewModel::updateParameters()
{
    auto read = [this](const QString& id) {
        const RVEffectParameterPtr p = m_paramDict.value(id);
        return p ? p->value() : 0.0;
    };
    // Silent: what the engine holds is shown, not written back.
    setRotation(read(kRotation), true);
    setHorizontalShift(read(kHorizontalShift), true);
    setVerticalShift(read(kVerticalShift), true);
    setBlend(read(kBlend), true);
    if (didChange)
        didChange();
}

// Writes all four values whichever one was edited. Vertical shift has no control in the bar but is
// written too, so updateParameters must have read it first; otherwise a rotation edit would
// replace the effect's vertical shift with 0.
void RVTopBottomViewModel::updateEffectParameters()
{
    for (const auto& [id, value] : {std::pair{kRotation, m_rotation}, std::pair{kHorizontalShift, m_horizontalShift},
                                    std::pair{kVerticalShift, m_verticalShift}, std::pair{kBlend, m_blend}})
        if (const RVEffectParameterPtr p = m_paramDict.value(id))
            p->setValue(value);
}

// The one path to the stored numbers. Blend at 195 dragged by 10 asks for 205 and is held as 200.
// The early return also ends the echo when a redraw hands a slider's own value back.
void RVTopBottomViewModel::set(double& stored, double value, double low, double high, bool silently)
{
    if (value == stored)
        return;
    stored = std::clamp(value, low, high);
    if (!silently) {
        updateEffectParameters();
        if (didChange)
            didChange();
    }
}

// Picks the name by the effect's identifier; the plain and HDR adjustable gradients share one. The
// result is a localization key, not the text shown.
QString RVTopBottomViewModel::title() const
{
    if (m_effectIdentifier == QStringLiteral("VESKAdjustableGraduatedEffect")
        || m_effectIdentifier == QStringLiteral("VESKAdjustableGraduatedEffectHDR"))
        return QStringLiteral("Adjustable Gradient");
    if (m_effectIdentifier == QStringLiteral("VESKToolGraduatedNaturalDensityEffect"))
        return QStringLiteral("Top & Bottom Lighting");
    if (m_effectIdentifier == QStringLiteral("VESKBiColorEffect"))
        return QStringLiteral("Bi-Color Toning");
    return QString();
}

void RVTopBottomViewModel::topBottomEffectDidChange(RVActiveFilterModel* model)
{
    // A call from a model other than the current one is ignored, so it cannot overwrite the values
    // on show.
    if (model == m_activeFilterModel.lock().get())
        reloadParamDict();
}

void RVTopBottomViewModel::topBottomParamDidChange(RVActiveFilterModel* model)
{
    if (model == m_activeFilterModel.lock().get())
        updateParameters();
}

// The view model is pointed at the new filter model even before the view exists. The reload at the
// end also covers a main model that brings the same filter model, for which the view model returns
// early without calling didChange.
void RVTopBottomTuningModeViewController::setMainModel(const std::shared_ptr<RVMainModelProtocol>& model)
{
    RVViewController::setMainModel(model);
    const auto state = model ? model->appState() : nullptr;
    m_viewModel.setActiveFilterModel(state ? state->activeFilterModel() : nullptr);
    if (isViewLoaded())
        reloadUI();
}

QWidget* RVTopBottomTuningModeViewController::loadView()
{
    using namespace RVOptionBarKit;
    QHBoxLayout* row = nullptr;
    QWidget* bar = makeStrip(nullptr, &row);
    bar->setObjectName(QStringLiteral("topBottomTuningBar"));
    m_titleLabel = makeCaption(QString(), bar);
    m_rotationLabel = new RVFineTuneTextField(RVSLocalization::localizedStringForKey(QStringLiteral("Rotation")), bar);
    m_rotationButton = makeButton(QStringLiteral("0°"), QStringLiteral("rotationButton"), bar);
    m_horizontalShiftLabel = new RVFineTuneTextField(RVSLocalization::localizedStringForKey(QStringLiteral("Shift")), bar);
    m_horizontalShiftButton = makeButton(QStringLiteral("0"), QStringLiteral("horizontalShiftButton"), bar);
    m_blendLabel = new RVFineTuneTextField(RVSLocalization::localizedStringForKey(QStringLiteral("Blend")), bar);
    m_blendButton = makeButton(QStringLiteral("0"), QStringLiteral("blendButton"), bar);
    RVAbstractButton* done = makeButton(QStringLiteral("Done"), QStringLiteral("doneButton"), bar);
    row->addWidget(m_titleLabel);
    row->addSpacing(12);
    for (QWidget* w : std::initializer_list<QWidget*>{m_rotationLabel, m_rotationButton, m_horizontalShiftLabel,
                                                      m_horizontalShiftButton, m_blendLabel, m_blendButton})
        row->addWidget(w);
    row->addStretch(1);
    row->addWidget(done);
    connect(m_rotationButton, &QAbstractButton::clicked, this, [this] { onRotation(m_rotationButton); });
    connect(m_horizontalShiftButton, &QAbstractButton::clicked, this, [this] { onHorizontalShift(m_horizontalShiftButton); });
    connect(m_blendButton, &QAbstractButton::clicked, this, [this] { onBlend(m_blendButton); });
    // Done takes the same route as the Esc document action.
    connect(done, &QAbstractButton::clicked, this, [this] {
        RVDocumentReactions::perform(mainModel(), RVDocumentReactions::kEsc);
    });
    return bar;
}

void RVTopBottomTuningModeViewController::viewDidLoad()
{
    QPointer<RVTopBottomTuningModeViewController> self(this);
    m_viewModel.didChange = [self] {
        if (self)
            self->reloadUI();
    };
    // A drag reports a change, not a position, so it is added to the current value and the setter
    // clamps the sum.
    m_rotationLabel->setValueDidChangeHandler([self](double d) { if (self) self->m_viewModel.setRotation(self->m_viewModel.rotation() + d); });
    m_horizontalShiftLabel->setValueDidChangeHandler(
        [self](double d) { if (self) self->m_viewModel.setHorizontalShift(self->m_viewModel.horizontalShift() + d); });
    m_blendLabel->setValueDidChangeHandler([self](double d) { if (self) self->m_viewModel.setBlend(self->m_viewModel.blend() + d); });
    reloadUI();
}

// Repaints the labels and any open slider from the view model. Buttons show whole numbers, 12.4 as
// 12, while the sliders get the exact value. The title label stands for the whole bar: without it
// no view is loaded yet.
void RVTopBottomTuningModeViewController::reloadUI()
{
    if (!m_titleLabel)
        return;
    m_titleLabel->setText(RVSLocalization::localizedStringForKey(m_viewModel.title()).toUpper());
    m_rotationButton->setText(QString::asprintf("%.0f°", m_viewModel.rotation()));
    m_horizontalShiftButton->setText(QString::asprintf("%.0f", m_viewModel.horizontalShift()));
    m_blendButton->setText(QString::asprintf("%.0f", m_viewModel.blend()));
    if (m_rotationPopover)
        m_rotationPopover->updateSliderValue(m_viewModel.rotation());
    if (m_horizontalShiftPopover)
        m_horizontalShiftPopover->updateSliderValue(m_viewModel.horizontalShift());
    if (m_blendPopover)
        m_blendPopover->updateSliderValue(m_viewModel.blend());
}

// `slot` must be a member of this controller: its address is kept until the popover closes, and
// the check on `self` vouches for that address too.
void RVTopBottomTuningModeViewController::openPopover(QWidget* sender, GXSliderValues values, double initial,
                                                       std::function<void(double)> change,
                                                       QPointer<RVSingleSliderPopoverController>& slot)
{
    QPointer<RVTopBottomTuningModeViewController> self(this);
    QPointer<RVSingleSliderPopoverController>* where = &slot;
    slot = GXCommon::createAndPresentSingleSliderPopover(sender, values, initial, std::move(change), [self, where] {
        if (self)
            *where = nullptr;
    });
}

// The slider's -180 and 180 are the bounds setRotation clamps to, and the two sliders below
// likewise match their setters. Change both together, or the slider offers positions that the view
// model cuts back.
void RVTopBottomTuningModeViewController::onRotation(QWidget* sender)
{
    openPopover(sender, {-180, 180, 0}, m_viewModel.rotation(), [this](double v) { m_viewModel.setRotation(v); }, m_rotationPopover);
}

void RVTopBottomTuningModeViewController::onHorizontalShift(QWidget* sender)
{
    openPopover(sender, {0, 100, 50}, m_viewModel.horizontalShift(), [this](double v) { m_viewModel.setHorizontalShift(v); },
                m_horizontalShiftPopover);
}

void RVTopBottomTuningModeViewController::onBlend(QWidget* sender)
{
    openPopover(sender, {0, 200, 25}, m_viewModel.blend(), [this](double v) { m_viewModel.setBlend(v); }, m_blendPopover);
}
