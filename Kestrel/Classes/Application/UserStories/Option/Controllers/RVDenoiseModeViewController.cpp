/*
 * Drives the denoise bar: the strength preset sets the denoise effect's parameter and the slider
 * sets the denoise layer's amount, both on the working copy. Done and Cancel only tell the app
 * state; the real closing starts when the transit check notification arrives, which takes a hold
 * on the transition. Cancelling drops the mode's history and leaves at once, while applying
 * renders the working processor to a temporary TIFF and loads it as a new layer of the document's
 * processor. Both paths end in finishLeaving, which gives the hold back. The asynchronous steps of
 * applying share one flag, so that only one of them can close the mode.
 */
#include "RVDenoiseModeViewController.h"

#include "Application/Document/Model/RVDocumentProtocol.h"
#include "Common/Menus/RVMenuStyles.h"
#include "Common/Helpers/RVToolFailureAlert.h"
#include "Common/Progress/RVProgress.h"
#include "Service/Protocols/RVAppStateNotifications.h"
#include "Service/Protocols/RVTransitTag.h"
#include "Service/Protocols/RVAppStateProtocol.h"
#include "Service/Settings/RVToolSettings.h"

#include "RVCore/Protocols/RVEffectParameterProtocol.h"
#include "RVCore/Protocols/RVHistoryManagerProtocol.h"
#include "RVCore/Protocols/RVImageProcessorProtocol.h"
#include "RVCore/Protocols/RVLayerProtocol.h"
#include "RVCore/RVCoreNotifications.h"
#include "RVFoundation/RVLog.h"
#include "RVServices/RVSApplication.h"
#include "RVServices/RVSLocalization.h"
#include "RVServices/Views/RVSSliderView.h"
#include "RVServices/Views/RVSuperMenuView.h"

#include <QApplication>
#include <QDir>
#include <QFile>
#include <QTimer>
#include <QUrl>
#include <QUuid>

namespace {
QString tr_(const char* key) { return RVSLocalization::localizedStringForKey(QString::fromUtf8(key)); }

// The ISO speed and maker of the photo, as the engine read them from its EXIF data.
double isoOf(const QVariantMap& exif)
{
    // Only the text before the first space is parsed, so "400 x" gives 400. A missing, unreadable,
    // zero or negative value becomes 0, which stands for an unknown speed.
    bool ok = false;
    const double iso = exif.value(QStringLiteral("ISO")).toString().section(QLatin1Char(' '), 0, 0).toDouble(&ok);
    return ok && iso > 0 ? iso : 0;
}

bool isAppleCamera(const QVariantMap& exif)
{
    // A photo without a Make entry yields an empty string and so counts as not Apple.
    return exif.value(QStringLiteral("Make")).toString().trimmed().compare(QStringLiteral("Apple"), Qt::CaseInsensitive) == 0;
}
} // namespace

// The preset list is loaded once here; m_selected and the menu rows are indexes into it, so its
// order must not change while the mode is open.
RVDenoiseModeViewController::RVDenoiseModeViewController(QObject* parent)
    : RVViewController(parent), m_strengthPresets(RVDenoisePreset::bundlePresets())
{
}

RVDenoiseModeViewController::~RVDenoiseModeViewController()
{
    // The render and load callbacks are not cancelled; they hold a guarded pointer and, once this
    // object is gone, only delete the temporary file.
    RVScheduler::main().cancel(m_applyTimeout);
}

std::shared_ptr<RVDocumentProtocol> RVDenoiseModeViewController::document() const
{
    return RVDocumentOf(mainModel());
}

std::shared_ptr<RVAppStateProtocol> RVDenoiseModeViewController::appState() const
{
    const auto doc = document();
    return doc ? doc->appState() : nullptr;
}

