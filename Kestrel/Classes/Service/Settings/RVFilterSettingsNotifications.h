#pragma once
// What a tuning mode's canvas click tells the editor of the tuned effect; the sender is that effect.
#include <QString>

// The pipette settings got a hot spot (a point in the processor's canvas coordinates).
inline const QString kRVPipetHotSpotNotification = QStringLiteral("kRVPipetHotSpotNotification");
// The vignette settings got an offset (-100..100 across the frame, y up).
inline const QString kRVVignetteOffsetNotification = QStringLiteral("kRVVignetteOffsetNotification");
