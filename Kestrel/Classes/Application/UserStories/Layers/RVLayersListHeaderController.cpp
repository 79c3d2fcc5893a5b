/*
 * Builds the strip's buttons and keeps their titles and enabled states in step with the
 * processor's active layer. Nothing about that layer is stored: the validate methods read it
 * afresh through document and processor when a model, processor, layer list or active layer
 * changes. Clicks go three ways: menus come from the shared menu controller and are shown by
 * showMenu, opacity goes through a slider popover to setOpacity, and deletion is left to the list
 * set as delegate. The buttons exist only once the view is loaded, so the validate methods return
 * early before that.
 */
#include "RVLayersListHeaderController.h"

#include "RVLayerListViewController.h"

#include "Application/Protocols/RVDocumentNotification.h"
#include "Common/Classes/RVAnalyticsEvents/RVTrackUserAction.h"
#include "Common/Helpers/GXCommon.h"

#include "RVCore/Protocols/RVImageProcessorProtocol.h"
#include "RVCore/Protocols/RVLayerProtocol.h"
#include "RVCore/RVCoreNotifications.h"
#include "RVFoundation/RVLog.h"
#include "RVFoundation/RVScheduler.h"

#include <QApplication>
#include <QHBoxLayout>
#include <QLocale>
#include <QMenu>

namespace {
// Clicking a checkable button flips it before clicked is emitted. A handler that ends up opening
// nothing therefore has to uncheck the button itself, or it would stay lit.
QToolButton* headerButton(QWidget* parent, const QString& name, const QString& text, const QString& tip)
{
    auto* button = new QToolButton(parent);
    button->setObjectName(name);
    button->setText(text);
    button->setToolTip(tip);
    button->setAutoRaise(true);
    button->setStyleSheet(QStringLiteral("QToolButton { color: #c8c9cb; border: none; padding: 2px 4px; }"
                                         "QToolButton:disabled { color: #55595f; }"
                                         "QToolButton:checked { background: #3a414b; }"));
    button->setCheckable(true);   // held while its menu or popover is open
    return button;
}
} // namespace

RVLayersListHeaderController::RVLayersListHeaderController(QObject* parent) : RVViewController(parent) {}

RVImageProcessorPtr RVLayersListHeaderController::processor() const
{
    const auto doc = mainModel();
    return doc ? doc->imageProcessor() : nullptr;
}

// Looks the controller up on each call and hands it the current list again, so its menus work with
// this header's list. The result can be null, and callers check for that.
std::shared_ptr<RVLayerMenuController> RVLayersListHeaderController::menuController()
{
    auto controller = RVLayerMenuController::forMainModel(mainModel());
    if (controller && m_delegate)
        controller->setLayerListInstance(m_delegate);
    return controller;
}

// Rounds to the nearest whole percent: 0.126 gives 12.6 and reads "13%", while 0.004 reads "0%"
// although the layer is not fully transparent. The number follows the user's locale; the percent
// sign is always appended after it.
QString RVLayersListHeaderController::opacityTitle(double amount)
{
    return QLocale().toString(std::lround(amount * 100)) + QStringLiteral("%");
}

