/*
 * Stacks one container per identifier above a button strip and keeps their heights in step with
 * the rows they hold. build() has to run first, since it fills the list the other methods walk.
 * configureRows() then sets the heights that preferredHeight() adds up, so a height asked for
 * earlier covers just the strip and the insets.
 */
#include "Controllers/RVCustomEffectViewController/RVRowsAndButtonColumn.h"

#include "Controllers/RVCustomEffectViewController/RVCustomEffectViewController.h"
#include "Controllers/RVEffectViewController/RVEffectRowHeight.h"

#include "Common/Containers/RVContainer.h"
#include "Common/Controls/RVButton.h"

#include <QHBoxLayout>
#include <QVBoxLayout>

namespace {
constexpr int kButtonStripHeight = 34;
constexpr int kButtonHeight = 24;
} // namespace

RVButton* RVRowsAndButtonColumn::build(QWidget* content, const QStringList& identifiers, const QString& buttonName)
{
    auto* layout = new QVBoxLayout(content);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setSpacing(0);
    m_rows.clear();
    for (const QString& identifier : identifiers) {
        auto* box = new RVContainer(content);
        box->setFixedHeight(0);
        layout->addWidget(box);
        m_rows.append({identifier, box});
    }
    auto* strip = new QWidget(content);
    strip->setFixedHeight(kButtonStripHeight);
    auto* stripLayout = new QHBoxLayout(strip);
    // The margins of 4 and 6 and the button's 24 fill the strip's 34 exactly.
    stripLayout->setContentsMargins(20, 4, 20, 6);
    auto* button = new RVButton(strip);
    button->setObjectName(buttonName);
    button->setFixedHeight(kButtonHeight);
    button->setBackgroundColor(QColor(0x3a, 0x3a, 0x3a));
    stripLayout->addWidget(button);
    layout->addWidget(strip);
    layout->addStretch();
    return button;
}

void RVRowsAndButtonColumn::configureRows(RVCustomEffectViewController& editor) const
{
    const RVParamDict parameters = editor.paramDict();
    for (const auto& [identifier, box] : m_rows) {
        if (!box)
            continue;
        editor.configureContainer(box, identifier);
        RVSViewController* row = editor.paramViewControllerForIdentifier(identifier);
        // The editor remembers a row after its parameter is gone, so the row alone does not prove
        // that the current effect has it.
        box->setFixedHeight(row && parameters.contains(identifier) ? RVEffectRowHeight::of(row) : 0);
    }
}

int RVRowsAndButtonColumn::preferredHeight(int selectionInset) const
{
    // Two rows of 30 with an inset of 2 give 34 + 4 + 60 = 98.
    int height = kButtonStripHeight + 2 * selectionInset;
    for (const auto& row : m_rows)
        if (row.second)
            height += row.second->height();
    return height;
}

RVContainer* RVRowsAndButtonColumn::container(const QString& identifier) const
{
    for (const auto& [id, box] : m_rows)
        if (id == identifier)
            return box;
    return nullptr;
}
