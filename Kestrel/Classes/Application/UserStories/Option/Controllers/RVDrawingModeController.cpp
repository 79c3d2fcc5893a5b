/*
 * Runs the option bar for painting a layer's mask: it shows the brush settings, passes edits back
 * to them, and can restore the mask that the layer had at the start. Widgets write to the
 * settings, and the notifications observed here trigger the brushSettings...DidChange() methods
 * that repaint the bar. Beside that loop, saveInitialMask() records the edited layer's mask when
 * the view loads, the model changes or another layer becomes the edited one, and
 * resetToInitialMask() applies that record. The order matters: a reset is only meaningful after a
 * save for the same layer.
 */
#include "RVDrawingModeController.h"

#include "RVBrushToolSelectionController.h"
#include "RVMaskFunctionsController.h"
#include "RVOptionBarKit.h"

#include "Application/DocumentActions/RVDocumentKeyCommands.h"
#include "Application/DocumentActions/Reactions/RVDocumentReactions.h"
#include "Service/Protocols/RVUIReactionProtocol.h"
#include "Service/Protocols/RVAppStateProtocol.h"
#include "Service/Services/RVUIConst.h"
#include "Service/Settings/RVBrushSettings.h"

#include "RVCore/Protocols/RVHistoryManagerProtocol.h"
#include "RVCore/Protocols/RVImageProcessorProtocol.h"
#include "RVCore/Protocols/RVLayerProtocol.h"
#include "RVCore/RVCoreNotifications.h"
#include "RVFoundation/RVLog.h"
#include "RVServices/RVSLocalization.h"
#include "RVServices/Views/RVSuperPopoverController.h"

#include <QPixmap>
#include <QVBoxLayout>

#include <cmath>

namespace {
// Sent by Done through the document's reaction object, so the bar itself neither applies the mask
// nor leaves the mode.
constexpr std::int64_t kBrushApplyMark = RVUIIdBrushApply;

QString percent(double value) { return QStringLiteral("%1%").arg(std::lround(value)); }
} // namespace

// Points into the app state and owns nothing, so it must not be stored beyond the current call.
// The lambdas in makeRow() ask for it again each time they run.
RVBrushSettings* RVDrawingModeController::settings() const
{
    const auto doc = mainModel();
    const auto state = doc ? doc->appState() : nullptr;
    return state ? &state->brushSettings() : nullptr;
}

void RVDrawingModeController::setMainModel(const std::shared_ptr<RVMainModelProtocol>& model)
{
    // The base class goes first because the refreshes below read the model through mainModel().
    RVViewController::setMainModel(model);
    if (m_maskFunctions)
        m_maskFunctions->setMainModel(model);
    // Before the view is loaded there are no widgets to refresh; viewDidLoad() then makes the same
    // four calls. With a loaded view the initial mask must be taken again, or a reset would apply
    // a mask from the previous document.
    if (isViewLoaded()) {
        saveInitialMask();
        brushSettingsDidChange();
        brushSettingsStateDidChange();
        brushSettingsShowMaskDidChange();
    }
}

RVNotificationObserverList RVDrawingModeController::notificationObserversForMainModel()
{
    const auto doc = mainModel();
    // Most senders below come from the document, so without one there is nothing to bind to and
    // even the popover observers are left out.
    if (!doc)
        return {};
    const void* brush = doc->brushSettingsSender();
    auto on = [this](const QString& name, const void* sender, std::function<void()> handler) {
        return RVNotificationObserver::instanceWithTarget(this, [handler](const RVNotification&) { handler(); }, name, sender);
    };
    return {
        on(kRVSuperPopoverDidShow, nullptr, [this] { setLabelCursorsEnabled(false); }),
        on(kRVSuperPopoverDidClose, nullptr, [this] { setLabelCursorsEnabled(true); }),
        on(kRVBrushSettingsDidChangeNotification, brush, [this] { brushSettingsDidChange(); }),
        on(kRVBrushSettingsStateDidChangeNotification, brush, [this] { brushSettingsStateDidChange(); }),
        on(RVBrushSettings::kShowMaskDidChangeNotification, brush, [this] { brushSettingsShowMaskDidChange(); }),
        on(kRVImageProcessorEditedLayerDidChange, doc->imageProcessorSender(), [this] { saveInitialMask(); }),
        on(RVDocumentKeyCommands::kResetToInitialMaskNotification, doc->appStateSender(), [this] { resetToInitialMask(); }),
    };
}

