#pragma once
// The one way a panel's options reach a file dialog: the dialog is Qt's own (not the desktop's),
// so it can carry a widget of ours below its file list, offscreen and in tests alike.
class QFileDialog;
class QWidget;

namespace RVSavePanelAccessory {

// Adds `accessory` as the dialog's last row; the dialog takes ownership of it.
void install(QFileDialog& panel, QWidget* accessory);

} // namespace RVSavePanelAccessory
