#pragma once
// The notice before the first save: the package keeps the whole edit, Export writes a plain image.
// It is shown once ever; the answer is true for "Continue".
#include <QString>

#include <functional>

namespace RVDocumentSaveNotice {

inline const QString kSaveWarningWasShowKey = QStringLiteral("RVSaveWarningWasShowKey");

// Asks the user (message, informative text, buttons); true for the first button.
using Ask = std::function<bool(const QString& message, const QString& informative, const QString& continueTitle,
                               const QString& cancelTitle)>;

QString informativeText(const QString& packageExtension);
// True to go on with the save. The default is stored before asking, so Cancel still ends the notice.
bool showAlertBeforeSaving(const QString& packageExtension, const Ask& ask = {});

} // namespace RVDocumentSaveNotice
