#pragma once
// A panel that folds away: the content is pinned to the top and sides, with `separatorHeight`
// below it while visible; hidden, the container's height is 0. Folding animates over 0.3 s (ease
// out): the content slides up and fades; a show during a hide's fade wins.
#include "Common/Helpers/RVTimedAnimation.h"

#include <QPointer>
#include <QWidget>

class QGraphicsOpacityEffect;

class RVCollapsedContainer : public QWidget {
    Q_OBJECT
public:
    explicit RVCollapsedContainer(QWidget* parent = nullptr);

    void addContentView(QWidget* view) { addContentView(view, 0); }
    void addContentView(QWidget* view, double separatorHeight);
    QWidget* contentView() const { return m_content; }
    double separatorHeight() const { return m_separatorHeight; }
    void setSeparatorHeight(double height) { m_separatorHeight = height; }

    // Whether the content is shown (named apart from QWidget's own visibility).
    bool isContentVisible() const { return m_visible; }
    void setContentVisible(bool visible, bool animated = false);

    // The bottom gap now (negative while sliding up) and whether the height is pinned to 0.
    double bottomConstant() const { return m_bottom; }
    bool isCollapsed() const { return m_collapsed; }
    double contentAlpha() const;

    QSize sizeHint() const override;

protected:
    void resizeEvent(QResizeEvent* event) override;

private:
    void changeVisibleStateAnimated(bool animated);
    void applyGeometry();
    void setContentAlpha(double alpha);

    QPointer<QWidget> m_content;
    QGraphicsOpacityEffect* m_opacity = nullptr;
    double m_separatorHeight = 0;
    double m_bottom = 0;
    bool m_visible = false;
    bool m_collapsed = true;
    RVTimedAnimation m_animation;
};
