#pragma once
// The percentage sheet: a bar, an optional "n%" text and an optional cancel button. With a full
// bar and a running flare it is also the indeterminate sheet.
#include "Common/Progress/RVProgressWindow.h"

#include <functional>

class QLabel;
class RVAbstractButton;
class RVLineProgressView;

class RVProgressWithPercentsWindow : public RVProgressWindow {
    Q_OBJECT
public:
    explicit RVProgressWithPercentsWindow(const QString& title = {}, QWidget* parent = nullptr);

    bool showPercents() const { return m_showPercents; }
    void setShowPercents(bool show);
    bool showCancel() const { return m_showCancel; }
    void setShowCancel(bool show);
    double progress() const { return m_progress; }
    void setProgress(double progress);
    void setCancelBlock(std::function<void()> block) { m_cancelBlock = std::move(block); }
    void forceHangAnimation();
    // The cancel button's action: runs the handler; the caller ends the sheet.
    void cancelAction();

    QLabel* percentTextField() const { return m_percentTextField; }
    RVLineProgressView* lineProgressView() const { return m_lineProgressView; }
    RVAbstractButton* cancelButton() const { return m_cancelButton; }

private:
    void updateProgress();
    void updateUILayout();

    bool m_showPercents = true;
    bool m_showCancel = false;
    double m_progress = 0;
    std::function<void()> m_cancelBlock;
    QLabel* m_percentTextField;
    RVLineProgressView* m_lineProgressView;
    RVAbstractButton* m_cancelButton;
};
