#pragma once
// The extra toolbar of the blur-area tool: a toggle that shows or hides the blur-area control on
// the canvas, pressed while the toolbar is shown, and an apply button that first releases it.
#include <QWidget>

class QPushButton;

class RVFocusBlurAdditionalToolbarDelegate {
public:
    virtual ~RVFocusBlurAdditionalToolbarDelegate() = default;
    virtual void focusButtonDidClick(bool pushed) = 0;
    virtual void applyButtonDidClick(bool pushed) = 0;
};

class RVFocusBlurAdditionalToolbar : public QWidget {
    Q_OBJECT
public:
    explicit RVFocusBlurAdditionalToolbar(QWidget* parent = nullptr);

    void setDelegate(RVFocusBlurAdditionalToolbarDelegate* delegate) { m_delegate = delegate; }
    QPushButton* focusAreaButton() const { return m_focusArea; }
    QPushButton* applyButton() const { return m_apply; }
    // Sets the toggle's state and then acts as a click on it.
    void simulateFocusAreaButtonPushed(bool pushed);
    void focusButtonDidClick();
    void applyButtonDidClick();

protected:
    void showEvent(QShowEvent* event) override;
    void hideEvent(QHideEvent* event) override;

private:
    RVFocusBlurAdditionalToolbarDelegate* m_delegate = nullptr;
    QPushButton* m_focusArea;
    QPushButton* m_apply;
};
