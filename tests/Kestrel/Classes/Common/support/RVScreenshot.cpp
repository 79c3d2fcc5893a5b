/*
 * Draws a widget that need not be shown into an image and optionally saves it as a PNG.
 */
#include "RVScreenshot.h"

#include "TestPaths.h"

#include <QApplication>
#include <QDir>
#include <QLayout>
#include <QWidget>

namespace rvtest {

QImage renderWidget(QWidget* widget, const QString& name, QString* writtenPath)
{
    if (!widget)
        return {};
    // Without an explicit resize the hint is used, raised to at least 1x1 because a hint can be
    // invalid.
    if (widget->size().isEmpty() || !widget->testAttribute(Qt::WA_Resized))
        widget->resize(widget->sizeHint().expandedTo(QSize(1, 1)));
    widget->ensurePolished();
    if (widget->layout())
        widget->layout()->activate();
    QCoreApplication::processEvents();
    QImage image(widget->size() * widget->devicePixelRatioF(), QImage::Format_ARGB32_Premultiplied);
    // With the ratio set, render() paints in logical coordinates onto the larger pixel grid.
    image.setDevicePixelRatio(widget->devicePixelRatioF());
    // A new QImage has undefined pixels, so areas the widget leaves unpainted need a fill.
    image.fill(QColor(24, 24, 26));
    widget->render(&image);
    if (!name.isEmpty()) {
        const QString folder = outputPath(QStringLiteral("screenshots"));
        QDir().mkpath(folder);
        const QString path = QDir(folder).filePath(name + QStringLiteral(".png"));
        if (image.save(path) && writtenPath)
            *writtenPath = path;
    }
    return image;
}

} // namespace rvtest