QWidget* RVDenoiseModeViewController::loadView()
{
    using namespace RVOptionBarKit;
    QHBoxLayout* row = nullptr;
    QWidget* bar = makeStrip(nullptr, &row);
    bar->setObjectName(QStringLiteral("denoiseBar"));
    m_btnStrenthPresets = makeButton(QString(), QStringLiteral("btnStrenthPresets"), bar);
    m_sliderView = new RVSSliderView(bar);
    m_sliderView->setObjectName(QStringLiteral("amountSlider"));
    m_sliderView->setTitle(tr_("Amount"));
    m_sliderView->setMinValue(0);
    m_sliderView->setMaxValue(100);
    // 100 on the slider is a layer amount of 1.0. The change block is installed later, in
    // viewDidLoad, so setting the starting value here writes nothing to the layer.
    m_sliderView->setDefaultValue(100);
    m_sliderView->setValue(100);
    m_sliderView->setFixedWidth(220);
    m_btnCancel = makeButton(tr_("Cancel"), QStringLiteral("cancelButton"), bar);
    m_btnDone = makeButton(tr_("Done"), QStringLiteral("doneButton"), bar);
    row->addWidget(makeCaption(tr_("DENOISE"), bar));
    row->addWidget(makeCaption(tr_("Strength"), bar));
    row->addWidget(m_btnStrenthPresets);
    row->addSpacing(12);
    row->addWidget(m_sliderView);
    row->addStretch(1);
    row->addWidget(m_btnCancel);
    row->addWidget(m_btnDone);
    connect(m_btnStrenthPresets, &QAbstractButton::clicked, this, [this] { btnStrengthPressed(); });
    connect(m_btnDone, &QAbstractButton::clicked, this, [this] { btnDonePressed(); });
    connect(m_btnCancel, &QAbstractButton::clicked, this, [this] { cancelButtonClick(); });
    return bar;
}

void RVDenoiseModeViewController::viewDidLoad()
{
    const auto doc = document();
    if (!doc)
        return;
    // The callbacks below can fire after this controller is destroyed, so they go through a
    // guarded pointer instead of this.
    QPointer<RVDenoiseModeViewController> self(this);
    m_sliderView->setSliderDidChangeValueBlock([self](double v) { if (self) self->setAmountFromSlider(v); });
    auto& center = RVNotificationCenter::defaultCenter();
    const void* state = doc->appStateSender();
    // The hold is taken before closing because the cancel path runs to its end inside
    // closeWithApply and releases it there. m_holding keeps a repeated notification from retaining
    // twice. A notification without the apply entry reads as false and therefore cancels.
    m_observers.push_back(center.observe(kRVTransitChangeCheckNotification, state, [self](const RVNotification& n) {
        if (!self || self->m_holding)
            return;
        if (const auto s = self->appState()) {
            s->transitRetain(RV_TRANSIT_TAG);
            self->m_holding = true;
        }
        self->closeWithApply(n.userInfo.value(kRVApplyMode).toBool());
    }));
    // The first preset is chosen once the mode has been entered with its working copy.
    m_observers.push_back(center.observe(kRVTransitEndNotification, state, [self](const RVNotification&) {
        if (self)
            self->tune();
    }));
    // Steps through the mode's own history change the parameter and the amount behind the bar's
    // back, so the button and slider are read back from them.
    if (const RVHistoryManagerPtr history = doc->alternateHistoryManager())
        m_observers.push_back(center.observe(RVHistoryCurrentLevelDidChangeNotification, history.get(), [self](const RVNotification&) {
            if (self)
                self->adjustUI();
        }));
    updateBtnStrenthPresetsTitle();
    // Tried at once as well as at the end of the transition: whichever call first finds the
    // working copy ready does the work, and m_tuned turns the other into a no-op.
    tune();
    RVScheduler::main().after(1.0, [self] {
        if (self)
            self->logShownControls();
    });
}

void RVDenoiseModeViewController::logShownControls()
{
    if (!view()->isVisible())
        return;
    QStringList boxes;
    for (QWidget* w : view()->findChildren<QWidget*>())
        if (!w->objectName().isEmpty() && w->isVisible()) {
            // Positions are in global screen coordinates, and only visible widgets that have an
            // object name are listed.
            const QRect r(w->mapToGlobal(QPoint(0, 0)), w->size());
            boxes << QStringLiteral("%1 [%2,%3 %4x%5]").arg(w->objectName()).arg(r.x()).arg(r.y()).arg(r.width()).arg(r.height());
        }
    RV_LOG_DEBUG(QStringLiteral("denoise bar controls: ") + boxes.join(QStringLiteral("; ")));
}

void RVDenoiseModeViewController::tune()
{
    const auto state = appState();
    // m_tuned is set only after these checks pass, so a call that comes too early can be repeated
    // later.
    if (m_tuned || !state || !state->workingProcessor() || !state->denoiseSettings().denoiseLayer())
        return;
    m_tuned = true;
    state->setCompareEnabled(true);
    applyStrengthPreset(strengthPresetForCurrentISO());
}

int RVDenoiseModeViewController::strengthPresetForCurrentISO() const
{
    const auto doc = document();
    // The EXIF data comes from the document's processor, not the working one. With no processor
    // the map is empty, and the lookup runs with ISO 0 and a non-Apple camera.
    const RVImageProcessorPtr processor = doc ? doc->imageProcessor() : nullptr;
    const QVariantMap exif = processor ? processor->exifInfo() : QVariantMap();
    return RVDenoisePreset::indexForISO(m_strengthPresets, isoOf(exif), isAppleCamera(exif));
}

