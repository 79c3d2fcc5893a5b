/*
 * Shows a single slider in a popover and connects it to the caller's blocks. The optional fields
 * are to be filled before the view loads, because viewDidLoad passes them to the slider once and
 * later changes to the limits are not picked up. After that, updateSliderValue, the cursor block
 * and closePopover work on the live slider; before loading, m_slider is null and they leave it
 * alone.
 */
#include "Common/Menus/RVSingleSliderPopoverController.h"

#include "Common/Controls/RVCorvaneSliderView.h"

#include <QHBoxLayout>

namespace {
constexpr double kDefaultWidth = 127;
}

RVSingleSliderPopoverController::RVSingleSliderPopoverController(QObject* parent)
    : RVBundleViewController(QStringLiteral("RVSingleSliderPopoverController"), {}, parent)
{
}

QWidget* RVSingleSliderPopoverController::loadView()
{
    auto* view = new QWidget;
    auto* layout = new QHBoxLayout(view);
    layout->setContentsMargins(0, 0, 0, 0);
    m_slider = new RVCorvaneSliderView(view);
    m_slider->setFixedHeight(m_slider->sizeHint().height());
    layout->addWidget(m_slider);
    return view;
}

// The limits come first, so the default and initial values are set with the range in place. The
// handlers follow the initial value, so setting it is not reported to valueDidChangeBlock.
void RVSingleSliderPopoverController::viewDidLoad()
{
    if (minValue)
        m_slider->setMinValue(float(*minValue));
    if (maxValue)
        m_slider->setMaxValue(float(*maxValue));
    if (defaultValue)
        m_slider->setDefaultValue(float(*defaultValue));
    if (initialValue)
        m_slider->setValue(float(*initialValue));
    m_slider->setFillValueFrom(fillFromValue);
    m_slider->setSliderDidChangeValueBlock(valueDidChangeBlock);
    m_slider->setSliderDidEndChangingValueBlock(valueDidEndChangingBlock);
    // Zero means that no width was asked for; the field reads 127 from then on.
    if (width == 0)
        width = kDefaultWidth;
    m_slider->setFixedWidth(int(width));
    view()->adjustSize();
}

RVSuperPopoverController* RVSingleSliderPopoverController::superPopoverController() const
{
    return m_slider ? RVSuperPopoverController::popoverControllerIfAvailable(m_slider) : nullptr;
}

void RVSingleSliderPopoverController::updateSliderValue(double value)
{
    if (m_slider)
        m_slider->setValue(value);
}

void RVSingleSliderPopoverController::closePopover()
{
    if (RVSuperPopoverController* popover = superPopoverController())
        popover->closePopover(nullptr);
}

void RVSingleSliderPopoverController::setCursorUpdateBlock(std::function<QCursor()> block)
{
    m_cursorUpdateBlock = std::move(block);
    if (!m_slider)
        return;
    // The slider holds the handler and may outlive this controller, hence the guarded pointer.
    // valueDidChangeBlock is looked up at each change and runs before the cursor is asked for, so
    // the cursor can reflect the new value.
    QPointer<RVSingleSliderPopoverController> self(this);
    m_slider->setSliderDidChangeValueBlock([self](double value) {
        if (!self)
            return;
        if (self->valueDidChangeBlock)
            self->valueDidChangeBlock(value);
        self->updateSliderSlidingCursor();
    });
}

void RVSingleSliderPopoverController::updateSliderSlidingCursor()
{
    if (m_cursorUpdateBlock && m_slider)
        m_slider->setSlidingCursor(m_cursorUpdateBlock());
}

QRectF RVSingleSliderPopoverController::selectedItemRectForSuperPopover(RVSuperPopoverController*)
{
    if (!m_slider || !isViewLoaded())
        return {};
    // The knob's rectangle is in the slider's coordinates and is moved into those of the view.
    const QRectF knob = m_slider->knobRect();
    return QRectF(m_slider->mapTo(view(), knob.topLeft().toPoint()), knob.size());
}
