#pragma once
// The pieces the option bars are laid out from: the strip itself, titled and pictured buttons, and
// the drag-to-adjust label that reports horizontal drags as value changes.
#include "RVServices/Views/RVAbstractButton.h"

#include <QCursor>
#include <QHBoxLayout>
#include <QLabel>
#include <QWidget>

#include <functional>
#include <optional>

class RVFineTuneTextField : public QLabel {
    Q_OBJECT
public:
    explicit RVFineTuneTextField(const QString& text, QWidget* parent = nullptr);

    // Called with the change (one unit per point dragged) while the pointer drags on the label.
    void setValueDidChangeHandler(std::function<void(double)> handler) { m_handler = std::move(handler); }
    void setCustomCursor(const QCursor& cursor);
    void setCustomCursorEnabled(bool enabled);
    // Feeds a drag as the pointer would; for the bars' own use and tests.
    void dragBy(double delta);

protected:
    void mousePressEvent(QMouseEvent* event) override;
    void mouseMoveEvent(QMouseEvent* event) override;
    void mouseReleaseEvent(QMouseEvent* event) override;

private:
    void applyCursor();
    std::function<void(double)> m_handler;
    std::optional<QCursor> m_customCursor;
    bool m_customCursorEnabled = true;
    std::optional<double> m_lastX;
};

// Holds a group of controls that is shown only while the bar leaves it the room it needs: a bar
// too narrow for everything drops the group instead of squeezing its controls over each other.
class RVAutohideView : public QWidget {
    Q_OBJECT
public:
    explicit RVAutohideView(QWidget* content, QWidget* parent = nullptr);
    QSize sizeHint() const override;
    QSize minimumSizeHint() const override { return QSize(0, 0); }
    // The width below which the group hides: its content's own width.
    double widthToHide() const;
    void validateVisibility();

protected:
    void resizeEvent(QResizeEvent* event) override;

private:
    QWidget* m_content;
};

namespace RVOptionBarKit {
// A strip of controls from left to right, vertically centred.
QWidget* makeStrip(QWidget* parent, QHBoxLayout** layout);
RVAbstractButton* makeButton(const QString& title, const QString& objectName, QWidget* parent);
// A caption in the bars' light grey.
QLabel* makeCaption(const QString& text, QWidget* parent);
// A button that toggles its pushed state on each click before its handler runs.
void makePushToggle(RVAbstractButton* button);
// Logs, once the bar is laid out, where its named controls are on the screen
// ("<prefix>: name [x,y wxh]; ..."), for reading a session's log.
void logControlBoxesWhenShown(QWidget* bar, const QString& prefix);
} // namespace RVOptionBarKit
