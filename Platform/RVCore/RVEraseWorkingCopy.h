#pragma once
// The erase tool's work on its working copy (a processor holding a rasterized image): the marking
// layer on top, whose mask says what to erase; the fill of the marked pixels from their
// surroundings, kept as an image layer under the marking; and the hand-over of the result to the
// document's processor.
#include "RVCore/Protocols/RVCoreTypes.h"

#include <QList>
#include <QPointF>
#include <QRectF>
#include <QSizeF>
#include <QString>

#include <functional>

namespace RVEraseWorkingCopy {

// The name the engine gives each erase result.
QString resultLayerName();

// Adds the marking layer on top of `copy` (nothing marked) and makes it the edited layer.
RVLayerPtr makeNewEraseLayer(const RVImageProcessorPtr& copy);
// Nothing is marked on the edited layer (or there is none).
bool isMarkingEmpty(const RVImageProcessorPtr& copy);
// Takes the marking off the edited layer.
void clearEraseLayer(const RVImageProcessorPtr& copy);

// Fills the marked pixels from their surroundings on a worker. On the main thread, once: the
// completion with the new result layer (put under the marking) or null when nothing was marked
// or the copy went away; or, when the engine fails, the error with a title and a message.
void applyErase(const RVImageProcessorPtr& copy, std::function<void(RVLayerPtr result)> completion,
                std::function<void(QString title, QString message)> error);

// Keeps only the newest result: earlier ones below it go (each result holds all earlier fills).
void squashEraseResults(const RVImageProcessorPtr& copy);
// The newest result: the topmost layer that is neither an adjustment nor the initial layer.
RVLayerPtr eraseResult(const RVImageProcessorPtr& copy);

// A new image layer of `target` at `index` holding the pixels of `result`; null when `result`
// holds none or `target` takes no more layers.
RVLayerPtr insertResultCopy(const RVLayerPtr& result, const RVImageProcessorPtr& target, int64_t index);

// A closed lasso in canvas pixels (origin top left) added to the edited layer's marking, as one
// history step named `actionName`; its corners land where a brush at them paints, through the
// crop and its turn. False when the lasso is not a polygon.
bool addPolygonToMarking(const RVImageProcessorPtr& copy, const QList<QPointF>& canvasPoints, const QString& actionName);

// A point of the lasso overlay (view points, y down, overlay bounds `bounds`) in canvas pixels of
// the working copy, for an image of EXIF orientation `orientation` whose visible part `visible`
// (image pixels, origin bottom left) the overlay shows on a canvas of height `canvasHeight`.
QPointF canvasPointForViewPoint(QPointF point, const QRectF& bounds, const QRectF& visible, double canvasHeight,
                                int64_t orientation);

} // namespace RVEraseWorkingCopy
