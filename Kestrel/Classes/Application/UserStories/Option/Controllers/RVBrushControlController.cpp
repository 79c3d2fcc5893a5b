/*
 * Drives the size, softness and opacity of either the brush or the clone stamp from one panel of
 * presets and sliders. The mode is read when the view loads, and from then on currentSettings
 * picks the settings that everything else reads and writes. Slider moves and presets write to
 * those settings; their change notifications come back through validateSlidersValues, which sets
 * the sliders again. Pen pressure goes through document reactions instead, and a popup hosts the
 * panel below its anchor.
 */
#include "RVBrushControlController.h"

#include "RVOptionBarKit.h"

#include "Application/DocumentActions/Reactions/RVDocumentReactions.h"
#include "Service/Protocols/RVAppStateNotifications.h"
#include "Service/Protocols/RVModes.h"
#include "Service/Protocols/RVAppStateProtocol.h"
#include "Service/Settings/RVBrushSettings.h"
#include "Service/Settings/RVToolSettings.h"

#include "RVServices/RVSImageAdditions.h"
#include "RVServices/RVSLocalization.h"

#include <QEvent>
#include <QGridLayout>
#include <QPixmap>
#include <QVBoxLayout>

#include <cmath>

// Looks the settings up on each call, so no pointer to them is kept beyond the app state's life.
// Null means there is no model or state, and callers must check for it.
RVBaseSettings* RVBrushControlController::currentSettings() const
{
    const auto doc = mainModel();
    const auto state = doc ? doc->appState() : nullptr;
    if (!state)
        return nullptr;
    if (m_cloneAndStampMode)
        return &state->cloneAndStampSettings();
    return &state->brushSettings();
}

// Observes both kinds of settings whatever the mode, since validateSlidersValues reads only the
// current ones. The brush has one notification for all its values, the clone stamp one for each,
// so the list has four entries.
RVNotificationObserverList RVBrushControlController::notificationObserversForMainModel()
{
    const auto doc = mainModel();
    const auto state = doc ? doc->appState() : nullptr;
    if (!state)
        return {};
    // The sliders follow whichever settings the panel drives: the brush's or the clone's.
    auto follow = [this](const QString& name, const void* sender) {
        return RVNotificationObserver::instanceWithTarget(this, [this](const RVNotification&) { validateSlidersValues(); }, name,
                                                          sender);
    };
    const void* clone = &state->cloneAndStampSettings();
    return {follow(kRVBrushSettingsDidChangeNotification, doc->brushSettingsSender()),
            follow(RVCloneAndStampSettings::kBrushRadiusDidChange, clone),
            follow(RVCloneAndStampSettings::kSoftnessDidChange, clone),
            follow(RVCloneAndStampSettings::kOpacityDidChange, clone)};
}

