#pragma once
// The About window: the product's name and version, the credited names sorted as the reader's
// language sorts them, and the notice. It cannot be dragged; it is shown over the main window when
// there is one, else on its own.
#include <QDialog>
#include <QStringList>

class RVAboutWindow : public QDialog {
    Q_OBJECT
public:
    explicit RVAboutWindow(QWidget* parent = nullptr);

    // The names as the window lists them: sorted without regard to case, joined with ", ".
    static QString joinedNames(QStringList names);
    static QStringList names();
    // Shows a new window over `mainWindow`, or modally without one.
    static void showOver(QWidget* mainWindow);
};
