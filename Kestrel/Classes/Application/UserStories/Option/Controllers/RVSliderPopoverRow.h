#pragma once
// One value of a brush bar: a drag-to-adjust caption and a button that shows the value and opens
// a slider popover for it. The value lives in the tool's settings; the row reads and writes it
// through its binding and shows it again on update().
#include "Common/Helpers/GXCommon.h"
#include "Common/Menus/RVSingleSliderPopoverController.h"
#include "RVOptionBarKit.h"

#include "RVServices/Views/RVAbstractButton.h"

#include <QCursor>
#include <QObject>
#include <QPointer>
#include <QString>

#include <functional>

class QHBoxLayout;
class QWidget;

class RVSliderPopoverRow : public QObject {
    Q_OBJECT
public:
    struct Binding {
        GXSliderValues range;                          // of the slider
        std::function<double()> value;                 // in the slider's units
        std::function<void(double)> sliderDidChange;   // a slider position
        std::function<void(double)> dragBy;            // a change dragged on the caption
        std::function<QString(double)> title;          // of the button, for a value
        std::function<QCursor()> cursor;               // while sliding or dragging; none keeps the usual one
        bool dragClosesPopover = false;
    };

    // The caption and the button are made in `bar`, named "<name>FineTuneTextField" and `buttonName`.
    RVSliderPopoverRow(const QString& caption, const QString& name, const QString& buttonName, QWidget* bar,
                       Binding binding);

    void addTo(QHBoxLayout* row) const;
    RVFineTuneTextField* label() const { return m_label; }
    RVAbstractButton* button() const { return m_button; }
    RVSingleSliderPopoverController* popover() const { return m_popover; }

    void openPopover();
    // The button's title and the open popover's slider from the value.
    void update();
    // Off while any popover is open, so that a drag on the caption does not fight the slider.
    void setLabelCursorEnabled(bool enabled);

private:
    Binding m_binding;
    QPointer<RVFineTuneTextField> m_label;
    QPointer<RVAbstractButton> m_button;
    QPointer<RVSingleSliderPopoverController> m_popover;
};
