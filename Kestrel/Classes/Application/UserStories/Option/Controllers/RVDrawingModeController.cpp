#include "RVDrawingModeController.h"

#include "RVBrushToolSelectionController.h"
#include "RVMaskFunctionsController.h"
#include "RVOptionBarKit.h"

#include "Application/Document/Actions/RVDocumentKeyCommands.h"
#include "Application/Document/Actions/Reactions/RVDocumentReactions.h"
#include "Application/Document/Model/RVDocument.h"
#include "Common/Helpers/GXCommon.h"
#include "Common/Menus/RVSingleSliderPopoverController.h"
#include "Service/Protocols/RVUIReactionProtocol.h"
#include "Service/Services/RVAppStateService.h"
#include "Service/Services/RVUIConst.h"
#include "Service/Settings/RVBrushSettings.h"

#include "RVCore/Protocols/RVHistoryManagerProtocol.h"
#include "RVCore/Protocols/RVImageProcessorProtocol.h"
#include "RVCore/Protocols/RVLayerProtocol.h"
#include "RVCore/RVCoreNotifications.h"
#include "RVFoundation/RVLog.h"
#include "RVServices/RVSLocalization.h"

#include <QPixmap>
#include <QVBoxLayout>

#include <cmath>

namespace {
constexpr std::int64_t kBrushApplyMark = 179;   // "RVUIIdBrushApply"

QString percent(double value) { return QStringLiteral("%1%").arg(std::lround(value)); }
} // namespace

std::shared_ptr<RVDocument> RVDrawingModeController::document() const
{
    return std::dynamic_pointer_cast<RVDocument>(mainModel());
}

RVBrushSettings* RVDrawingModeController::settings() const
{
    const auto doc = document();
    const auto state = doc ? doc->appState() : nullptr;
    return state ? &state->brushSettings() : nullptr;
}

void RVDrawingModeController::setMainModel(const std::shared_ptr<RVMainModelProtocol>& model)
{
    RVViewController::setMainModel(model);
    if (m_maskFunctions)
        m_maskFunctions->setMainModel(model);
    if (isViewLoaded()) {
        saveInitialMask();
        brushSettingsDidChange();
        brushSettingsStateDidChange();
        brushSettingsShowMaskDidChange();
    }
}

