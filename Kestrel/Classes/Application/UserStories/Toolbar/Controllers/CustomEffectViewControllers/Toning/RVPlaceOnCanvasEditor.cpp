/*
 * Lays out a parameter list and the mode button in one column, and rebinds the list whenever the
 * effect items are configured.
 */
#include "Controllers/CustomEffectViewControllers/Toning/RVPlaceOnCanvasEditor.h"

#include "RVServices/RVSLocalization.h"
#include "RVServices/Views/RVAbstractButton.h"

#include <QVBoxLayout>

RVPlaceOnCanvasEditor::RVPlaceOnCanvasEditor(QString buttonTitle, QString buttonComment, int buttonRoom, QObject* parent)
    : RVSegmentModeEffectViewController(parent), m_buttonTitle(std::move(buttonTitle)),
      m_buttonComment(std::move(buttonComment)), m_buttonRoom(buttonRoom)
{
}

void RVPlaceOnCanvasEditor::viewDidLoad()
{
    RVSegmentModeEffectViewController::viewDidLoad();
    m_column = new QVBoxLayout(contentView());
    m_column->setContentsMargins(0, 0, 0, 0);
    m_column->setSpacing(0);
    if (RVAbstractButton* operation = operationButton()) {
        operation->setParent(contentView());
        operation->setText(RVSLocalization::localizedStringForKey(m_buttonTitle, m_buttonComment));
        m_column->addWidget(operation);
    }
    m_column->addStretch(1);
    // Index 0 puts the rows before the button and the stretch already in the column; the stretch
    // takes up spare height, so the rows keep theirs.
    m_rows.configure(this, m_column, 0);
}

void RVPlaceOnCanvasEditor::configureEffectItems()
{
    RVSegmentModeEffectViewController::configureEffectItems();
    // Before the view is loaded there is no column, and viewDidLoad() does the first configuration
    // itself.
    if (m_column)
        m_rows.configure(this, m_column, 0);
}
