/*
 * Builds a strip with a localized title on the left and Done on the right, and passes Done on as a
 * document reaction. Subclasses supply only the title and the log name.
 */
#include "RVBaseModeController.h"

#include "Application/DocumentActions/Reactions/RVDocumentReactions.h"

#include "RVServices/RVSLocalization.h"

QWidget* RVBaseModeController::loadView()
{
    using namespace RVOptionBarKit;
    QHBoxLayout* row = nullptr;
    QWidget* bar = makeStrip(nullptr, &row);
    bar->setObjectName(QStringLiteral("baseModeBar"));
    // title() is pure virtual, so it is read while the view is built and not in the constructor,
    // where the subclass's override can't be reached yet.
    m_titleTextField = makeCaption(RVSLocalization::localizedStringForKey(title()), bar);
    m_titleTextField->setObjectName(QStringLiteral("titleTextField"));
    m_doneButton = makeButton(RVSLocalization::localizedStringForKey(QStringLiteral("Done")), QStringLiteral("doneButton"), bar);
    row->addWidget(m_titleTextField);
    row->addStretch(1);
    row->addWidget(m_doneButton);
    connect(m_doneButton, &QAbstractButton::clicked, this, [this] { doneButtonClick(); });
    return bar;
}

void RVBaseModeController::viewDidLoad()
{
    if (QWidget* bar = view())
        RVOptionBarKit::logControlBoxesWhenShown(bar, barName());
}

void RVBaseModeController::doneButtonClick()
{
    RVDocumentReactions::perform(mainModel(), RVDocumentReactions::kEnter);
}
