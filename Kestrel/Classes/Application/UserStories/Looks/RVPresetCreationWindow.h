#pragma once
// The name sheet: one name field on a sheet over a window. The callback decides whether a
// confirmed name is accepted; a refused name keeps the sheet open with "This name is already
// taken". A name that is empty or blank cannot be confirmed.
#include <QDialog>

#include <functional>

class QCheckBox;
class QLabel;
class QLineEdit;
class QPushButton;

class RVPresetCreationWindow : public QDialog {
    Q_OBJECT
public:
    using Callback = std::function<bool(bool flag, const QString& name, uint64_t option)>;

    // Shows the sheet (window-modal, it deletes itself when it closes). Option: 0 no check box,
    // 1 shown set, 2 shown cleared.
    static RVPresetCreationWindow* executeForWindow(QWidget* window, const QString& title, const QString& text,
                                                    const QString& okButtonTitle, uint64_t option, Callback callback);
    static RVPresetCreationWindow* executeForWindow(QWidget* window, const QString& title, const QString& text,
                                                    const QString& okButtonTitle, Callback callback);

    RVPresetCreationWindow(QWidget* window, const QString& title, const QString& text, const QString& okButtonTitle,
                           Callback callback);
    void setOption(uint64_t option);
    uint64_t option() const { return m_option; }
    void execute();

    QLineEdit* nameTextField() const { return m_name; }
    QLabel* errorLabel() const { return m_error; }
    QPushButton* okButton() const { return m_ok; }
    QPushButton* cancelButton() const { return m_cancel; }
    QCheckBox* saveDCPButton() const { return m_saveDCP; }

    // The line shown when the callback refuses a name ("This name is already taken" unless set).
    void setErrorText(const QString& text);
    void onOk();
    void onCancel();

private:
    void validateOkButton();

    QLabel* m_title = nullptr;
    QLineEdit* m_name = nullptr;
    QLabel* m_error = nullptr;
    QPushButton* m_ok = nullptr;
    QPushButton* m_cancel = nullptr;
    QCheckBox* m_saveDCP = nullptr;
    Callback m_callback;
    uint64_t m_option = 0;
};
