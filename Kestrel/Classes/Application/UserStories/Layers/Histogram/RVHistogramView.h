#pragma once
// Draws the histogram of an engine picture as a bitmap of the view's pixel size. The engine counts
// and draws it on a serial background queue; a newer request supersedes an older one, and only the
// newest result is shown. A click cycles colour, red, green, blue and luminance.
#include "RVCore/Protocols/RVCoreTypes.h"

#include <QImage>
#include <QThreadPool>
#include <QWidget>

#include <atomic>
#include <memory>

class RVHistogramView : public QWidget {
    Q_OBJECT
public:
    explicit RVHistogramView(QWidget* parent = nullptr);
    ~RVHistogramView() override;

    RVImagePtr image() const { return m_image; }
    void setImage(const RVImagePtr& image);   // recomputes when the object changes
    int type() const { return m_type; }
    void setType(int type);
    bool isHistogramEnabled() const { return m_enabled; }
    void setHistogramEnabled(bool enabled) { m_enabled = enabled; }
    bool curveHistogram() const { return m_curve; }
    void setCurveHistogram(bool curve) { m_curve = curve; }
    QImage histogramImage() const { return m_histogramImage; }
    void setHistogramImage(const QImage& image);
    int computations() const { return m_computations; }
    // Waits for the queue (tests).
    void waitForComputation();

signals:
    void histogramImageChanged();

protected:
    void paintEvent(QPaintEvent* event) override;
    void mouseReleaseEvent(QMouseEvent* event) override;

private:
    void doUpdateHistogramImage();

    RVImagePtr m_image;
    int m_type = 0;
    bool m_enabled = true;
    bool m_curve = false;
    QImage m_histogramImage;
    QThreadPool m_queue;
    std::shared_ptr<std::atomic<std::uint64_t>> m_generation = std::make_shared<std::atomic<std::uint64_t>>(0);
    int m_computations = 0;
};
