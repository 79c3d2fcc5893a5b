#pragma once
// Return and Tab in a bar's width and height fields. Both validate the field first; Return then
// gives the focus to the bar, so typing goes on nowhere, and Tab (or Backtab) to the other field,
// the two being each other's next field. Other keys stay with the field.
#include <QObject>
#include <QPointer>

#include <functional>

class QLineEdit;
class QWidget;

class RVSizeFieldKeys final : public QObject {
public:
    // `validate` is the handler of an edited field of `owner`, the bar's controller, which the
    // filter lives no longer than.
    static RVSizeFieldKeys* install(QLineEdit* width, QLineEdit* height, QWidget* bar, QObject* owner,
                                    std::function<void(QLineEdit*)> validate);

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    RVSizeFieldKeys(QLineEdit* width, QLineEdit* height, QWidget* bar, QObject* owner,
                    std::function<void(QLineEdit*)> validate);

    QPointer<QLineEdit> m_width, m_height;
    QPointer<QWidget> m_bar;
    std::function<void(QLineEdit*)> m_validate;
};
