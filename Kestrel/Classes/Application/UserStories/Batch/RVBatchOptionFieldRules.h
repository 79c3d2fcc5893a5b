#pragma once
// The rules that keep what is typed into the batch options' fields in range: edges and the box
// in 50..15000 pixels (shown in red outside it), name counters from 1, and the resolution, kept
// in whole pixels per inch whatever unit it is shown in.
#include <QSizeF>
#include <QString>

#include <cstdint>

namespace RVBatchOptionFieldRules {

constexpr double kMinimumEdge = 50;
constexpr double kMaximumEdge = 15000;

// The number a field holds; 0 for none.
double number(const QString& text);
// An edge as typed: the value to store, and whether the text shows in red.
struct Edge {
    double stored = kMinimumEdge;
    bool outOfRange = true;
};
Edge edge(const QString& text);
// The box from its two fields: above 15000 becomes 15000, anything else a whole number of at least 50.
QSizeF box(const QString& width, const QString& height);
// Whether the text of a size field shows in red.
bool outOfRange(const QString& text);
// A field left empty or at 0 or less ends as "1".
bool endsAsOne(const QString& text);
// A name counter as typed: its start value, and the text the field then shows ("1" for 0 or less).
std::int64_t counter(const QString& text, QString* shown);

// The resolution stored from the number shown in `shownUnit` (0 pixels per inch, 1 per centimetre).
double storedResolution(double shown, int shownUnit);
// The text shown for a stored resolution in `unit`.
QString shownResolution(double storedPixelsPerInch, int unit);

} // namespace RVBatchOptionFieldRules
