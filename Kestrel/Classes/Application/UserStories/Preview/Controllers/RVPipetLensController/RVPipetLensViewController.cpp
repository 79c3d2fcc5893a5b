/*
 * Builds and paints the pipette panel: a magnified sample above a row with the three colour
 * values. updateWithImage() stores the sample, rewrites the labels and asks for a repaint;
 * paintEvent() then scales the stored sample through magnified() and outlines its centre pixel.
 * The labels are laid out by Qt, while the picture is painted by hand into space the layout keeps
 * free, so both sides rely on kMargin and kImageSide.
 */
#include "RVPipetLensViewController.h"

#include <QHBoxLayout>
#include <QLabel>
#include <QPainter>
#include <QVBoxLayout>

namespace {
constexpr int kMargin = 6;

// Truncates and does not clamp: 0.5 gives 127 and 1.0 gives 255.
QString component(double value) { return QString::number(int(value * 255)); }
} // namespace

RVPipetLensViewController::RVPipetLensViewController(QWidget* parent) : QWidget(parent)
{
    setObjectName(QStringLiteral("pipetLensView"));
    setAttribute(Qt::WA_TransparentForMouseEvents);
    setAutoFillBackground(true);
    QPalette palette = this->palette();
    palette.setColor(QPalette::Window, QColor(40, 40, 40));
    palette.setColor(QPalette::WindowText, Qt::white);
    setPalette(palette);
    auto* column = new QVBoxLayout(this);
    column->setContentsMargins(kMargin, kMargin, kMargin, kMargin);
    column->setSpacing(4);
    // Keeps free the square paintEvent() draws into; without it the labels would lie over the
    // picture.
    column->addSpacing(kImageSide);
    auto* row = new QHBoxLayout;
    row->setSpacing(6);
    m_red = new QLabel(this);
    m_green = new QLabel(this);
    m_blue = new QLabel(this);
    for (QLabel* label : {m_red, m_green, m_blue}) {
        label->setAlignment(Qt::AlignCenter);
        row->addWidget(label);
    }
    column->addLayout(row);
    // At least the magnified sample; wider when the values need it.
    setMinimumWidth(kImageSide + 2 * kMargin);
    // Needs the labels made above; gives them their first texts, "R 0" and so on.
    updateWithImage({}, 0, 0, 0);
}

void RVPipetLensViewController::updateWithImage(const QImage& sample, double red, double green, double blue)
{
    m_sample = sample;
    m_red->setText(QStringLiteral("R %1").arg(component(red)));
    m_green->setText(QStringLiteral("G %1").arg(component(green)));
    m_blue->setText(QStringLiteral("B %1").arg(component(blue)));
    update();
}

QString RVPipetLensViewController::redText() const { return m_red->text(); }
QString RVPipetLensViewController::greenText() const { return m_green->text(); }
QString RVPipetLensViewController::blueText() const { return m_blue->text(); }

QImage RVPipetLensViewController::magnified(const QImage& sample, int side)
{
    QImage out(side, side, QImage::Format_ARGB32_Premultiplied);
    out.fill(Qt::transparent);
    if (sample.isNull())
        return out;
    QPainter painter(&out);
    painter.setRenderHint(QPainter::SmoothPixmapTransform, false);
    painter.setRenderHint(QPainter::Antialiasing, false);
    // With smoothing off, a 5 x 5 sample in a side of 100 becomes squares of 20 x 20.
    painter.drawImage(QRect(0, 0, side, side), sample);
    return out;
}

void RVPipetLensViewController::paintEvent(QPaintEvent*)
{
    QPainter painter(this);
    const QRect frame((width() - kImageSide) / 2, kMargin, kImageSide, kImageSide);
    painter.drawImage(frame.topLeft(), magnified(m_sample, kImageSide));
    // The centre pixel's square.
    if (!m_sample.isNull()) {
        // For a 5 x 5 sample the cell is 20 and i and j are 2, so the outline starts 40 pixels
        // into the frame on both axes.
        const double cell = double(kImageSide) / m_sample.width();
        const int i = m_sample.width() / 2, j = m_sample.height() / 2;
        painter.setPen(QPen(Qt::white, 1));
        painter.drawRect(QRectF(frame.x() + i * cell, frame.y() + j * kImageSide / double(m_sample.height()), cell,
                                kImageSide / double(m_sample.height())));
    }
}