void RVDenoiseModeViewController::applyStrengthPreset(int index)
{
    // Choosing the current preset again stops here, so it adds no history step and posts no
    // notification. An index outside the list, such as -1, is ignored too.
    if (index < 0 || index >= m_strengthPresets.size() || index == m_selected)
        return;
    const RVDenoisePreset& preset = m_strengthPresets[index];
    const auto doc = document();
    if (const RVHistoryManagerPtr history = doc ? doc->alternateHistoryManager() : nullptr)
        history->registerHistoryWithActionName(QStringLiteral("%1: %2").arg(tr_("Strength"), preset.name));
    // Set after the history registration: if that triggers adjustUI, it would still read the old
    // parameter value and put the old index back.
    m_selected = index;
    updateBtnStrenthPresetsTitle();
    if (const auto state = appState())
        if (const RVEffectParameterPtr parameter = state->denoiseSettings().denoiseEffectParameter()) {
            parameter->setValue(double(preset.discreteValue));
            // A preset without effect data leaves the parameter's existing optional data
            // untouched.
            if (!preset.effectsInfo.isEmpty())
                parameter->setOptionalData(preset.effectsInfo, 3);
        }
    RV_LOG_INFO(QStringLiteral("denoise strength preset chosen: %1").arg(preset.name));
    // Posted after the parameter is written, so an observer that reads it sees the new strength.
    if (const auto state = appState())
        RVNotificationCenter::defaultCenter().post(kRVDenoisePresetChangedNotification, state.get(), {{QStringLiteral("index"), index}});
}

void RVDenoiseModeViewController::updateBtnStrenthPresetsTitle()
{
    // A negative m_selected means that no preset is chosen yet and gives an empty title.
    if (m_btnStrenthPresets)
        m_btnStrenthPresets->setText(m_selected >= 0 ? m_strengthPresets[m_selected].name : QString());
    // The title's width moves the controls after it: they are logged again where they now are.
    if (view() && view()->isVisible())
        QTimer::singleShot(300, this, [this] { logShownControls(); });
}

void RVDenoiseModeViewController::setAmountFromSlider(double value)
{
    const auto doc = document();
    const auto state = appState();
    const RVLayerPtr layer = state ? state->denoiseSettings().denoiseLayer() : nullptr;
    // Leaving before the history call means a slider move without a denoise layer records no empty
    // step.
    if (!layer)
        return;
    if (const RVHistoryManagerPtr history = doc ? doc->alternateHistoryManager() : nullptr)
        history->registerHistoryWithActionName(tr_("Amount"));
    // The slider runs from 0 to 100 and the layer from 0 to 1: 35 is stored as 0.35, and adjustUI
    // multiplies by 100 to show 35 again.
    layer->setAmount(value / 100);
}

void RVDenoiseModeViewController::adjustUI()
{
    const auto state = appState();
    if (!state)
        return;
    if (const RVEffectParameterPtr parameter = state->denoiseSettings().denoiseEffectParameter()) {
        // Exact comparison works because applyStrengthPreset writes the same integer-to-double
        // conversion. If no preset matches, the former selection stays; if two share a value, the
        // later one wins.
        for (int i = 0; i < m_strengthPresets.size(); ++i)
            if (double(m_strengthPresets[i].discreteValue) == parameter->value())
                m_selected = i;
        updateBtnStrenthPresetsTitle();
    }
    if (const RVLayerPtr layer = state->denoiseSettings().denoiseLayer())
        m_sliderView->setValue(layer->amount() * 100);
}

