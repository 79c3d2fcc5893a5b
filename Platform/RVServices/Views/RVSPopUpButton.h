#pragma once
// A pop-up list of titled, tagged entries in the panels' dark style.
#include <QComboBox>

class RVSPopUpButton : public QComboBox {
    Q_OBJECT
public:
    explicit RVSPopUpButton(QWidget* parent = nullptr);
    void addItemWithTitle(const QString& title, qint64 tag);
    qint64 selectedTag() const;                 // -1 without a selection
    bool selectItemWithTag(qint64 tag);         // false (selection kept) when no entry has it
    QString titleOfSelectedItem() const { return currentText(); }
};
