#pragma once
// Checks run on property-list bytes before libplist sees them: the inputs it would crash on, loop
// on or expand without bound are refused here.
#include <QByteArray>

namespace RVPropertyListInputCheck {

// Deeper nesting is refused, in files and in values written.
constexpr int kMaxDepth = 512;

bool isSafeBinary(const QByteArray& data);
bool isSafeXml(const QByteArray& data);

} // namespace RVPropertyListInputCheck
