/*
 * Keeps one split factor and turns it into the geometry of the line, the clipping container and
 * the labels. A drag goes from the line's onDrag through updateScaleFactorWithSplitLinePosition()
 * to the factor, and placeSplitLine() maps that back to a host x within the position range. Host
 * resizes come in through the event filter, content frame changes through updateSplitLineRange().
 * The widgets are children of the host, which may delete them first, so they are held in
 * QPointers.
 */
#include "RVSCompareViewController.h"

#include "RVSSplitLineView.h"

#include "RVFoundation/RVLog.h"
#include "RVServices/RVSLocalization.h"

#include <QEvent>
#include <QLabel>
#include <QWidget>

#include <algorithm>
#include <cmath>

namespace {
QLabel* makeLabel(const QString& title, QWidget* parent)
{
    auto* label = new QLabel(RVSLocalization::localizedStringForKey(title), parent);
    // The labels are raised above the line, so mouse events have to pass through them to what lies
    // below.
    label->setAttribute(Qt::WA_TransparentForMouseEvents);
    label->setStyleSheet(QStringLiteral("QLabel { background: rgba(20, 20, 22, 200); color: white; padding: 3px 12px; }"));
    label->adjustSize();
    label->hide();
    return label;
}
} // namespace

RVSCompareViewController::RVSCompareViewController(QWidget* host, QObject* parent) : QObject(parent), m_host(host)
{
    m_compareContainer = new QWidget(host);
    m_compareContainer->setObjectName(QStringLiteral("compareContainer"));
    m_compareContainer->hide();
    m_splitLine = new RVSSplitLineView(host);
    m_splitLine->resize(kSplitLineWidth, host->height());
    m_splitLine->setLineWidth(kSplitLineWidth);
    m_splitLine->hide();
    m_splitLine->onPress = [this](int clicks) { splitLinePressed(clicks); };
    m_splitLine->onDrag = [this](double x) { updateScaleFactorWithSplitLinePosition(x); };
    m_before = makeLabel(QStringLiteral("Before"), host);
    m_before->setObjectName(QStringLiteral("beforeLabel"));
    m_after = makeLabel(QStringLiteral("After"), host);
    m_after->setObjectName(QStringLiteral("afterLabel"));
    host->installEventFilter(this);
    updateSplitLineRange();
}

RVSCompareViewController::~RVSCompareViewController()
{
    // The compare view is a child of the container and would be deleted with it, so the host takes
    // it back first.
    if (m_compareView && m_host)
        m_compareView->setParent(m_host);
    for (QWidget* w : {static_cast<QWidget*>(m_splitLine.data()), m_compareContainer.data(), static_cast<QWidget*>(m_before.data()),
                       static_cast<QWidget*>(m_after.data())})
        delete w;
}

bool RVSCompareViewController::eventFilter(QObject* watched, QEvent* event)
{
    // The host already has its new size when this event arrives.
    if (watched == m_host && event->type() == QEvent::Resize)
        layout();
    return QObject::eventFilter(watched, event);
}

void RVSCompareViewController::setCompareMode(std::uint64_t mode)
{
    if (mode == m_compareMode)
        return;
    m_compareMode = mode;
    RV_LOG_INFO(QStringLiteral("compare mode %1").arg(mode));
    validateCompareViewVisibility();
}

void RVSCompareViewController::setMainView(QWidget* view)
{
    if (view == m_mainView)
        return;
    m_mainView = view;
}

void RVSCompareViewController::setCompareView(QWidget* view)
{
    if (view == m_compareView)
        return;
    m_compareView = view;
    if (view) {
        view->setParent(m_compareContainer);
        // setParent() hides a widget, so it has to be shown again; it still appears only while the
        // container is visible.
        view->show();
    }
    layout();
    validateCompareViewVisibility();
}

void RVSCompareViewController::setSplitFactor(double factor)
{
    if (factor == m_splitFactor)
        return;
    m_splitFactor = factor;
    placeSplitLine();
    RV_LOG_DEBUG(QStringLiteral("compare split at %1").arg(splitLinePosition()));
}

void RVSCompareViewController::setPositionRange(Range range)
{
    if (range == m_positionRange)
        return;
    m_positionRange = range;
    // Where the line stands now, not where the new range would put it.
    const auto centre = std::uint64_t(std::max(0.0, m_splitLine ? m_splitLine->x() + m_splitLine->width() / 2.0 : 0.0));
    // A line still inside the range stays put, even where the factor now maps to another place.
    if (centre < range.location || centre >= range.location + range.length)
        placeSplitLine();
}