QWidget* RVDrawingModeController::loadView()
{
    using namespace RVOptionBarKit;
    QHBoxLayout* row = nullptr;
    QWidget* bar = makeStrip(nullptr, &row);
    bar->setObjectName(QStringLiteral("drawingModeBar"));

    m_toolButton = makeButton(QStringLiteral("Brush"), QStringLiteral("toolSelectionButton"), bar);
    m_drawButton = makeButton(QStringLiteral("Draw"), QStringLiteral("drawButton"), bar);
    m_eraseButton = makeButton(QStringLiteral("Erase"), QStringLiteral("eraseButton"), bar);
    // Only Draw is made a toggle, because buttonDrawClick() decides by its pushed state. Erase has
    // one fixed result and needs none.
    makePushToggle(m_drawButton);
    m_brushButton = makeButton(QString(), QStringLiteral("brushButton"), bar);
    m_brushButton->setIconSize(QSize(11, 11));
    m_brushButton->setMinimumWidth(26);
    m_sizeRow = makeRow("Size", QStringLiteral("size"), QStringLiteral("btnSize"), bar, &RVBaseSettings::sizeValues,
                        &RVBaseSettings::brushRadius, &RVBaseSettings::setBrushRadius, true);
    m_softnessRow = makeRow("Softness", QStringLiteral("softness"), QStringLiteral("btnSoftness"), bar,
                            &RVBaseSettings::softnessValues, &RVBaseSettings::softness, &RVBaseSettings::setSoftness, false);
    m_opacityRow = makeRow("Opacity", QStringLiteral("opacity"), QStringLiteral("btnOpacity"), bar,
                           &RVBaseSettings::opacityValues, &RVBaseSettings::opacity, &RVBaseSettings::setOpacity, false);
    // Placeholder texts, which stay until updateValueButtons() runs with settings present.
    m_sizeRow->button()->setText(QStringLiteral("100"));
    m_softnessRow->button()->setText(QStringLiteral("100%"));
    m_opacityRow->button()->setText(QStringLiteral("100%"));
    for (RVSliderPopoverRow* value : {m_sizeRow.data(), m_softnessRow.data(), m_opacityRow.data()})
        value->button()->setMinimumWidth(48);
    m_showMaskButton = makeButton(QStringLiteral("Show Mask"), QStringLiteral("showMaskButton"), bar);
    m_maskFunctions = new RVMaskFunctionsController(this);
    // setMainModel() could not forward the model while this controller did not exist, so it is
    // handed over here. Later changes go through setMainModel().
    m_maskFunctions->setMainModel(mainModel());
    RVAbstractButton* reset = makeButton(QStringLiteral("Reset"), QStringLiteral("resetButton"), bar);
    RVAbstractButton* done = makeButton(QStringLiteral("Done"), QStringLiteral("doneButton"), bar);

    row->addWidget(m_toolButton);
    row->addSpacing(8);
    row->addWidget(m_drawButton);
    row->addWidget(m_eraseButton);
    row->addSpacing(8);
    row->addWidget(m_brushButton);
    for (RVSliderPopoverRow* value : {m_sizeRow.data(), m_softnessRow.data(), m_opacityRow.data()})
        value->addTo(row);
    row->addSpacing(8);
    row->addWidget(m_showMaskButton);
    row->addSpacing(8);
    // The stretch factor of 1 gives the mask functions the spare width, which keeps Reset and Done
    // at the right end of the bar.
    row->addWidget(new RVAutohideView(m_maskFunctions->contentView(), bar), 1);
    row->addWidget(reset);
    row->addWidget(done);

    connect(m_toolButton, &QAbstractButton::clicked, this, [this] { selectBrushToolButtonClicked(m_toolButton); });
    connect(m_drawButton, &QAbstractButton::clicked, this, [this] { buttonDrawClick(m_drawButton); });
    connect(m_eraseButton, &QAbstractButton::clicked, this, [this] { buttonEraseClick(); });
    connect(m_showMaskButton, &QAbstractButton::clicked, this, [this] { showMaskClick(); });
    connect(m_brushButton, &QAbstractButton::clicked, this, [this] { brushButtonClicked(); });
    connect(reset, &QAbstractButton::clicked, this, [this] { onReset(); });
    connect(done, &QAbstractButton::clicked, this, [this] { doneButtonClick(); });
    RVOptionBarKit::logControlBoxesWhenShown(bar, QStringLiteral("mask brush bar controls"));
    return bar;
}