QWidget* RVLayersListHeaderController::loadView()
{
    auto* view = new QWidget;
    view->setObjectName(QStringLiteral("RVLayersListHeader"));
    view->setAttribute(Qt::WA_StyledBackground);
    // The dark fallback colour is used when no colour is found for the key.
    const QColor background = GXCommon::uiPropertiesColorForKey(QStringLiteral("RVLayerListViewControllerBackgroundColorKey"))
                                  .value_or(QColor(0x1b, 0x1f, 0x25));
    // The selector matches the object name set above, which keeps this background off the child
    // buttons. Renaming the view means changing both.
    view->setStyleSheet(QStringLiteral("#RVLayersListHeader { background: %1; }").arg(background.name()));
    view->setFixedHeight(30);
    auto* row = new QHBoxLayout(view);
    row->setContentsMargins(6, 2, 6, 2);
    row->setSpacing(4);
    m_addButton = headerButton(view, QStringLiteral("addLayerButton"), QStringLiteral("+"), tr("Add Layer"));
    m_deleteButton = headerButton(view, QStringLiteral("deleteLayerButton"), QStringLiteral("\u2212"), tr("Delete Layer"));
    // Deleting opens no menu or popover, so nothing would release this button again if it were
    // checkable.
    m_deleteButton->setCheckable(false);
    m_opacityLabel = new QLabel(tr("Opacity"), view);
    m_opacityLabel->setObjectName(QStringLiteral("opacityLabel"));
    m_opacityButton = headerButton(view, QStringLiteral("opacityButton"), QStringLiteral("0%"), tr("Opacity"));
    m_blendButton = headerButton(view, QStringLiteral("blendModeButton"), QString(), tr("Blend Mode"));
    m_listButton = headerButton(view, QStringLiteral("listButton"), QStringLiteral("\u2630"), tr("Layer Menu"));
    m_mergeButton = headerButton(view, QStringLiteral("layerButton"), QStringLiteral("\u29C9"), tr("Merge"));
    row->addWidget(m_addButton);
    row->addWidget(m_deleteButton);
    row->addStretch(1);
    row->addWidget(m_opacityLabel);
    row->addWidget(m_opacityButton);
    row->addWidget(m_blendButton);
    row->addWidget(m_listButton);
    row->addWidget(m_mergeButton);

    // Alt is read when the click arrives and passed on as a flag, so onAddLayer itself does not
    // depend on the keyboard.
    connect(m_addButton, &QToolButton::clicked, this, [this] {
        onAddLayer(QApplication::keyboardModifiers() & Qt::AltModifier);
    });
    connect(m_deleteButton, &QToolButton::clicked, this, [this] { onDeleteLayer(); });
    connect(m_opacityButton, &QToolButton::clicked, this, [this] { opacityButtonPressed(); });
    connect(m_blendButton, &QToolButton::clicked, this, [this] { showMenu(blendModeMenu(), m_blendButton); });
    // The menu is built for the active layer alone, even if more rows are selected. Without a
    // controller or an active layer the button is released at once.
    connect(m_listButton, &QToolButton::clicked, this, [this] {
        const auto controller = menuController();
        const auto p = processor();
        if (controller && p && p->activeLayer())
            showMenu(controller->contextMenuForLayers({p->activeLayer()}, m_listButton), m_listButton);
        else
            m_listButton->setChecked(false);
    });
    // Unlike the list button, this one needs no active layer, only a menu controller.
    connect(m_mergeButton, &QToolButton::clicked, this, [this] {
        const auto controller = menuController();
        if (controller)
            showMenu(controller->layersMenu(m_mergeButton), m_mergeButton);
        else
            m_mergeButton->setChecked(false);
    });
    return view;
}

// Gives the buttons their first state. Without a document, add, delete, opacity, blend, list and
// merge are all disabled and the opacity reads "0%".
void RVLayersListHeaderController::viewDidLoad()
{
    RVViewController::viewDidLoad();
    validateAddDeleteButtons();
    validateActiveLayer();
}

// The base class takes the model first because processor() reads it back through mainModel().
// view() then makes sure the buttons exist, since both refreshes would otherwise return without
// doing anything.
void RVLayersListHeaderController::setMainModel(const std::shared_ptr<RVMainModelProtocol>& model)
{
    RVViewController::setMainModel(model);
    view();
    validateAddDeleteButtons();
    validateActiveLayer();
}

void RVLayersListHeaderController::imageProcessorDidChange()
{
    validateAddDeleteButtons();
    validateActiveLayer();
}

// Builds the records of what to follow for the current document. The load notice is listed even
// while there is no processor; the processor's own notices need its sender pointer, which serves
// to match the poster.
RVNotificationObserverList RVLayersListHeaderController::notificationObserversForMainModel()
{
    RVNotificationObserverList records;
    const auto doc = mainModel();
    if (!doc)
        return records;
    records << RVNotificationObserver::instanceWithTarget(
        this,
        [this](const RVNotification&) {
            validateAddDeleteButtons();
            validateActiveLayer();
        },
        kRVDocumentDidLoad, doc->notificationSender());
    const void* p = doc->imageProcessorSender();
    if (!p)
        return records;   // nothing more to follow until a processor exists
    records << RVNotificationObserver::instanceWithTarget(
        this, [this](const RVNotification&) { validateAddDeleteButtons(); }, kRVImageProcessorLayersListDidChange, p);
    // A new active layer changes the titles and also whether delete is allowed, so both refreshes
    // run. A changed layer list, above, refreshes only add and delete.
    records << RVNotificationObserver::instanceWithTarget(
        this,
        [this](const RVNotification&) {
            validateActiveLayer();
            validateAddDeleteButtons();
        },
        kRVImageProcessorActiveLayerDidChange, p);
    records << RVViewController::notificationObserversForMainModel();
    return records;
}

