#pragma once
// Command controls: a widget or action that carries its command identifier (the "rvIdentifier"
// property, else its object name) takes its enabled and hidden states from the validator, that is
// from the UI rules narrowed by the command's row of the command table. Without a validator (no
// document) the answers fall back to no: disabled and shown.
#include <cstdint>

class QObject;
class RVUIValidatorProtocol;

namespace RVControlValidation {

std::int64_t mark(const QObject* control);
void enableValidate(QObject* control, RVUIValidatorProtocol* validator);
void hiddenValidate(QObject* control, RVUIValidatorProtocol* validator);
// Enabled first, then hidden.
void validate(QObject* control, RVUIValidatorProtocol* validator);

} // namespace RVControlValidation
