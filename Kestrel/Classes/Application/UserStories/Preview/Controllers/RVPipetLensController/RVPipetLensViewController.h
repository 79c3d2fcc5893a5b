#pragma once
// The content of the pipette loupe: the sample magnified without smoothing, every sample pixel a
// sharp square, and the red, green and blue values of its centre pixel (0..255, truncated).
#include <QImage>
#include <QWidget>

class QLabel;

class RVPipetLensViewController : public QWidget {
    Q_OBJECT
public:
    explicit RVPipetLensViewController(QWidget* parent = nullptr);

    // Components 0..1.
    void updateWithImage(const QImage& sample, double red, double green, double blue);
    QImage sample() const { return m_sample; }
    QString redText() const;
    QString greenText() const;
    QString blueText() const;
    // The sample as it is drawn in a square of `side` pixels.
    static QImage magnified(const QImage& sample, int side);

    static constexpr int kImageSide = 100;

protected:
    void paintEvent(QPaintEvent* event) override;

private:
    QImage m_sample;
    QLabel* m_red;
    QLabel* m_green;
    QLabel* m_blue;
};