// validateAddDeleteButtons ends here too, so a value set from outside lasts until the next
// refresh.
void RVLayersListHeaderController::setAddNewLayerButtonEnabled(bool enabled)
{
    m_addEnabled = enabled;
    if (m_addButton)
        m_addButton->setEnabled(enabled);
}

// All buttons are made together in loadView, so testing one is enough to know that the others
// exist.
void RVLayersListHeaderController::validateAddDeleteButtons()
{
    if (!m_addButton)
        return;
    const auto p = processor();
    const RVLayerPtr active = p ? p->activeLayer() : nullptr;
    // The first layer in the list cannot be deleted: with layers A and B, delete is enabled while
    // B is active and disabled while A is. The empty check has to precede first(), which needs a
    // non-empty list.
    m_deleteButton->setEnabled(p && active && !p->layers().isEmpty() && p->layers().first() != active);
    setAddNewLayerButtonEnabled(p && p->canAddNewLayers());
}

// Moves the amount and blend observations to the layer that is active now, then redraws the title
// and enabled state of each control that depends on it.
void RVLayersListHeaderController::validateActiveLayer()
{
    if (!m_opacityButton)
        return;
    const auto p = processor();
    const RVLayerPtr active = p ? p->activeLayer() : nullptr;
    // Both observations are dropped before the test for an active layer, so a layer that was
    // active earlier can no longer change the titles, even when no layer follows it.
    m_amountObservation = {};
    m_blendObservation = {};
    if (active) {
        auto& center = RVNotificationCenter::defaultCenter();
        // The handler asks for the active layer again instead of capturing it, so the observation
        // does not keep the layer alive. It updates the title only, as the enabled state depends
        // on which layer is active and not on its amount.
        m_amountObservation = center.observe(kRVImageLayerAmountDidChange, active.get(), [this](const RVNotification&) {
            const auto p = processor();
            if (p && p->activeLayer())
                m_opacityButton->setText(opacityTitle(p->activeLayer()->amount()));
            logTitles();
        });
        m_blendObservation = center.observe(kRVImageLayerBlendModeDidChange, active.get(), [this](const RVNotification&) {
            const auto p = processor();
            if (p && p->activeLayer())
                m_blendButton->setText(RVBlendMode::nameForBlendMode(p->activeLayer()->blendMode()));
            logTitles();
        });
    }
    // No active layer is treated like the initial layer: opacity is disabled and its label dimmed.
    const bool initial = !active || (p && p->initialLayer() == active);
    m_opacityButton->setEnabled(!initial);
    m_opacityButton->setText(opacityTitle(active ? active->amount() : 0));
    m_opacityLabel->setStyleSheet(QStringLiteral("color: %1;").arg(initial ? QStringLiteral("#606060") : QStringLiteral("#9E9FA0")));
    m_blendButton->setText(active ? RVBlendMode::nameForBlendMode(active->blendMode()) : QString());
    // Blend mode is tied to the position in the list, opacity to initialLayer(). These are
    // separate tests, so a change to one does not carry over to the other.
    m_blendButton->setEnabled(active && p && p->layers().first() != active);
    m_listButton->setEnabled(active != nullptr);
    m_mergeButton->setEnabled(p != nullptr);
    logTitles();
}

void RVLayersListHeaderController::logTitles() const
{
    // What the header shows, for reading a session's log.
    if (m_opacityButton && m_blendButton)
        RV_LOG_DEBUG(QStringLiteral("layers header shows: opacity %1, blend %2").arg(m_opacityButton->text(), m_blendButton->text()));
}

// The click has already checked the button, so each path must release it: directly when no menu
// opens, or through showMenu when the menu hides.
void RVLayersListHeaderController::onAddLayer(bool optionHeld)
{
    const auto controller = menuController();
    if (!controller) {
        m_addButton->setChecked(false);
        return;
    }
    if (optionHeld) {
        controller->addAdjustmentLayer(false);
        m_addButton->setChecked(false);
        return;
    }
    showMenu(controller->addLayerContextMenu(m_addButton), m_addButton);
}

// The list knows which rows are selected, so the header only passes the request on; without a
// delegate nothing happens.
void RVLayersListHeaderController::onDeleteLayer()
{
    if (m_delegate)
        m_delegate->removeSelectedLayers();
}

void RVLayersListHeaderController::setOpacity(double amount)
{
    const auto p = processor();
    const RVLayerPtr active = p ? p->activeLayer() : nullptr;
    // The null test comes first: a non-null active layer implies that p is valid for the call to
    // initialLayer(). The initial layer keeps its opacity.
    if (!active || active == p->initialLayer())
        return;
    // Values outside the range are pulled to its ends: 1.2 is stored as 1.0 and -0.1 as 0.0.
    active->setAmount(std::clamp(amount, 0.0, 1.0));
    // The title is read back from the layer, so it shows the amount the layer holds and not the
    // one asked for.
    m_opacityButton->setText(opacityTitle(active->amount()));
}