QWidget* RVBrushControlController::loadView()
{
    auto* view = new QWidget;
    view->setObjectName(QStringLiteral("brushControl"));
    auto* column = new QVBoxLayout(view);
    column->setContentsMargins(10, 10, 10, 10);
    auto* grid = new QGridLayout;
    grid->setSpacing(0);
    // Row 0 is the bottom row: pictograms 13 to 18 there, 1 to 6 at the top.
    for (int i = 0; i < 3; ++i)
        for (int j = 0; j < 6; ++j) {
            // i = 0 gives 13 to 18, i = 1 gives 7 to 12 and i = 2 gives 1 to 6. The grid row 2 - i
            // then puts 13 to 18 at the bottom.
            const int number = 13 - 6 * i + j;
            auto* button = new RVAbstractButton(view);
            button->setObjectName(QStringLiteral("br_%1").arg(number));
            const QImage picture = properImageNamed(QStringLiteral("br_%1").arg(number));
            if (!picture.isNull()) {
                button->setIcon(QPixmap::fromImage(picture));
                button->setIconSize(picture.size());
            } else {
                // Without a picture the button shows its row's size as text, using the same
                // mirrored row that buttonPushed uses for the radius.
                const int row = 2 - i;
                button->setText(QStringLiteral("%1").arg(kRowSize[row]));
            }
            button->setFixedSize(44, 30);
            button->setBackgroundColor(QColor(255, 255, 255, 10));
            // Taken before the button is appended, so it is the button's own position in
            // m_buttons. buttonPushed gets row and column back from it, which ties it to the order
            // of these loops.
            const int index = int(m_buttons.size());
            connect(button, &QAbstractButton::clicked, this, [this, index] { buttonPushed(index); });
            grid->addWidget(button, 2 - i, j);
            m_buttons << button;
        }
    column->addLayout(grid);
    auto slider = [view, column](const char* title, const char* name, double max) {
        auto* s = new RVCorvaneSliderView(view);
        s->setObjectName(QString::fromLatin1(name));
        s->setTitle(RVSLocalization::localizedStringForKey(QString::fromLatin1(title)));
        s->setMaxValue(max);
        column->addWidget(s);
        return s;
    };
    // This maximum serves only until viewDidLoad sets the range from the settings, if there are
    // any.
    m_brushRadiusSlider = slider("Size", "brushRadiusSlider", 400);
    m_softnessSlider = slider("Softness", "softnessSlider", 100);
    m_opacitySlider = slider("Opacity", "opacitySlider", 100);
    auto* pens = new QHBoxLayout;
    pens->addWidget(RVOptionBarKit::makeCaption(QStringLiteral("Pen Pressure"), view));
    m_penAdjustRadiusButton = RVOptionBarKit::makeButton(QStringLiteral("Size"), QStringLiteral("penAdjustRadiusButton"), view);
    m_penAdjustOpacityButton = RVOptionBarKit::makeButton(QStringLiteral("Opacity"), QStringLiteral("penAdjustOpacityButton"), view);
    RVOptionBarKit::makePushToggle(m_penAdjustRadiusButton);
    RVOptionBarKit::makePushToggle(m_penAdjustOpacityButton);
    connect(m_penAdjustRadiusButton, &QAbstractButton::clicked, this, [this] { penPressureRadiusButtonClick(); });
    connect(m_penAdjustOpacityButton, &QAbstractButton::clicked, this, [this] { penPressureOpacityButtonClick(); });
    pens->addWidget(m_penAdjustRadiusButton);
    pens->addWidget(m_penAdjustOpacityButton);
    column->addLayout(pens);
    return view;
}

void RVBrushControlController::viewDidLoad()
{
    const auto doc = mainModel();
    const auto state = doc ? doc->appState() : nullptr;
    // Must come before the first currentSettings call, which chooses by this flag.
    m_cloneAndStampMode = state && state->isCurrentMode({RVModeClone});
    if (RVBaseSettings* s = currentSettings()) {
        // The slider shows a diameter while the settings hold a radius, so its limits are doubled:
        // a largest radius of 200 would give a slider up to 400.
        m_brushRadiusSlider->setMinValue(2.0 * double(s->sizeValues().min));
        m_brushRadiusSlider->setMaxValue(2.0 * double(s->sizeValues().max));
        m_penAdjustRadiusButton->setPushed(s->penAdjustRadius());
        m_penAdjustOpacityButton->setPushed(s->penAdjustOpacity());
    }
    validateSlidersValues();
    QPointer<RVBrushControlController> self(this);
    m_brushRadiusSlider->setSliderDidChangeValueBlock([self](double value) {
        // Halved back to a radius and rounded to a whole number: a slider value of 51 gives 25.5,
        // stored as 26, which reads back as 52. The QPointer makes the block do nothing once the
        // controller is gone.
        if (RVBaseSettings* s = self ? self->currentSettings() : nullptr)
            s->setBrushRadius(std::round(value * 0.5));
    });
    m_softnessSlider->setSliderDidChangeValueBlock([self](double value) {
        if (RVBaseSettings* s = self ? self->currentSettings() : nullptr)
            s->setSoftness(value);
    });
    m_opacitySlider->setSliderDidChangeValueBlock([self](double value) {
        if (RVBaseSettings* s = self ? self->currentSettings() : nullptr)
            s->setOpacity(value);
    });
    // Only brush mode gets the brush-shaped cursor while sliding; in clone mode the sliders keep
    // their own.
    for (RVCorvaneSliderView* slider : {m_brushRadiusSlider.data(), m_softnessSlider.data(), m_opacitySlider.data()})
        if (!m_cloneAndStampMode)
            if (RVBaseSettings* s = currentSettings())
                slider->setSlidingCursor(s->currentBrushCursorInAdjustMode(true));
}

// Copies the settings into the sliders. Notifications can arrive before the view is built, when
// the slider pointers are still null, hence the check.
void RVBrushControlController::validateSlidersValues()
{
    const RVBaseSettings* s = currentSettings();
    if (!s || !m_brushRadiusSlider)
        return;
    m_brushRadiusSlider->setValue(2 * s->brushRadius());
    m_softnessSlider->setValue(s->softness());
    m_opacitySlider->setValue(s->opacity());
}

