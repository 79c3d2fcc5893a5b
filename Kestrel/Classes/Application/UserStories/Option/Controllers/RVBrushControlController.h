#pragma once
// The brush panel: a grid of 18 presets that set size, softness and opacity in one click, sliders
// for the three values and the two pen-pressure switches. In the clone and stamp mode it drives
// the clone and stamp settings, in any other mode the window's brush settings.
#include "Common/Controllers/RVViewController.h"
#include "Common/Controls/RVCorvaneSliderView.h"
#include "RVServices/Views/RVAbstractButton.h"

#include <QPointer>

class RVBaseSettings;

inline const QString kRVBrushControlPresetButtonPressedNotification = QStringLiteral("kRVBrushControlPresetButtonPressedNotification");

class RVBrushControlController : public RVViewController {
    Q_OBJECT
public:
    // Diameters by row (top to bottom) and softness by column.
    static constexpr int kRowSize[3] = {75, 150, 270};
    static constexpr int kColSoftness[6] = {0, 25, 75, 0, 25, 75};
    static constexpr int kPresetCount = 18;

    explicit RVBrushControlController(QObject* parent = nullptr) : RVViewController(parent) {}

    RVNotificationObserverList notificationObserversForMainModel() override;

    bool cloneAndStampMode() const { return m_cloneAndStampMode; }
    RVBaseSettings* currentSettings() const;

    void setBrushRadius(double radius);
    void setSoftness(double softness);
    void setOpacity(double opacity);
    void validateSlidersValues();
    // The preset at grid position `index` (0 to 17, row 0 at the bottom).
    void buttonPushed(int index);
    void penPressureRadiusButtonClick();
    void penPressureOpacityButtonClick();

    const QList<QPointer<RVAbstractButton>>& buttons() const { return m_buttons; }
    RVCorvaneSliderView* brushRadiusSlider() const { return m_brushRadiusSlider; }
    RVCorvaneSliderView* softnessSlider() const { return m_softnessSlider; }
    RVCorvaneSliderView* opacitySlider() const { return m_opacitySlider; }
    RVAbstractButton* penAdjustRadiusButton() const { return m_penAdjustRadiusButton; }
    RVAbstractButton* penAdjustOpacityButton() const { return m_penAdjustOpacityButton; }

protected:
    QWidget* loadView() override;
    void viewDidLoad() override;

private:
    void deselectButtonExcept(RVAbstractButton* button);

    bool m_cloneAndStampMode = false;
    QList<QPointer<RVAbstractButton>> m_buttons;
    QPointer<RVCorvaneSliderView> m_brushRadiusSlider, m_softnessSlider, m_opacitySlider;
    QPointer<RVAbstractButton> m_penAdjustRadiusButton, m_penAdjustOpacityButton;
};

// Posts the cursor notification, with no object, each time the pointer leaves the watched panel.
class RVBrushControlLeaveWatcher : public QObject {
    Q_OBJECT
public:
    using QObject::QObject;
    bool eventFilter(QObject* watched, QEvent* event) override;
};

// The brush panel as a bar's brush button opens it: a popup under the button, made on first use
// (in the mode of that moment) and kept with the bar.
class RVBrushControlPopup {
public:
    void show(QObject* bar, const std::shared_ptr<RVMainModelProtocol>& mainModel, QWidget* anchor);
    RVBrushControlController* controller() const { return m_controller; }
    QWidget* popup() const { return m_popup; }

private:
    QPointer<RVBrushControlController> m_controller;
    QPointer<QWidget> m_popup;
};
