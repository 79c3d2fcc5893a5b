/*
 * Builds the caption and button of one slider-adjusted value and routes edits out through the
 * binding. Drags and slider moves only report to the binding; nothing here stores the value, so
 * the owner calls update() after a change to refresh the button and an open popover.
 */
#include "RVSliderPopoverRow.h"

#include "RVOptionBarKit.h"

#include "Common/Menus/RVSingleSliderPopoverController.h"

#include <QHBoxLayout>

#include <cmath>

RVSliderPopoverRow::RVSliderPopoverRow(const QString& caption, const QString& name, const QString& buttonName,
                                       QWidget* bar, Binding binding)
    : QObject(bar), m_binding(std::move(binding))
{
    m_label = new RVFineTuneTextField(caption, bar);
    m_label->setObjectName(name + QStringLiteral("FineTuneTextField"));
    m_button = RVOptionBarKit::makeButton(QString(), buttonName, bar);
    connect(m_button, &QAbstractButton::clicked, this, [this] { openPopover(); });
    // The row joins the bar's children before the label does, so on teardown it goes first; the
    // guard keeps a late drag from reaching it.
    QPointer<RVSliderPopoverRow> self(this);
    m_label->setValueDidChangeHandler([self](double delta) {
        if (!self)
            return;
        if (self->m_binding.dragClosesPopover && self->m_popover)
            self->m_popover->closePopover();
        if (self->m_binding.dragBy)
            self->m_binding.dragBy(delta);
        // Asked after dragBy, so that the cursor can reflect the value the drag has just set.
        if (self->m_binding.cursor && self->m_label)
            self->m_label->setCustomCursor(self->m_binding.cursor());
    });
}

void RVSliderPopoverRow::addTo(QHBoxLayout* row) const
{
    row->addWidget(m_label);
    row->addWidget(m_button);
}

void RVSliderPopoverRow::openPopover()
{
    // Without a value getter the slider would have no starting position.
    if (!m_binding.value)
        return;
    QPointer<RVSliderPopoverRow> self(this);
    m_popover = GXCommon::createAndPresentSingleSliderPopover(
        m_button, m_binding.range, m_binding.value(),
        [self](double value) {
            if (self && self->m_binding.sliderDidChange)
                self->m_binding.sliderDidChange(value);
        },
        [self] {
            if (self)
                self->m_popover = nullptr;
        });
    if (m_popover && m_binding.cursor)
        m_popover->setCursorUpdateBlock([self] { return self ? self->m_binding.cursor() : QCursor(); });
}

void RVSliderPopoverRow::update()
{
    if (!m_binding.value)
        return;
    const double value = m_binding.value();
    if (m_button && m_binding.title)
        m_button->setText(m_binding.title(value));
    // The slider gets a whole number while the title gets the exact value: 12.6 moves the slider
    // to 13.
    if (m_popover)
        m_popover->updateSliderValue(std::lround(value));
}

void RVSliderPopoverRow::setLabelCursorEnabled(bool enabled)
{
    if (m_label)
        m_label->setCustomCursorEnabled(enabled);
}
