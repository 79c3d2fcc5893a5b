#pragma once
// Checks run on property-list bytes before libplist sees them: the inputs it would crash on, loop
// on or expand without bound are refused here.
#include <QByteArray>

namespace RVPropertyListInputCheck {

// Deeper nesting is refused, in files and in values written.
constexpr int kMaxDepth = 512;

// `maxExpandedBytes`: the most the value read may hold (texts and data), every use of a shared
// object counted.
bool isSafeBinary(const QByteArray& data, qint64 maxExpandedBytes);
bool isSafeXml(const QByteArray& data);

} // namespace RVPropertyListInputCheck
