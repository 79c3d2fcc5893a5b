#pragma once
// The slot under the canvas toolbar that holds one extra tool bar at a time; collapsed to no
// height while empty.
#include "RVServices/Views/RVSViewController.h"

class QVBoxLayout;

class RVPreviewAdditionalToolbar : public RVSViewController {
    Q_OBJECT
public:
    explicit RVPreviewAdditionalToolbar(QObject* parent = nullptr);

    // Takes out the first view shown (its owner keeps it) and collapses the slot.
    void hide();
    // Adds the view at its current width across the slot; the slot takes the view's height.
    void showView(QWidget* view);
    int height() const { return m_height; }

protected:
    QWidget* loadView() override;
    void viewDidLoad() override { hide(); }

private:
    void setHeight(int height);
    QVBoxLayout* m_layout = nullptr;
    int m_height = 0;
};
