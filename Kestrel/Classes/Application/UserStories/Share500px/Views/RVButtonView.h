#pragma once
// The sheet's button row: apply ("Sign In" or "Upload") and cancel.
#include "Application/UserStories/Share500px/Views/RVView.h"

class RVAbstractButton;
class RVButtonView;

class RVButtonViewDelegate {
public:
    virtual ~RVButtonViewDelegate() = default;
    // 0 cancel, 1 sign in, 2 upload.
    virtual void rvButtonView(RVButtonView* view, qint64 type) = 0;
};

class RVButtonView : public RVView {
    Q_OBJECT
public:
    explicit RVButtonView(RVButtonViewDelegate* delegate);
    RVAbstractButton* applyButton() const { return m_applyButton; }
    RVAbstractButton* cancelButton() const { return m_cancelButton; }
    // The apply title from the stored sign-in state.
    void updateTitle();

private:
    RVButtonViewDelegate* m_delegate;
    RVAbstractButton* m_applyButton = nullptr;
    RVAbstractButton* m_cancelButton = nullptr;
};