RVNotificationObserverList RVDrawingModeController::notificationObserversForMainModel()
{
    const auto doc = document();
    if (!doc)
        return {};
    const void* brush = doc->brushSettingsSender();
    auto on = [this](const QString& name, const void* sender, std::function<void()> handler) {
        return RVNotificationObserver::instanceWithTarget(this, [handler](const RVNotification&) { handler(); }, name, sender);
    };
    return {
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
    makePushToggle(m_drawButton);
    m_brushButton = makeButton(QString(), QStringLiteral("brushButton"), bar);
    m_brushButton->setIconSize(QSize(11, 11));
    m_brushButton->setMinimumWidth(26);
    m_sizeLabel = new RVFineTuneTextField(RVSLocalization::localizedStringForKey(QStringLiteral("Size")), bar);
    m_btnSize = makeButton(QStringLiteral("100"), QStringLiteral("btnSize"), bar);
    m_softnessLabel = new RVFineTuneTextField(RVSLocalization::localizedStringForKey(QStringLiteral("Softness")), bar);
    m_btnSoftness = makeButton(QStringLiteral("100%"), QStringLiteral("btnSoftness"), bar);
    m_opacityLabel = new RVFineTuneTextField(RVSLocalization::localizedStringForKey(QStringLiteral("Opacity")), bar);
    m_btnOpacity = makeButton(QStringLiteral("100%"), QStringLiteral("btnOpacity"), bar);
    for (RVAbstractButton* value : {m_btnSize.data(), m_btnSoftness.data(), m_btnOpacity.data()})
        value->setMinimumWidth(48);
    m_showMaskButton = makeButton(QStringLiteral("Show Mask"), QStringLiteral("showMaskButton"), bar);
    m_maskFunctions = new RVMaskFunctionsController(this);
    m_maskFunctions->setMainModel(mainModel());
    RVAbstractButton* reset = makeButton(QStringLiteral("Reset"), QStringLiteral("resetButton"), bar);
    RVAbstractButton* done = makeButton(QStringLiteral("Done"), QStringLiteral("doneButton"), bar);

    row->addWidget(m_toolButton);
    row->addSpacing(8);
    row->addWidget(m_drawButton);
    row->addWidget(m_eraseButton);
    row->addSpacing(8);
    row->addWidget(m_brushButton);
    row->addWidget(m_sizeLabel);
    row->addWidget(m_btnSize);
    row->addWidget(m_softnessLabel);
    row->addWidget(m_btnSoftness);
    row->addWidget(m_opacityLabel);
    row->addWidget(m_btnOpacity);
    row->addSpacing(8);
    row->addWidget(m_showMaskButton);
    row->addSpacing(8);
    row->addWidget(new RVAutohideView(m_maskFunctions->contentView(), bar), 1);
    row->addWidget(reset);
    row->addWidget(done);

    connect(m_toolButton, &QAbstractButton::clicked, this, [this] { selectBrushToolButtonClicked(m_toolButton); });
    connect(m_drawButton, &QAbstractButton::clicked, this, [this] { buttonDrawClick(m_drawButton); });
    connect(m_eraseButton, &QAbstractButton::clicked, this, [this] { buttonEraseClick(); });
    connect(m_showMaskButton, &QAbstractButton::clicked, this, [this] { showMaskClick(); });
    connect(m_brushButton, &QAbstractButton::clicked, this, [this] { brushButtonClicked(); });
    connect(m_btnSize, &QAbstractButton::clicked, this, [this] { btnSizePressed(m_btnSize); });
    connect(m_btnSoftness, &QAbstractButton::clicked, this, [this] { btnSoftnessPressed(m_btnSoftness); });
    connect(m_btnOpacity, &QAbstractButton::clicked, this, [this] { btnOpacityPressed(m_btnOpacity); });
    connect(reset, &QAbstractButton::clicked, this, [this] { onReset(); });
    connect(done, &QAbstractButton::clicked, this, [this] { doneButtonClick(); });
    return bar;
}

void RVDrawingModeController::viewDidLoad()
{
    configureFineTuneLabels();
    saveInitialMask();
    brushSettingsDidChange();
    brushSettingsStateDidChange();
    brushSettingsShowMaskDidChange();
}

void RVDrawingModeController::configureFineTuneLabels()
{
    QPointer<RVDrawingModeController> self(this);
    auto attach = [self](RVFineTuneTextField* label, std::function<void(RVBrushSettings&, double)> change) {
        QPointer<RVFineTuneTextField> weakLabel(label);
        label->setValueDidChangeHandler([self, weakLabel, change](double delta) {
            RVBrushSettings* s = self ? self->settings() : nullptr;
            if (!s)
                return;
            change(*s, delta);
            if (weakLabel)
                weakLabel->setCustomCursor(s->currentBrushCursorInAdjustMode(true));
        });
    };
    // The size label moves the radius, not the diameter.
    attach(m_sizeLabel, [](RVBrushSettings& s, double d) { s.setBrushRadius(s.brushRadius() + d); });
    attach(m_softnessLabel, [](RVBrushSettings& s, double d) { s.setSoftness(s.softness() + d); });
    attach(m_opacityLabel, [](RVBrushSettings& s, double d) { s.setOpacity(s.opacity() + d); });
}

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
    if (const auto doc = document())
        if (const auto reaction = doc->reaction())
            reaction->reactionMark(kBrushApplyMark);
}

void RVDrawingModeController::showMaskClick()
{
    if (const auto doc = document())
        RVDocumentReactions::perform(*doc, RVDocumentReactions::kMaskShow);
    brushSettingsShowMaskDidChange();
}

void RVDrawingModeController::brushButtonClicked()
{
    if (!m_brushPopup) {
        m_brushControl = new RVBrushControlController(this);
        m_brushControl->setMainModel(mainModel());
        m_brushPopup = new QWidget(view(), Qt::Popup);
        m_brushPopup->setObjectName(QStringLiteral("brushControlPopup"));
        m_brushPopup->setStyleSheet(QStringLiteral("#brushControlPopup { background: #2a2a2a; }"));
        auto* layout = new QVBoxLayout(m_brushPopup);
        layout->setContentsMargins(0, 0, 0, 0);
        layout->addWidget(m_brushControl->contentView());
    }
    if (m_brushButton)
        m_brushPopup->move(m_brushButton->mapToGlobal(QPoint(0, m_brushButton->height())));
    m_brushPopup->show();
}

void RVDrawingModeController::selectBrushToolButtonClicked(QWidget* sender)
{
    if (!m_brushToolSelectionController)
        m_brushToolSelectionController = RVBrushToolSelectionController::selectionControllerWithMainModel(document(), this);
    m_brushToolSelectionController->show(sender);
    if (m_toolButton)
        m_toolButton->setPushed(false);
}

void RVDrawingModeController::popoverOpened(bool open)
{
    // While a popover is open the labels keep the plain cursor.
    for (RVFineTuneTextField* label : {m_sizeLabel.data(), m_softnessLabel.data(), m_opacityLabel.data()})
        if (label)
            label->setCustomCursorEnabled(!open);
}

