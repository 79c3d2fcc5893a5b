#pragma once
// Small additions to views, scroll areas, images and menu items used by many panels.
#include <QColor>
#include <QImage>
#include <QPointF>
#include <QRectF>
#include <QSizeF>
#include <QString>

class QAbstractScrollArea;
class QAction;
class QWidget;

namespace RVViewAdditions {

// The pointer's position in the view's coordinates.
QPointF mouseLocation(const QWidget* view);
// The view's background fill (none: invalid colour).
void setColor(QWidget* view, const QColor& color);
QColor color(const QWidget* view);
// Pins the view to its parent's four edges (nothing without a parent).
void addSuperviewSizedConstraints(QWidget* view);
// A 1-point border in the colour; an invalid colour removes it.
void setBorderWithColor(QWidget* view, const QColor& color);
QColor borderColor(const QWidget* view);
enum Alignment : int { AlignmentFill = 0 };
// Adds the subview; alignment 0 pins it to all four edges, others leave its geometry alone.
void addSubview(QWidget* parent, QWidget* subview, int alignment);
bool isPinnedToSuperview(const QWidget* view);
// What the view draws, at its size.
QImage imageRepresentation(QWidget* view);
void scrollToBottom(QAbstractScrollArea* area);

// The title becomes the localized text; a null text leaves it.
void updateTitle(QAction* item, const QString& title);
// A null key leaves the shortcut as it is.
void updateKeyEquivalent(QAction* item, const QString& key);

QImage imageWithCornerRadius(const QImage& image, double radius);
// "0" for 0; the Roman numeral otherwise; negative counts are written with a leading minus, and
// magnitudes above 100000 in digits.
QString romanNumeral(long long value);

} // namespace RVViewAdditions

// The part of a source of `sourceSize` that an aspect-fill into `fitSize` shows, in source pixels.
QRectF CGRectFit(const QSizeF& sourceSize, const QSizeF& fitSize);