void RVDrawingModeController::viewDidLoad()
{
    saveInitialMask();
    brushSettingsDidChange();
    brushSettingsStateDidChange();
    brushSettingsShowMaskDidChange();
}

// With `diameter` set, the slider and button work in diameters while the settings keep a radius,
// so values are doubled on the way out and halved on the way in. This differs from the
// dodge-and-burn bar, whose slider runs in radii and where only the title doubles. The range is
// read once, when the row is built; the value and cursor are read live.
RVSliderPopoverRow* RVDrawingModeController::makeRow(const char* caption, const QString& name, const QString& buttonName,
                                                     QWidget* bar, RVSettingRange (RVBaseSettings::*range)() const,
                                                     double (RVBaseSettings::*getter)() const,
                                                     void (RVBaseSettings::*setter)(double), bool diameter)
{
    QPointer<RVDrawingModeController> self(this);
    const RVBrushSettings* brush = settings();
    const RVSettingRange r = brush ? (brush->*range)() : RVSettingRange{};
    const int scale = diameter ? 2 : 1;
    RVSliderPopoverRow::Binding binding;
    // Minimum, maximum and default are scaled alike: a radius range of 1 to 100 becomes a slider
    // from 2 to 200.
    binding.range = GXSliderValues{scale * r.min, scale * r.max, scale * r.def};
    binding.value = [self, getter, scale] {
        const RVBrushSettings* s = self ? self->settings() : nullptr;
        return s ? scale * (s->*getter)() : 0.0;
    };
    // Halving is rounded to a whole radius, so an odd diameter moves up: 71 gives 35.5, stored as
    // 36, and the button then shows 72. Softness and opacity pass through unchanged.
    binding.sliderDidChange = [self, setter, diameter](double value) {
        if (RVBrushSettings* s = self ? self->settings() : nullptr)
            (s->*setter)(diameter ? std::round(value * 0.5) : value);
    };
    // A drag on the caption moves the radius, not the diameter.
    binding.dragBy = [self, getter, setter](double delta) {
        if (RVBrushSettings* s = self ? self->settings() : nullptr)
            (s->*setter)((s->*getter)() + delta);
    };
    binding.title = diameter ? std::function<QString(double)>([](double v) { return QString::number(std::lround(v)); })
                             : std::function<QString(double)>(percent);
    binding.cursor = [self] {
        const RVBrushSettings* s = self ? self->settings() : nullptr;
        return s ? s->currentBrushCursorInAdjustMode(true) : QCursor();
    };
    return new RVSliderPopoverRow(RVSLocalization::localizedStringForKey(QString::fromLatin1(caption)), name, buttonName, bar,
                                  std::move(binding));
}

// State 0 is draw and 1 is erase. A pushed sender selects draw; an unpushed or null one selects
// erase, so releasing Draw switches to erasing. The buttons are repainted by
// brushSettingsStateDidChange().
void RVDrawingModeController::buttonDrawClick(RVAbstractButton* sender)
{
    if (RVBrushSettings* s = settings())
        s->setDrawState(sender && sender->pushed() ? 0 : 1);
}

void RVDrawingModeController::buttonEraseClick()
{
    if (RVBrushSettings* s = settings())
        s->setDrawState(1);
}

void RVDrawingModeController::doneButtonClick()
{
    if (const auto doc = mainModel())
        if (const auto reaction = doc->reaction())
            reaction->reactionMark(kBrushApplyMark);
}

// The reaction does the switching, and the button is then refreshed from showMask(), so it shows
// the setting and not merely that it was clicked.
void RVDrawingModeController::showMaskClick()
{
    RVDocumentReactions::perform(mainModel(), RVDocumentReactions::kMaskShow);
    brushSettingsShowMaskDidChange();
}

void RVDrawingModeController::brushButtonClicked()
{
    m_brushPanel.show(this, mainModel(), m_brushButton);
}

void RVDrawingModeController::selectBrushToolButtonClicked(QWidget* sender)
{
    // Created on the first click and reused afterwards. The tool button is unpushed after show(),
    // so it does not stay down as if it were a mode.
    if (!m_brushToolSelectionController)
        m_brushToolSelectionController = RVBrushToolSelectionController::selectionControllerWithMainModel(mainModel(), this);
    m_brushToolSelectionController->show(sender);
    if (m_toolButton)
        m_toolButton->setPushed(false);
}

