/*
 * Keeps its per-view state in dynamic properties on the widgets themselves, so no subclass is
 * needed. Pinning and borders work through event filters: a property on the widget records that
 * its filter is installed, so repeated calls add no second one, and the filter is a child of the
 * widget it watches and dies with it. The setters write the properties, and the filters read them
 * again at each resize or paint. The remaining functions are stateless helpers for images, menu
 * items, numerals and rectangles.
 */
#include "Common/Categories/RVViewAdditions.h"

#include "RVServices/RVSLocalization.h"

#include <QAbstractScrollArea>
#include <QAction>
#include <QCoreApplication>
#include <QCursor>
#include <QEvent>
#include <QPainter>
#include <QPainterPath>
#include <QScrollBar>
#include <QWidget>

#include <algorithm>
#include <cmath>

namespace {

const char* const kPinned = "rvPinnedToSuperview";
const char* const kBorderColor = "rvBorderColor";

// Keeps pinned views at their parent's full size.
class PinFilter : public QObject {
public:
    using QObject::QObject;
    // Installed on the parent, not on the pinned view. The parent's rect already has the new size
    // when its resize event arrives.
    bool eventFilter(QObject* watched, QEvent* event) override
    {
        if (event->type() == QEvent::Resize) {
            auto* parent = static_cast<QWidget*>(watched);
            for (QWidget* child : parent->findChildren<QWidget*>(Qt::FindDirectChildrenOnly))
                if (child->property(kPinned).toBool())
                    child->setGeometry(parent->rect());
        }
        // The parent must still handle its own resize.
        return false;
    }
};

// Draws a view's border over its content.
class BorderFilter : public QObject {
public:
    using QObject::QObject;
    bool eventFilter(QObject* watched, QEvent* event) override
    {
        auto* view = static_cast<QWidget*>(watched);
        if (event->type() == QEvent::Paint) {
            // Let the view paint first, then stroke on top.
            view->removeEventFilter(this);
            // Sent with the filter taken off, otherwise this call would come straight back here
            // and recurse without end.
            QCoreApplication::sendEvent(view, event);
            view->installEventFilter(this);
            const QColor color = view->property(kBorderColor).value<QColor>();
            if (color.isValid()) {
                QPainter painter(view);
                painter.setPen(QPen(color, 1));
                // The half-pixel inset keeps the stroke inside the view: for 100 by 50 the
                // rectangle is (0.5, 0.5, 99, 49), so a pen of width 1 covers 0 to 100 and 0 to
                // 50.
                painter.drawRect(QRectF(view->rect()).adjusted(0.5, 0.5, -0.5, -0.5));
            }
            // The view has already painted; passing the event on would paint it again over the
            // border.
            return true;
        }
        return false;
    }
};

} // namespace

