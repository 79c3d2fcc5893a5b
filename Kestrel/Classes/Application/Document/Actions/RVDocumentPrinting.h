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

// Renders the document's image for printing; `print` runs on the main thread with it (null on
// failure).
void renderForPrint(RVDocument& document, std::function<void(const QImage& image)> print);

// The print command: render, then the print panel (photo job, orientation shown) and the page.
void printDocument(RVDocument& document);

} // namespace RVDocumentPrinting