// The slider works in percent and the layer in fractions. A layer at 0.4 opens the slider at 40,
// and moving it to 55 calls setOpacity(0.55).
void RVLayersListHeaderController::opacityButtonPressed()
{
    const auto p = processor();
    const RVLayerPtr active = p ? p->activeLayer() : nullptr;
    if (!active) {
        m_opacityButton->setChecked(false);
        return;
    }
    // The slider runs over the layer's own 0…1 range; its default is full opacity.
    QPointer<RVLayersListHeaderController> self(this);
    // The callbacks may run after the header or its button has been destroyed, so both are held
    // through QPointer and tested before use.
    QPointer<QToolButton> button(m_opacityButton);
    m_opacityPopover = GXCommon::createAndPresentSingleSliderPopover(
        m_opacityButton, GXSliderValues{0, 100, 100}, active->amount() * 100, 0,
        [self](double value) {
            if (self)
                self->setOpacity(value / 100.0);
        },
        {},
        [button] {
            if (button)
                button->setChecked(false);
        });
    QPointer<RVSingleSliderPopoverController> popover = m_opacityPopover;
    // Serves the log only. The popover may have been closed during the 0.3 seconds, so it, its
    // slider and the slider's visibility are checked before the track's screen position is
    // written.
    RVScheduler::main().after(0.3, [popover] {
        if (!popover || !popover->sliderView() || !popover->sliderView()->isVisible())
            return;
        RVCorvaneSliderView* slider = popover->sliderView();
        const QRectF track = slider->trackRect();
        const QPoint left = slider->mapToGlobal(track.topLeft().toPoint());
        RV_LOG_DEBUG(QStringLiteral("opacity slider track [%1,%2 %3x%4]").arg(left.x()).arg(left.y()).arg(int(track.width())).arg(int(track.height())));
    });
}

// Builds the menu for the layer active at this moment; its callbacks stay with that layer even if
// another becomes active. Returns null without a document or an active layer, which showMenu
// accepts.
QMenu* RVLayersListHeaderController::blendModeMenu()
{
    const auto doc = mainModel();
    const auto p = processor();
    const RVLayerPtr active = p ? p->activeLayer() : nullptr;
    if (!doc || !active)
        return nullptr;
    // A weak reference, so an open menu does not keep a removed layer alive; the callbacks then do
    // nothing.
    std::weak_ptr<RVLayerProtocol> weak = active;
    QPointer<QToolButton> button(m_blendButton);
    // The first callback applies a mode to the layer and shows its name on the button. The second
    // changes nothing: it reports the selection for analytics, taking the name from the mode the
    // layer holds by then.
    auto* menu = RVLayerMenuController::blendModeMenuForLayer(
        active, doc->historyManager(), m_blendButton,
        [weak, button](RVBlendModeType mode) {
            if (auto l = weak.lock()) {
                if (button)
                    button->setText(RVBlendMode::nameForBlendMode(mode));
                l->setBlendMode(mode);
            }
        },
        [weak](RVBlendModeType) {
            if (auto l = weak.lock())
                RVEditImageScreenAction::layerBlendSelection(RVBlendMode::nameForBlendMode(l->blendMode())).fire();
        });
    return menu;
}

// Shows a menu below a button and keeps the button checked until the menu hides. A null menu is
// allowed and just releases the button, so callers can pass a builder's result straight in.
void RVLayersListHeaderController::showMenu(QMenu* menu, QToolButton* from)
{
    if (!menu) {
        from->setChecked(false);
        return;
    }
    from->setChecked(true);
    // The menu deletes itself once closed, so each showing needs a newly built one and callers
    // must not keep the pointer.
    menu->setAttribute(Qt::WA_DeleteOnClose);
    QPointer<QToolButton> button(from);
    connect(menu, &QMenu::aboutToHide, from, [button] {
        // The blend preview's own roll-back runs first; the button is released after it.
        QMetaObject::invokeMethod(button, [button] { if (button) button->setChecked(false); }, Qt::QueuedConnection);
    });
    // popup() returns at once instead of waiting for a choice, which is why the button is released
    // from aboutToHide and not after this line. The menu's corner is placed at the button's lower
    // left.
    menu->popup(from->mapToGlobal(QPoint(0, from->height())));
}