void RVDenoiseModeViewController::btnStrengthPressed()
{
    // The controller owns the menu, and each press replaces the previous one with a fresh list, so
    // the check mark follows m_selected.
    m_presetMenu = std::make_unique<RVASuperMenu>();
    m_presetMenu->setSettings(RVSuperMenuSettingsApplicationStyle::applicationStyle());
    QPointer<RVAbstractButton> button = m_btnStrenthPresets;
    // The button may be gone when the menu closes, hence the guarded pointer.
    m_presetMenu->setCloseCallback([button] {
        if (button)
            button->setPushed(false);
    });
    QPointer<RVDenoiseModeViewController> self(this);
    for (int i = 0; i < m_strengthPresets.size(); ++i) {
        auto* item = RVAppStyleMenuItem::itemWithTitle(RVSLocalization::localizedStringForKey(m_strengthPresets[i].name),
                                                       [self, i](RVSuperMenuItem*) {
                                                           if (self)
                                                               self->applyStrengthPreset(i);
                                                       });
        item->setState(i == m_selected);
        m_presetMenu->addItem(item);
    }
    m_btnStrenthPresets->setPushed(true);
    m_presetMenu->show(m_btnStrenthPresets);
    // Where the rows are, for the on-screen tests.
    QTimer::singleShot(300, this, [self] {
        // By the time the timer fires, the controller or its menu may no longer exist.
        if (!self || !self->m_presetMenu)
            return;
        QStringList rows;
        for (QWidget* top : QApplication::topLevelWidgets())
            for (RVSuperMenuView* view : top->findChildren<RVSuperMenuView*>())
                if (view->isVisible())
                    for (RVSuperMenuItem* item : self->m_presetMenu->itemArray()) {
                        const QRect r = view->rectForItem(item);
                        const QPoint at = view->mapToGlobal(r.topLeft());
                        rows << QStringLiteral("%1 [%2,%3 %4x%5]").arg(item->title()).arg(at.x()).arg(at.y()).arg(r.width()).arg(r.height());
                    }
        RV_LOG_DEBUG(QStringLiteral("denoise preset rows: ") + rows.join(QStringLiteral("; ")));
    });
}

void RVDenoiseModeViewController::btnDonePressed()
{
    // Disabled first so that a second click cannot ask to leave again. The rendering starts only
    // when the transit check notification comes back to this controller.
    m_btnDone->setEnabled(false);
    if (const auto state = appState())
        state->onSubbarApplyOrCancel(true);
}

void RVDenoiseModeViewController::cancelButtonClick()
{
    m_btnCancel->setEnabled(false);
    if (const auto state = appState())
        state->onSubbarApplyOrCancel(false);
}

void RVDenoiseModeViewController::closeWithApply(bool apply)
{
    // Observers go first: dropping the alternate history and ending the transition would otherwise
    // call adjustUI or tune on a mode that is already closing.
    m_observers.clear();
    if (apply)
        applyAndSetAdjustMode();
    else
        cancelAndSetAdjustMode();
}

// Runs without waiting for any callback, and also serves applyAndSetAdjustMode when there is no
// separate working copy to render.
void RVDenoiseModeViewController::cancelAndSetAdjustMode()
{
    const auto state = appState();
    const auto doc = document();
    // Inside the Photos extension the sheet would cover the host's own.
    const bool sheet = state && RVSApplication::launchMode() != RVLaunchModePhotosExtension;
    // The request id is only meaningful when the sheet was shown, so the same condition guards its
    // end below.
    const auto progress = sheet ? RVProgress::beginProgressForWindow(state->currentWindow(), tr_("Terminating Denoise process..."))
                                : RVProgressRequestID{};
    if (state) {
        state->setCompareEnabled(false);
        state->zoomWithType(3);
    }
    if (doc)
        doc->setAlternateHistoryManager(nullptr);
    // False because this path never suspended the document's history. For the same reason
    // finishLeaving leaves the working processor alone, and it is reset further down.
    finishLeaving(false);
    if (sheet)
        RVProgress::endProgress(progress);
    // The window's tools work on the document's processor again.
    if (state)
        state->setWorkingProcessor(doc ? doc->imageProcessor() : nullptr);
}

