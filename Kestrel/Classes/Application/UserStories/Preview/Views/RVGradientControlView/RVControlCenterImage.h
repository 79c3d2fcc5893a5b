#pragma once
// The centre handle of the on-canvas controls: the bundle's "control_center" image, or a drawn
// white ring of the same part when the bundle has none.
#include <QImage>

QImage RVControlCenterImage();