void RVDrawingModeController::btnSizePressed(QWidget* sender)
{
    RVBrushSettings* s = settings();
    if (!s)
        return;
    const RVSettingRange r = s->sizeValues();
    QPointer<RVDrawingModeController> self(this);
    // The popover works in diameters, the settings in radii.
    m_sizePopover = GXCommon::createAndPresentSingleSliderPopover(
        sender, {2 * r.min, 2 * r.max, 2 * r.def}, 2 * s->brushRadius(), -10,
        [self](double value) {
            if (RVBrushSettings* settings = self ? self->settings() : nullptr)
                settings->setBrushRadius(std::round(value * 0.5));
        },
        {},
        [self] {
            if (self) {
                self->m_sizePopover = nullptr;
                self->popoverOpened(false);
            }
        });
    popoverOpened(m_sizePopover != nullptr);
    if (m_sizePopover)
        m_sizePopover->setCursorUpdateBlock([self] { return self && self->settings() ? self->settings()->currentBrushCursorInAdjustMode(true) : QCursor(); });
}

void RVDrawingModeController::btnSoftnessPressed(QWidget* sender)
{
    RVBrushSettings* s = settings();
    if (!s)
        return;
    const RVSettingRange r = s->softnessValues();
    QPointer<RVDrawingModeController> self(this);
    m_softnessPopover = GXCommon::createAndPresentSingleSliderPopover(
        sender, {r.min, r.max, r.def}, s->softness(), -10,
        [self](double value) {
            if (RVBrushSettings* settings = self ? self->settings() : nullptr)
                settings->setSoftness(value);
        },
        {},
        [self] {
            if (self) {
                self->m_softnessPopover = nullptr;
                self->popoverOpened(false);
            }
        });
    popoverOpened(m_softnessPopover != nullptr);
    if (m_softnessPopover)
        m_softnessPopover->setCursorUpdateBlock([self] { return self && self->settings() ? self->settings()->currentBrushCursorInAdjustMode(true) : QCursor(); });
}

void RVDrawingModeController::btnOpacityPressed(QWidget* sender)
{
    RVBrushSettings* s = settings();
    if (!s)
        return;
    const RVSettingRange r = s->opacityValues();
    QPointer<RVDrawingModeController> self(this);
    m_opacityPopover = GXCommon::createAndPresentSingleSliderPopover(
        sender, {r.min, r.max, r.def}, s->opacity(), -10,
        [self](double value) {
            if (RVBrushSettings* settings = self ? self->settings() : nullptr)
                settings->setOpacity(value);
        },
        {},
        [self] {
            if (self) {
                self->m_opacityPopover = nullptr;
                self->popoverOpened(false);
            }
        });
    popoverOpened(m_opacityPopover != nullptr);
    if (m_opacityPopover)
        m_opacityPopover->setCursorUpdateBlock([self] { return self && self->settings() ? self->settings()->currentBrushCursorInAdjustMode(true) : QCursor(); });
}

void RVDrawingModeController::brushSettingsDidChange()
{
    updateValueButtons();
    updateBrushIcon();
}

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
    const RVBrushSettings* s = settings();
    if (!s || !m_btnSize)
        return;
    const double diameter = double(std::lround(2 * s->brushRadius()));
    const double softness = double(std::lround(s->softness()));
    const double opacity = double(std::lround(s->opacity()));
    m_btnSize->setText(QString::number(qint64(diameter)));
    m_btnSoftness->setText(percent(softness));
    m_btnOpacity->setText(percent(opacity));
    RV_LOG_DEBUG(QStringLiteral("mask brush bar: size %1, softness %2, opacity %3")
                     .arg(m_btnSize->text(), m_btnSoftness->text(), m_btnOpacity->text()));
    if (m_sizePopover)
        m_sizePopover->updateSliderValue(diameter);
    if (m_softnessPopover)
        m_softnessPopover->updateSliderValue(softness);
    if (m_opacityPopover)
        m_opacityPopover->updateSliderValue(opacity);
}

void RVDrawingModeController::updateBrushIcon()
{
    const RVBrushSettings* s = settings();
    if (!s || !m_brushButton)
        return;
    QIcon icon;
    icon.addPixmap(QPixmap::fromImage(s->brushImagePushed(false)), QIcon::Normal, QIcon::Off);
    icon.addPixmap(QPixmap::fromImage(s->brushImagePushed(true)), QIcon::Normal, QIcon::On);
    m_brushButton->setIcon(icon);
}

void RVDrawingModeController::saveInitialMask()
{
    const auto doc = document();
    const RVImageProcessorPtr processor = doc ? doc->imageProcessor() : nullptr;
    const RVLayerPtr layer = processor ? processor->editedLayer() : nullptr;
    m_initialMask = layer ? layer->getMask() : nullptr;
}

void RVDrawingModeController::resetToInitialMask()
{
    const auto doc = document();
    const RVImageProcessorPtr processor = doc ? doc->imageProcessor() : nullptr;
    const RVLayerPtr layer = processor ? processor->editedLayer() : nullptr;
    if (!layer)
        return;
    if (const RVHistoryManagerPtr history = doc->historyManager())
        history->registerHistoryWithActionName(
            RVSLocalization::localizedStringForKey(QStringLiteral("%@: Brush Reset")).replace(QStringLiteral("%@"), layer->name()));
    layer->applyMask(m_initialMask, [] {});
}