void RVDrawingModeController::setLabelCursorsEnabled(bool enabled)
{
    // While a popover is open the labels keep the plain cursor.
    for (RVSliderPopoverRow* value : {m_sizeRow.data(), m_softnessRow.data(), m_opacityRow.data()})
        if (value)
            value->setLabelCursorEnabled(enabled);
}

// The popover opens only with settings present, since the row would otherwise show 0. Softness and
// opacity below do the same.
void RVDrawingModeController::btnSizePressed(QWidget*)
{
    if (m_sizeRow && settings())
        m_sizeRow->openPopover();
}

void RVDrawingModeController::btnSoftnessPressed(QWidget*)
{
    if (m_softnessRow && settings())
        m_softnessRow->openPopover();
}

void RVDrawingModeController::btnOpacityPressed(QWidget*)
{
    if (m_opacityRow && settings())
        m_opacityRow->openPopover();
}

void RVDrawingModeController::brushSettingsDidChange()
{
    updateValueButtons();
    updateBrushIcon();
}

// Both buttons are set from the one state value, so they cannot be pushed together: 0 pushes Draw,
// 1 pushes Erase, and another value would leave both up.
void RVDrawingModeController::brushSettingsStateDidChange()
{
    const RVBrushSettings* s = settings();
    if (!s || !m_drawButton || !m_eraseButton)
        return;
    m_drawButton->setPushed(s->drawState() == 0);
    m_eraseButton->setPushed(s->drawState() == 1);
}

void RVDrawingModeController::brushSettingsShowMaskDidChange()
{
    if (const RVBrushSettings* s = settings(); s && m_showMaskButton)
        m_showMaskButton->setPushed(s->showMask());
}

void RVDrawingModeController::updateValueButtons()
{
    // The log line below reads the three buttons, so the whole refresh is skipped unless all the
    // rows exist.
    if (!settings() || !m_sizeRow || !m_softnessRow || !m_opacityRow)
        return;
    for (RVSliderPopoverRow* value : {m_sizeRow.data(), m_softnessRow.data(), m_opacityRow.data()})
        value->update();
    RV_LOG_DEBUG(QStringLiteral("mask brush bar: size %1, softness %2, opacity %3")
                     .arg(btnSize()->text(), btnSoftness()->text(), btnOpacity()->text()));
}

void RVDrawingModeController::updateBrushIcon()
{
    const RVBrushSettings* s = settings();
    if (!s || !m_brushButton)
        return;
    QIcon icon;
    // One icon carries both images, Off for the normal button and On for the pushed one, so a
    // change of pushed state needs no new icon. A changed brush does, hence the call from
    // brushSettingsDidChange().
    icon.addPixmap(QPixmap::fromImage(s->brushImagePushed(false)), QIcon::Normal, QIcon::Off);
    icon.addPixmap(QPixmap::fromImage(s->brushImagePushed(true)), QIcon::Normal, QIcon::On);
    m_brushButton->setIcon(icon);
}

// A missing document, processor or edited layer clears the record instead of leaving the old one,
// so a mask from an earlier layer is not kept by mistake.
void RVDrawingModeController::saveInitialMask()
{
    const auto doc = mainModel();
    const RVImageProcessorPtr processor = doc ? doc->imageProcessor() : nullptr;
    const RVLayerPtr layer = processor ? processor->editedLayer() : nullptr;
    m_initialMask = layer ? layer->getMask() : nullptr;
}

// Does nothing without an edited layer. A null initial mask is passed on as it is, which is the
// record for a layer that had no mask when it was saved.
void RVDrawingModeController::resetToInitialMask()
{
    const auto doc = mainModel();
    const RVImageProcessorPtr processor = doc ? doc->imageProcessor() : nullptr;
    const RVLayerPtr layer = processor ? processor->editedLayer() : nullptr;
    if (!layer)
        return;
    // The history step is registered before the mask changes, so that it covers the change. The
    // "%@" is filled with the layer's name: for a layer called Sky the untranslated text becomes
    // "Sky: Brush Reset". Without a history manager the reset still happens, but no step is
    // registered.
    if (const RVHistoryManagerPtr history = doc->historyManager())
        history->registerHistoryWithActionName(
            RVSLocalization::localizedStringForKey(QStringLiteral("%@: Brush Reset")).replace(QStringLiteral("%@"), layer->name()));
    layer->applyMask(m_initialMask, [] {});
}
