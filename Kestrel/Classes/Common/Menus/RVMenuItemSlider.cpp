/*
 * Keeps one number in step with the slider and label of the rows created for the action. m_value
 * is the reference: setValue, updateValue and a move by the user change it, and refreshWidgets
 * copies it to the rows. Slider positions are integers, so a position is the value times
 * sliderSteps(): in tenths, 2.5 sits at position 25. Moves made by the code block the slider's
 * signals, which leaves userDidMove, and with it didChangeBlock, to the user's own moves.
 */
#include "Common/Menus/RVMenuItemSlider.h"

#include <QHBoxLayout>
#include <QLabel>
#include <QSignalBlocker>
#include <QSlider>

#include <algorithm>
#include <cmath>
#include <utility>

namespace {

constexpr int kTitleWidth = 64;
constexpr int kSliderWidth = 120;
constexpr int kValueWidth = 36;

QSlider* sliderOf(QWidget* row)
{
    return row ? row->findChild<QSlider*>() : nullptr;
}

// Found by object name, because the title is a QLabel in the same row.
QLabel* valueLabelOf(QWidget* row)
{
    return row ? row->findChild<QLabel*>(QStringLiteral("value")) : nullptr;
}

} // namespace

RVMenuItemSlider::RVMenuItemSlider(const QString& title, RVMenuItemSliderParameters parameters, QObject* parent)
    : QWidgetAction(parent), m_title(title), m_parameters(parameters)
{
    // std::clamp requires a lower bound that does not exceed the upper, here and in the later
    // calls, so reversed limits are swapped once.
    if (m_parameters.max < m_parameters.min)
        std::swap(m_parameters.min, m_parameters.max);
    m_value = std::clamp<double>(double(m_parameters.def), double(m_parameters.min), double(m_parameters.max));
    setText(title);
}

void RVMenuItemSlider::setSliderType(std::int64_t type)
{
    m_sliderType = type == RVMenuItemSliderTypeTenths ? RVMenuItemSliderTypeTenths : RVMenuItemSliderTypeWhole;
    for (QWidget* row : createdWidgets())
        if (QSlider* slider = sliderOf(row)) {
            // A narrower range can move the slider by itself, and valueChanged would then make
            // userDidMove overwrite m_value. Going from tenths to whole steps with limits 0 to 10,
            // the range shrinks from 0..100 to 0..10, and position 25, standing for 2.5, would be
            // cut to 10.
            const QSignalBlocker quiet(slider);
            slider->setRange(int(m_parameters.min * sliderSteps()), int(m_parameters.max * sliderSteps()));
        }
    refreshWidgets();
}

void RVMenuItemSlider::setValue(double value)
{
    m_value = std::clamp(value, double(m_parameters.min), double(m_parameters.max));
    refreshWidgets();
}

void RVMenuItemSlider::updateValue()
{
    if (updateValueBlock)
        setValue(updateValueBlock());
}

void RVMenuItemSlider::setValueFormatter(std::function<QString(double)> formatter)
{
    m_formatter = std::move(formatter);
    refreshWidgets();
}

QString RVMenuItemSlider::valueText() const
{
    if (m_formatter)
        return m_formatter(m_value);
    return m_sliderType == RVMenuItemSliderTypeTenths ? QString::number(m_value, 'f', 1)
                                                      : QString::number(std::lround(m_value));
}

QWidget* RVMenuItemSlider::createWidget(QWidget* parent)
{
    auto* row = new QWidget(parent);
    row->setObjectName(QStringLiteral("RVMenuItemSliderRow"));
    auto* layout = new QHBoxLayout(row);
    layout->setContentsMargins(8, 0, 8, 0);
    auto* title = new QLabel(m_title, row);
    title->setObjectName(QStringLiteral("title"));
    title->setFixedWidth(kTitleWidth);
    auto* slider = new QSlider(Qt::Horizontal, row);
    slider->setFixedWidth(kSliderWidth);
    slider->setRange(int(m_parameters.min * sliderSteps()), int(m_parameters.max * sliderSteps()));
    auto* value = new QLabel(row);
    value->setObjectName(QStringLiteral("value"));
    value->setFixedWidth(kValueWidth);
    value->setAlignment(Qt::AlignRight | Qt::AlignVCenter);
    layout->addWidget(title);
    layout->addWidget(slider);
    layout->addWidget(value);

    // The new row joins createdWidgets() after this function has returned, so refreshWidgets does
    // not reach it yet; its slider and label are set directly below.
    updateValue();
    {
        const QSignalBlocker quiet(slider);
        slider->setValue(int(std::lround(m_value * sliderSteps())));
    }
    value->setText(valueText());
    connect(slider, &QSlider::valueChanged, this, &RVMenuItemSlider::userDidMove);
    connect(slider, &QSlider::sliderPressed, this, [this] {
        m_dragging = true;
        if (dragDidBeginBlock)
            dragDidBeginBlock();
    });
    connect(slider, &QSlider::sliderReleased, this, &RVMenuItemSlider::endDrag);
    // A menu closed in the middle of a drag still ends it.
    connect(slider, &QObject::destroyed, this, &RVMenuItemSlider::endDrag);
    return row;
}

RVMenuItemSlider::~RVMenuItemSlider()
{
    // QWidgetAction deletes the rows after this destructor: their sliders must not call back.
    for (QWidget* row : createdWidgets())
        if (QSlider* slider = sliderOf(row))
            disconnect(slider, nullptr, this, nullptr);
    // The members, dragDidEndBlock among them, are still alive in the destructor's body, so an
    // open drag can be ended here.
    endDrag();
}

// Both the release and the destruction of a slider lead here. The flag is cleared before the block
// runs, so one drag reports one end.
void RVMenuItemSlider::endDrag()
{
    if (!std::exchange(m_dragging, false))
        return;
    if (dragDidEndBlock)
        dragDidEndBlock();
}

void RVMenuItemSlider::userDidMove(int position)
{
    m_value = std::clamp(double(position) / sliderSteps(), double(m_parameters.min), double(m_parameters.max));
    refreshWidgets();
    if (!didChangeBlock)
        return;
    // Without a cursor in the answer the sliders keep the one they have.
    const std::optional<QCursor> cursor = didChangeBlock(m_value);
    if (!cursor)
        return;
    for (QWidget* row : createdWidgets())
        if (QSlider* slider = sliderOf(row))
            slider->setCursor(*cursor);
}

void RVMenuItemSlider::refreshWidgets()
{
    for (QWidget* row : createdWidgets()) {
        if (QSlider* slider = sliderOf(row)) {
            const QSignalBlocker quiet(slider);
            slider->setValue(int(std::lround(m_value * sliderSteps())));
        }
        if (QLabel* label = valueLabelOf(row))
            label->setText(valueText());
    }
}
