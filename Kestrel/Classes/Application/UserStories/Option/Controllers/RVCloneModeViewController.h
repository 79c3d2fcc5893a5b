#pragma once
// The option bar of clone and stamp: the brush picture, size (shown as the diameter), opacity and
// softness, each with a slider popover and a drag-to-adjust label, and Apply; the brush picture opens
// the brush panel (presets, sliders, pen pressure) on the clone's settings. Leaving the mode with
// Apply asks the settings to apply, which the canvas turns into a layer; any other way out adds
// nothing.
#include "RVBrushControlController.h"

#include "Common/Controllers/RVViewController.h"

#include <QPointer>

class RVAbstractButton;
class RVCloneAndStampSettings;
class RVFineTuneTextField;
class RVSliderPopoverRow;

class RVCloneModeViewController : public RVViewController {
    Q_OBJECT
public:
    explicit RVCloneModeViewController(QObject* parent = nullptr) : RVViewController(parent) {}

    RVNotificationObserverList notificationObserversForMainModel() override;

    void onApply();
    void closeWithApply(bool apply);

    RVAbstractButton* diameterButton() const;
    RVAbstractButton* opacityButton() const;
    RVAbstractButton* softnessButton() const;
    RVAbstractButton* brushButton() const { return m_brushButton; }
    RVAbstractButton* applyButton() const { return m_applyButton; }
    RVFineTuneTextField* sizeFineTuneTextField() const;
    RVSliderPopoverRow* sizeRow() const;
    void brushButtonClicked();
    RVBrushControlController* brushControl() const { return m_brushPanel.controller(); }

protected:
    QWidget* loadView() override;
    void viewDidLoad() override;

private:
    RVCloneAndStampSettings* settings() const;
    RVSliderPopoverRow* makeRow(const char* caption, const QString& name, const QString& buttonName, QWidget* bar,
                                double (RVCloneAndStampSettings::*getter)() const,
                                void (RVCloneAndStampSettings::*setter)(double), bool diameter);
    void valueDidChange(RVSliderPopoverRow* row);
    void updateBrushIcon();
    void setLabelCursorsEnabled(bool enabled);
    void appTransitChangeCheck(bool apply);
    QCursor adjustCursor() const;

    QPointer<RVAbstractButton> m_brushButton, m_applyButton;
    QPointer<RVSliderPopoverRow> m_sizeRow, m_opacityRow, m_softnessRow;
    RVBrushControlPopup m_brushPanel;
};
