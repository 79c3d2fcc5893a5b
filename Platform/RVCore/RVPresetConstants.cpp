/*
 * Supplies the look and pack extensions, without a leading dot, and the custom group's identifier.
 */
#include "RVCore/RVPresetConstants.h"

QString RVPresetConstants::presetFileExtension() { return QStringLiteral("crvlook"); }
QString RVPresetConstants::presetPackFileExtension() { return QStringLiteral("crvlooks"); }
QString RVPresetConstants::customGroupIdentifier() { return QStringLiteral("Custom"); }