void RVSCompareViewController::setMainViewContentFrame(const QRectF& frame)
{
    if (frame == m_contentFrame)
        return;
    m_contentFrame = frame;
    updateSplitLineRange();
}

void RVSCompareViewController::setBeforeAfterLabelsVisible(bool visible)
{
    if (visible == m_labelsVisible)
        return;
    m_labelsVisible = visible;
    validateCompareViewVisibility();
}

void RVSCompareViewController::updateSplitLineRange()
{
    if (!m_host)
        return;
    const QRectF f = m_contentFrame.isEmpty() ? QRectF(m_host->rect()) : m_contentFrame;
    const double margin = std::floor(f.width() * 0.05);
    const double s = std::floor(m_splitLine ? m_splitLine->width() : 0);
    // A frame at x 200 and 600 wide with a 4-wide line has a margin of 30, so the range starts at
    // 234, is 536 long and ends at 770. Negative values are cut to 0 before the unsigned
    // conversion.
    setPositionRange({std::uint64_t(std::max(0.0, f.x() + margin + s)), std::uint64_t(std::max(0.0, f.width() - 2 * margin - s))});
}

double RVSCompareViewController::splitLinePosition() const
{
    if (!m_host)
        return 0;
    const double W = m_host->width();
    // The initial range has the largest 64-bit length, so the host's width bounds it.
    const double m = std::min(W, double(m_positionRange.length));
    // A factor made from a whole position gives that position back despite rounding.
    return std::floor(m_splitFactor * m + 1e-9) + double(m_positionRange.location);
}

void RVSCompareViewController::updateScaleFactorWithSplitLinePosition(double x)
{
    if (!m_host)
        return;
    const double loc = double(m_positionRange.location);
    const double m = std::min(double(m_host->width()), double(m_positionRange.length));
    if (m <= 0)
        return;
    const double s = m_splitLine ? m_splitLine->width() : 0;
    // In a 1000-wide host without a content frame the range starts at 54 and is 896 long. A drag
    // to 300 gives 246/896, which maps back to 300. A drag to 0 gives p = 50 and a slightly
    // negative factor, so the line stops at 50; one to 1000 stops at 950. Both ends thus keep a
    // margin of 50.
    const double p = std::max(x + s, loc) - s;
    setSplitFactor((std::min(loc + m, p) - loc) / m);
}

void RVSCompareViewController::splitLinePressed(int clickCount)
{
    if (clickCount == 2)
        resetSplitFactor();
}

void RVSCompareViewController::placeSplitLine()
{
    if (!m_host || !m_splitLine)
        return;
    const double centre = splitLinePosition();
    const int H = m_host->height();
    m_splitLine->setGeometry(int(std::lround(centre - m_splitLine->width() / 2.0)), 0, m_splitLine->width(), H);
    if (m_compareContainer)
        m_compareContainer->setGeometry(0, 0, std::max(0, int(std::lround(centre))), H);
    if (m_before && m_after) {
        // With the centre at 502 and a label 70 wide, Before goes to 420 and After to 514.
        m_before->move(std::max(8, int(centre) - m_before->width() - 12), 12);
        m_after->move(int(centre) + 12, 12);
    }
}

void RVSCompareViewController::layout()
{
    if (!m_host)
        return;
    if (m_compareView)
        m_compareView->setGeometry(0, 0, m_host->width(), m_host->height());
    // The range comes first, as placement reads it. Placement still has to follow, because a new
    // range moves the line only when it falls outside, and a change of height alone leaves the
    // range as it was.
    updateSplitLineRange();
    placeSplitLine();
}

void RVSCompareViewController::validateCompareViewVisibility()
{
    // The labels go with any non-zero mode, while the container needs mode 1.
    const bool labelsOff = m_compareMode == 0 || !m_labelsVisible;
    placeSplitLine();
    if (m_compareContainer)
        m_compareContainer->setVisible(m_compareMode == 1);
    if (m_splitLine) {
        m_splitLine->setVisible(m_compareMode != 0);
        m_splitLine->raise();
    }
    for (QLabel* label : {m_before.data(), m_after.data()})
        if (label) {
            label->setVisible(!labelsOff);
            // Raised after the line, so the labels lie on top of it.
            label->raise();
        }
}
