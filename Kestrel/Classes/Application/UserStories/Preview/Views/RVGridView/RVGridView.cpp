/*
 * Lays evenly spaced lines over the widget, counted out from its centre, as filled one-unit rows
 * and columns, each with a shadow beside it.
 */
#include "RVGridView.h"

#include <QPainter>

#include <cmath>

RVGridView::RVGridView(QWidget* parent) : QWidget(parent)
{
    setObjectName(QStringLiteral("gridView"));
    setAttribute(Qt::WA_TransparentForMouseEvents);
    setAttribute(Qt::WA_NoSystemBackground);
}

std::vector<double> RVGridView::linePositions(double extent, double step)
{
    std::vector<double> positions;
    // A step of 0 or less would keep the loops below from ending.
    if (extent <= 0 || step <= 0)
        return positions;
    double at = extent / 2;
    // An extent of 100 with step 40 goes 50, 10, -30 and yields -30, 10, 50, 90; the painter clips
    // what lies outside.
    while (at > 0)
        at -= step;
    for (; at < extent; at += step)
        positions.push_back(at);
    return positions;
}

void RVGridView::paintEvent(QPaintEvent*)
{
    QPainter painter(this);
    const double w = width(), h = height();
    const QColor light(255, 255, 255, int(0.42 * 255 + 0.5));
    const QColor shadow(0, 0, 0, int(0.25 * 255 + 0.5));
    // The positions count from the bottom (y up); the shadow falls one point below a horizontal
    // line and right of a vertical one.
    for (double y : linePositions(h)) {
        const int row = int(std::floor(h - y));
        painter.fillRect(QRect(0, row, width(), 1), light);
        painter.fillRect(QRect(0, row + 1, width(), 1), shadow);
    }
    for (double x : linePositions(w)) {
        const int column = int(std::floor(x));
        painter.fillRect(QRect(column, 0, 1, height()), light);
        painter.fillRect(QRect(column + 1, 0, 1, height()), shadow);
    }
}