void RVDenoiseModeViewController::applyAndSetAdjustMode()
{
    const auto state = appState();
    const auto doc = document();
    const RVImageProcessorPtr working = state ? state->workingProcessor() : nullptr;
    const RVImageProcessorPtr target = doc ? doc->imageProcessor() : nullptr;
    // When both are the same processor there is no working copy, and exporting it would only lay
    // the photo over itself.
    if (!state || !doc || !working || !target || working == target) {
        // Nothing was prepared (the engine failed on entry): nothing to add.
        cancelAndSetAdjustMode();
        return;
    }
    RVProgress::beginProgressForWindow(state->currentWindow(), tr_("Denoising..."));
    state->setCompareEnabled(false);
    state->zoomWithType(3);
    doc->setAlternateHistoryManager(nullptr);
    // One step is recorded, then registration is switched off, so creating, filling, naming and
    // activating the layer all fall under "Denoise: Apply". From here on every exit has to go
    // through finishLeaving(true), which switches registration on again.
    if (const RVHistoryManagerPtr history = doc->historyManager()) {
        history->registerHistoryWithActionName(tr_("Denoise: Apply"));
        history->setDisableHistoryRegistration(true);
    }
    // True while the apply is still open. The first of timeout, failure or completion sets it to
    // false and closes the mode; those that come later find false and stand back.
    auto applying = std::make_shared<bool>(true);
    m_applying = applying;
    QPointer<RVDenoiseModeViewController> self(this);
    // For example, if the timeout fires during the export, it flips the flag and leaves; the
    // export callback then sees false, deletes its file and adds no layer.
    m_applyTimeout = RVScheduler::main().after(kApplyTimeout, [self, applying] {
        if (self && std::exchange(*applying, false)) {
            self->finishLeaving(true);
            if (const auto s = self->appState())
                RVToolFailureAlert::show(s->currentWindow(), tr_("The photo could not be denoised."),
                                         tr_("The engine did not finish the denoised layer in time; nothing was added."));
        }
    });
    // A fresh UUID keeps the names of two applies from colliding in the shared temporary folder.
    const QString file = QDir(QDir::tempPath()).filePath(QUuid::createUuid().toString(QUuid::WithoutBraces) + QStringLiteral(".tif"));
    RVScheduler::main().async([self, applying, working, target, file] {
        if (!self || !*applying)
            return;
        RVExportFileRequest request;
        request.path = file;
        request.format = QStringLiteral("tiff");
        // The file only carries pixels into the new layer and is deleted afterwards; 16 bits per
        // channel keep finer tones than 8 would, and metadata has no use there.
        request.depth = 16;
        request.keepMetadata = false;
        working->exportToFile(request, [self, applying, target, file](const RVRenderResult& result) {
            if (!self || !*applying) {
                QFile::remove(file);
                return;
            }
            // A result without an error still counts as failed when no file was written.
            if (!result.error.isEmpty() || result.cancelled() || !QFile::exists(file)) {
                *applying = false;
                QFile::remove(file);
                // Leaving comes before the alert, so the progress sheet is ended by the time the
                // message is shown.
                self->finishLeaving(true);
                if (const auto s = self->appState())
                    RVToolFailureAlert::show(s->currentWindow(), tr_("The photo could not be denoised."),
                                             result.error.isEmpty() ? tr_("The denoised picture could not be made.") : result.error);
                return;
            }
            const RVLayerList layers = target->layers();
            // The new layer goes directly after the active one: with three layers and the active
            // one at index 1 it is inserted at 2. Without an active layer, or if it is not in the
            // list, it goes to the end, at 3.
            int64_t index = layers.size();
            if (const RVLayerPtr active = target->activeLayer())
                if (const auto at = layers.indexOf(active); at >= 0)
                    index = at + 1;
            const RVLayerPtr layer = target->createImageLayerAtIndex(index);
            if (!layer) {
                *applying = false;
                QFile::remove(file);
                self->finishLeaving(true);
                if (const auto s = self->appState())
                    RVToolFailureAlert::show(s->currentWindow(), tr_("The photo could not be denoised."),
                                             tr_("No layer could be added for the denoised picture."));
                return;
            }
            // The picture may still be read after this call returns, so the file is deleted in the
            // callback and not here.
            target->setLayerImageFromURL(layer, QUrl::fromLocalFile(file), [self, applying, target, layer, file](bool ok, RVLayerImageError) {
                QFile::remove(file);
                if (!self || !std::exchange(*applying, false))
                    return;
                if (ok) {
                    layer->setName(tr_("Denoise Layer"));
                    target->setActiveLayer(layer);
                    RV_LOG_INFO(QStringLiteral("denoise layer added"));
                } else {
                    // The layer was created before its picture was known to be readable, so a
                    // failed load takes it out again. Like the naming above, this happens before
                    // finishLeaving, while history registration is still off.
                    target->removeLayer(layer);
                }
                self->finishLeaving(true);
                if (!ok)
                    if (const auto s = self->appState())
                        RVToolFailureAlert::show(s->currentWindow(), tr_("The photo could not be denoised."),
                                                 tr_("The denoised picture could not be read back; nothing was added."));
            });
        });
    });
}

// historyOpened tells whether the caller switched off the document's history registration and
// opened the window's progress; only then are they undone here.
void RVDenoiseModeViewController::finishLeaving(bool historyOpened)
{
    RVScheduler::main().cancel(m_applyTimeout);
    const auto state = appState();
    const auto doc = document();
    if (historyOpened && doc)
        if (const RVHistoryManagerPtr history = doc->historyManager())
            history->setDisableHistoryRegistration(false);
    if (state && historyOpened) {
        state->setWorkingProcessor(doc ? doc->imageProcessor() : nullptr);
        RVProgress::endProgressForWindow(state->currentWindow());
    }
    // Released last, so that after an apply the tools are back on the document's processor and the
    // progress has ended before the transition may go on. The exchange lets one retain be released
    // only once, even if this method runs again.
    if (std::exchange(m_holding, false) && state)
        state->transitRelease(RV_TRANSIT_TAG);
}