// Takes a radius, not a diameter: 25 is stored as it is and the slider shows 50. The slider is set
// even without settings, and the settings even without a view; the two setters below work in the
// same way.
void RVBrushControlController::setBrushRadius(double radius)
{
    if (RVBaseSettings* s = currentSettings())
        s->setBrushRadius(radius);
    if (m_brushRadiusSlider)
        m_brushRadiusSlider->setValue(2 * radius);
}

void RVBrushControlController::setSoftness(double softness)
{
    if (RVBaseSettings* s = currentSettings())
        s->setSoftness(softness);
    if (m_softnessSlider)
        m_softnessSlider->setValue(softness);
}

void RVBrushControlController::setOpacity(double opacity)
{
    if (RVBaseSettings* s = currentSettings())
        s->setOpacity(opacity);
    if (m_opacitySlider)
        m_opacitySlider->setValue(opacity);
}

// Makes the presets behave like a radio group, as pushing one button doesn't release the others by
// itself.
void RVBrushControlController::deselectButtonExcept(RVAbstractButton* button)
{
    for (const QPointer<RVAbstractButton>& other : m_buttons)
        if (other && other != button)
            other->setPushed(false);
}

// Applies a preset: the row gives the size, the column the softness and opacity.
void RVBrushControlController::buttonPushed(int index)
{
    if (index < 0 || index >= m_buttons.size() || !m_buttons[index])
        return;
    RVAbstractButton* button = m_buttons[index];
    button->raise();
    if (button->pushed())
        return;   // the chosen preset stays chosen
    button->setPushed(true);
    deselectButtonExcept(button);
    // Index 8 is row 1, column 2: the radius is half of kRowSize[1], rounded, and the opacity is
    // 100. Index 10 is in the same row at column 4, so its opacity is 50. The row is mirrored
    // because index 0 lies in the bottom row.
    const int row = index / 6, column = index % 6;
    setBrushRadius(std::round(kRowSize[2 - row] * 0.5));
    setSoftness(kColSoftness[column]);
    setOpacity(column < 3 ? 100 : 50);
    const auto doc = mainModel();
    const auto state = doc ? doc->appState() : nullptr;
    // The sender is the clone stamp's settings in brush mode too, and null without an app state.
    RVNotificationCenter::defaultCenter().post(kRVBrushControlPresetButtonPressedNotification,
                                               state ? &state->cloneAndStampSettings() : nullptr);
}

// The panel doesn't write the pen setting itself; the reaction does the work, as for the opacity
// button below.
void RVBrushControlController::penPressureRadiusButtonClick()
{
    RVDocumentReactions::perform(mainModel(), RVDocumentReactions::kPenAdjustRadius);
}

void RVBrushControlController::penPressureOpacityButtonClick()
{
    RVDocumentReactions::perform(mainModel(), RVDocumentReactions::kPenAdjustOpacity);
}

bool RVBrushControlLeaveWatcher::eventFilter(QObject* watched, QEvent* event)
{
    if (event->type() == QEvent::Leave)
        RVNotificationCenter::defaultCenter().post(RVCursorDidChangeNotification, nullptr);
    // The event is only observed, never consumed, so the popup still handles its own leave.
    return QObject::eventFilter(watched, event);
}

// Builds the popup on the first call and reuses it afterwards. The model, the owner and the parent
// window are taken only when it is built; later calls just move it and show it. The controller
// belongs to the bar, the popup to the anchor's window.
void RVBrushControlPopup::show(QObject* bar, const std::shared_ptr<RVMainModelProtocol>& mainModel, QWidget* anchor)
{
    if (!m_popup) {
        m_controller = new RVBrushControlController(bar);
        m_controller->setMainModel(mainModel);
        m_popup = new QWidget(anchor ? anchor->window() : nullptr, Qt::Popup);
        m_popup->setObjectName(QStringLiteral("brushControlPopup"));
        m_popup->setStyleSheet(QStringLiteral("#brushControlPopup { background: #2a2a2a; }"));
        auto* layout = new QVBoxLayout(m_popup);
        layout->setContentsMargins(0, 0, 0, 0);
        layout->addWidget(m_controller->contentView());
        // The canvas sets its tool cursor again once the pointer leaves the panel.
        auto* leave = new RVBrushControlLeaveWatcher(m_popup);
        m_popup->installEventFilter(leave);
    }
    if (anchor)
        m_popup->move(anchor->mapToGlobal(QPoint(0, anchor->height())));
    m_popup->show();
    RVOptionBarKit::logControlBoxesWhenShown(m_popup, QStringLiteral("brush panel"));
}
