#pragma once
// The before/after compare of the canvas: the main (edited) view fills the host, the before view
// lies over it clipped to the left of a split line that the user drags, with "Before" and "After"
// labels. The before view is as wide as the host, so both pictures line up however narrow the
// clip. Mode 0 is off, 1 side by side; any other non-zero mode shows the line alone. Points are
// the host's widget coordinates.
#include "RVSSplitLineView.h"

#include <QLabel>
#include <QObject>
#include <QPointer>
#include <QRectF>

#include <cstdint>


class RVSCompareViewController : public QObject {
    Q_OBJECT
public:
    static constexpr double kDefaultSplitFactor = 0.5;
    static constexpr int kSplitLineWidth = 4;
    struct Range {
        std::uint64_t location = 0;
        std::uint64_t length = 0;
        bool operator==(const Range&) const = default;
    };

    explicit RVSCompareViewController(QWidget* host, QObject* parent = nullptr);
    ~RVSCompareViewController() override;

    std::uint64_t compareMode() const { return m_compareMode; }
    void setCompareMode(std::uint64_t mode);
    QWidget* mainView() const { return m_mainView; }
    void setMainView(QWidget* view);
    QWidget* compareView() const { return m_compareView; }
    void setCompareView(QWidget* view);
    double splitFactor() const { return m_splitFactor; }
    void setSplitFactor(double factor);
    void resetSplitFactor() { setSplitFactor(kDefaultSplitFactor); }
    Range positionRange() const { return m_positionRange; }
    void setPositionRange(Range range);
    // The frame the picture takes in the host; empty: the whole host.
    void setMainViewContentFrame(const QRectF& frame);
    bool beforeAfterLabelsVisible() const { return m_labelsVisible; }
    void setBeforeAfterLabelsVisible(bool visible);

    // Where the line's centre stands, and a drag of it to the host's x.
    double splitLinePosition() const;
    void updateScaleFactorWithSplitLinePosition(double x);
    void splitLinePressed(int clickCount);
    // The host changed size: the parts follow.
    void layout();

    RVSSplitLineView* splitLineView() const { return m_splitLine; }
    QWidget* compareContainer() const { return m_compareContainer; }
    QLabel* beforeLabel() const { return m_before; }

private:
    void updateSplitLineRange();
    void placeSplitLine();
    void validateCompareViewVisibility();
    bool eventFilter(QObject* watched, QEvent* event) override;

    QPointer<QWidget> m_host;
    QPointer<QWidget> m_mainView;
    QPointer<QWidget> m_compareView;
    QPointer<QWidget> m_compareContainer;
    QPointer<RVSSplitLineView> m_splitLine;
    QPointer<QLabel> m_before;
    QPointer<QLabel> m_after;
    std::uint64_t m_compareMode = 0;
    double m_splitFactor = kDefaultSplitFactor;
    Range m_positionRange{0, UINT64_MAX};
    QRectF m_contentFrame;
    bool m_labelsVisible = true;
};
