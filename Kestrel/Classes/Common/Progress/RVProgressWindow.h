#pragma once
// The base of the progress sheets: a dark rounded panel with a title, shown over a document
// window. Its title is localized when set; no title reads "Loading...".
#include "Common/Helpers/RVTimedAnimation.h"

#include <QWidget>

#include <functional>

class QLabel;
class QVBoxLayout;
class RVAbstractBackgroundView;

class RVProgressWindow : public QWidget {
    Q_OBJECT
public:
    explicit RVProgressWindow(const QString& title = {}, QWidget* parent = nullptr);
    ~RVProgressWindow() override;

    QString progressTitle() const { return m_title; }
    void setProgressTitle(const QString& title);
    void updateProgressTitle();
    QString displayedTitle() const;

    bool showDisabledBackground() const { return m_showDisabledBackground; }
    void setShowDisabledBackground(bool show);
    RVAbstractBackgroundView* backgroundDisablingView() const { return m_backgroundDisablingView; }
    QLabel* titleTextField() const { return m_titleTextField; }

    // Inside the photo library the progress is laid over the whole window and its content moves
    // 32 points down; elsewhere nothing changes.
    void adjustPosition();
    double progressViewTopConstraint() const { return m_topOffset; }

    // Shows the sheet over `window`'s top centre, modal for that window.
    void presentOver(QWidget* window);
    // Lays the progress over `window`'s whole content (the disabled background takes its clicks).
    void presentInside(QWidget* window);
    bool isPresentedInside() const { return m_inside; }
    // Fades out over `seconds` (0: at the next turn), then hides and runs `completion`.
    void fadeOut(double seconds, std::function<void()> completion);

protected:
    void resizeEvent(QResizeEvent* event) override;
    bool eventFilter(QObject* watched, QEvent* event) override;
    QVBoxLayout* contentLayout() const { return m_layout; }

private:
    QString m_title;
    bool m_showDisabledBackground = false;
    double m_topOffset = 0;
    QLabel* m_titleTextField = nullptr;
    RVAbstractBackgroundView* m_backgroundDisablingView = nullptr;
    QVBoxLayout* m_layout = nullptr;
    QVBoxLayout* m_outer = nullptr;
    QWidget* m_panel = nullptr;
    bool m_inside = false;
    RVTimedAnimation m_fade;
};
