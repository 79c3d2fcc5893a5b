#include "RVSavePanelAccessory.h"

#include <QFileDialog>
#include <QGridLayout>
#include <QVBoxLayout>

void RVSavePanelAccessory::install(QFileDialog& panel, QWidget* accessory)
{
    if (!accessory)
        return;
    // Only Qt's dialog has a layout to add to; it must be chosen before the dialog builds itself.
    panel.setOption(QFileDialog::DontUseNativeDialog, true);
    if (auto* grid = qobject_cast<QGridLayout*>(panel.layout())) {
        grid->addWidget(accessory, grid->rowCount(), 0, 1, grid->columnCount());
        return;
    }
    if (auto* box = qobject_cast<QBoxLayout*>(panel.layout())) {
        box->addWidget(accessory);
        return;
    }
    accessory->setParent(&panel);
}
