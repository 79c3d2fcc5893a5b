#pragma once
// Printing the edited image: rendered at full size and 16 bits, centred on one page that it fits,
// with one margin on all four sides: the widest unprintable border of the paper.
#include <QImage>
#include <QRectF>
#include <QSizeF>
#include <QString>

#include <functional>

class QPrinter;
class RVDocument;

namespace RVDocumentPrinting {

// Paper and imageable area in points, origin at the bottom left of the paper.
double marginForPaper(QSizeF paper, QRectF imageable);

// Prints the image on one page; answers the rectangle it was drawn into (in points on the
// paper, top-left origin), or an empty one with `error` set ("Print error") when it could not.
QRectF printImage(const QImage& image, QPrinter& printer, QString* error = nullptr);

// Renders the document's image for printing; `print` runs on the main thread with it, or with a
// null image and why the render failed.
void renderForPrint(RVDocument& document, std::function<void(const QImage& image, const QString& failure)> print);

// The print command: render, then the print panel (photo job, orientation shown) and the page.
// A render or a print that fails shows the "Print error" alert with the reason.
void printDocument(RVDocument& document);

} // namespace RVDocumentPrinting
