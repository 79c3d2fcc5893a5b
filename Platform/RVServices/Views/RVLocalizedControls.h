#pragma once
// A label and a push button whose texts pass through the localization table when set.
#include <QLabel>
#include <QPushButton>

class RVLocalizedTextField : public QLabel {
    Q_OBJECT
public:
    explicit RVLocalizedTextField(const QString& text = {}, QWidget* parent = nullptr);
    void setStringValue(const QString& text);    // localized
    QString stringValue() const { return text(); }
};

class RVLocalizedButton : public QPushButton {
    Q_OBJECT
public:
    explicit RVLocalizedButton(const QString& title = {}, QWidget* parent = nullptr);
    void setTitle(const QString& title);         // localized
    QString title() const { return text(); }
};