namespace RVViewAdditions {

QPointF mouseLocation(const QWidget* view)
{
    if (!view)
        return {};
    return view->mapFromGlobal(QCursor::pos());
}

void setColor(QWidget* view, const QColor& color)
{
    if (!view)
        return;
    view->setAutoFillBackground(color.isValid());
    QPalette palette = view->palette();
    palette.setColor(QPalette::Window, color.isValid() ? color : QColor(Qt::transparent));
    view->setPalette(palette);
    // The property keeps the colour as it was given, so color() returns an invalid colour as
    // invalid, where the palette would say transparent.
    view->setProperty("rvBackgroundColor", color);
}

QColor color(const QWidget* view)
{
    return view ? view->property("rvBackgroundColor").value<QColor>() : QColor();
}

void addSuperviewSizedConstraints(QWidget* view)
{
    QWidget* parent = view ? view->parentWidget() : nullptr;
    if (!parent)
        return;
    view->setProperty(kPinned, true);
    if (!parent->property("rvPinFilter").toBool()) {
        parent->setProperty("rvPinFilter", true);
        parent->installEventFilter(new PinFilter(parent));
    }
    // The filter acts only on later resizes, so the present size is applied here.
    view->setGeometry(parent->rect());
}

bool isPinnedToSuperview(const QWidget* view)
{
    return view && view->property(kPinned).toBool();
}

void setBorderWithColor(QWidget* view, const QColor& color)
{
    if (!view)
        return;
    // With an invalid colour the filter stays installed and merely skips the stroke.
    view->setProperty(kBorderColor, color);
    if (!view->property("rvBorderFilter").toBool()) {
        view->setProperty("rvBorderFilter", true);
        view->installEventFilter(new BorderFilter(view));
    }
    view->update();
}

QColor borderColor(const QWidget* view)
{
    return view ? view->property(kBorderColor).value<QColor>() : QColor();
}

void addSubview(QWidget* parent, QWidget* subview, int alignment)
{
    if (!parent || !subview)
        return;
    // setParent hides a widget, hence the show, and pinning needs the parent to be set already.
    subview->setParent(parent);
    subview->show();
    if (alignment == AlignmentFill)
        addSuperviewSizedConstraints(subview);
}

QImage imageRepresentation(QWidget* view)
{
    if (!view)
        return {};
    const bool hidden = view->isHidden();
    QImage image(view->size(), QImage::Format_ARGB32_Premultiplied);
    // Areas the view does not paint stay transparent instead of holding uninitialised pixels.
    image.fill(Qt::transparent);
    view->render(&image, QPoint(), QRegion(), QWidget::DrawWindowBackground | QWidget::DrawChildren);
    view->setHidden(hidden);
    return image;
}

void scrollToBottom(QAbstractScrollArea* area)
{
    if (area)
        area->verticalScrollBar()->setValue(std::max(0, area->verticalScrollBar()->maximum()));
}

void updateTitle(QAction* item, const QString& title)
{
    if (item && !title.isNull())
        item->setText(RVSLocalization::localizedStringForKey(title));
}

void updateKeyEquivalent(QAction* item, const QString& key)
{
    // An empty but non-null key is not skipped: it gives an empty key sequence, which clears the
    // shortcut.
    if (item && !key.isNull())
        item->setShortcut(QKeySequence(key));
}

QImage imageWithCornerRadius(const QImage& image, double radius)
{
    QImage rounded(image.size(), QImage::Format_ARGB32_Premultiplied);
    rounded.fill(Qt::transparent);
    QPainter painter(&rounded);
    painter.setRenderHint(QPainter::Antialiasing);
    painter.setRenderHint(QPainter::SmoothPixmapTransform);
    QPainterPath clip;
    clip.setFillRule(Qt::OddEvenFill);
    // Clipping the drawing leaves the pixels outside the rounded corners transparent.
    clip.addRoundedRect(QRectF(QPointF(0, 0), QSizeF(image.size())), radius, radius);
    painter.setClipPath(clip);
    painter.drawImage(QPointF(0, 0), image);
    return rounded;
}

QString romanNumeral(long long value)
{
    constexpr unsigned long long kLargestRomanNumeral = 100000;
    if (value == 0)
        return QStringLiteral("0");
    static const struct { long long value; const char* symbol; } table[] = {
        {1000, "M"}, {900, "CM"}, {500, "D"}, {400, "CD"}, {100, "C"}, {90, "XC"}, {50, "L"},
        {40, "XL"}, {10, "X"}, {9, "IX"}, {5, "V"}, {4, "IV"}, {1, "I"}};
    QString text = value < 0 ? QStringLiteral("-") : QString();
    // The magnitude as unsigned, so the most negative count cannot overflow; counts too large for
    // a readable numeral (they would be thousands of "M") stay in digits.
    unsigned long long rest = value < 0 ? 0ULL - static_cast<unsigned long long>(value) : static_cast<unsigned long long>(value);
    // 100000 still becomes a hundred "M", while -100001 gives "-100001".
    if (rest > kLargestRomanNumeral)
        return text + QString::number(rest);
    // Greedy, so the table must stay in descending order with the subtractive pairs in place: 1994
    // takes M, CM, XC, IV. With V ahead of IX, 9 would come out as "VIV".
    for (const auto& entry : table)
        while (rest >= static_cast<unsigned long long>(entry.value)) {
            text += QLatin1String(entry.symbol);
            rest -= static_cast<unsigned long long>(entry.value);
        }
    return text;
}

} // namespace RVViewAdditions

QRectF CGRectFit(const QSizeF& source, const QSizeF& fit)
{
    // Also keeps the divisions below from dividing by zero.
    if (source.width() <= 0 || source.height() <= 0 || fit.width() <= 0 || fit.height() <= 0)
        return {};
    // The larger ratio fills the target and crops the other axis. For 400 by 200 into 100 by 100,
    // s is 0.5 and the result is (100, 0, 200, 200).
    const double s = std::max(fit.width() / source.width(), fit.height() / source.height());
    const double x = std::min(std::floor(std::max(0.0, (source.width() * s / 2 - fit.width() / 2) / s)), source.width());
    const double y = std::min(std::floor(std::max(0.0, (source.height() * s / 2 - fit.height() / 2) / s)), source.height());
    // Rounded down to whole pixels and capped so that the rectangle stays inside the source.
    const double w = std::min(std::floor(fit.width() / s), source.width() - x);
    const double h = std::min(std::floor(fit.height() / s), source.height() - y);
    return QRectF(x, y, w, h);
}
