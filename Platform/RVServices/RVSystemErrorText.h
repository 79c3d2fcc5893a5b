#pragma once
// What a user reads for a failed file operation: the reason the system gave (its errno), with a
// full disk and a used-up quota named plainly.
#include <QString>

namespace RVSystemErrorText {

// "The disk is full.", "The disk quota is used up.", else the system's text for `errnoValue`
// ("Permission denied."); empty for 0.
QString describe(int errnoValue);

} // namespace RVSystemErrorText
