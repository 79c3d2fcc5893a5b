#pragma once
// The dialog in which the user types a custom crop ratio: two numbers, each 0.001 to 99999. OK
// corrects a number that is out of range or no number and stays open until both pass; the
// callback then decides whether the dialog closes.
#include <QDialog>
#include <QLineEdit>
#include <QPointer>
#include <QSizeF>

#include <functional>


class RVCropCustomRatioWindow : public QDialog {
    Q_OBJECT
public:
    using Callback = std::function<bool(const QSizeF&)>;
    RVCropCustomRatioWindow(QWidget* ownerWindow, Callback callback);

    QSizeF ratio() const { return m_ratio; }
    QLineEdit* widthTextField() const { return m_widthTextField; }
    QLineEdit* heightTextField() const { return m_heightTextField; }

    void onOk();
    void onCancel() { closeWindow(); }
    void closeWindow() { done(QDialog::Rejected); }
    // Parses the field, shows the corrected number in it, and says whether it passed as typed.
    static bool validateValueForTextField(QLineEdit* field);

private:
    Callback m_callback;
    QPointer<QLineEdit> m_widthTextField, m_heightTextField;
    QSizeF m_ratio{1, 1};
};
