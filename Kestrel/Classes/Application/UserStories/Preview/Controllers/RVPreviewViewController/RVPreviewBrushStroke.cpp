/*
 * Turns begin, move and end events into calls on the edited layer's brush. Begin opens a stroke,
 * Move paints at a point with a radius relative to the canvas, and End applies feather and
 * density. The last pressure is kept between events, so tiny changes of the pen do not alter the
 * stroke.
 */
#include "RVPreviewBrushStroke.h"

#include "Service/Settings/RVBaseSettings.h"

#include "RVCore/Protocols/RVHistoryManagerProtocol.h"
#include "RVServices/RVSLocalization.h"

#include <algorithm>
#include <cmath>

void RVPreviewBrushStroke::drawAtPoint(QPointF point, double scale, double pressure, DrawingState state,
                                       const Context& c)
{
    // Runs before the checks below, so an event without a brush still counts as a step.
    if (m_step)
        m_step();
    RVMaskBrushController* brush = c.brush;
    if (!brush || !c.settings)
        return;
    bool erase = c.eraseBrush;
    double radius = c.settings->brushRadius();
    double softness = c.settings->softness();
    double opacity = c.settings->opacity();
    bool penOpacity = c.settings->penAdjustOpacity();
    bool penRadius = c.settings->penAdjustRadius();
    if (c.eraseMode) {
        // The erase tool marks at full strength with a hard edge, whatever the brush says.
        erase = c.eraseToolEraseBrush;
        radius = c.eraseToolRadius;
        opacity = 100;
        softness = 0;
        penOpacity = penRadius = false;
        pressure = 0;
    }
    switch (state) {
    case End:
        // endStroke is not called here; the next Begin does that, unless Shift goes on with the
        // stroke under the same erase flag.
        brush->applyFeatherAndDensity();
        return;
    case Begin:
        // With Shift held a click goes on with the open stroke.
        if (brush->strokeInProgress() && brush->eraseMode() == erase && c.shiftPressed)
            return;
        brush->endStroke();
        brush->setEraseMode(erase);
        brush->beginStrokeUpdatePreview(c.lowResPreview);
        return;
    case Move:
        break;
    }
    if (brush->eraseMode() != erase) {
        brush->endStroke();
        brush->setEraseMode(erase);
        brush->beginStrokeUpdatePreview(c.lowResPreview);
    }
    const float shorter = std::min(float(c.canvasSize.width()), float(c.canvasSize.height()));
    if (shorter <= 0 || scale <= 0)
        return;
    // Pixels become a fraction of the shorter side, then the zoom is divided out: radius 50 on a
    // side of 1000 at scale 0.5 gives 0.05, then 0.1.
    float r = float(radius) / shorter;
    r = float(r / scale);
    // Changes of 0.01 or less are ignored: after 0.50, a pressure of 0.505 still paints with 0.50.
    if (std::abs(m_lastPressure - pressure) > 0.01)
        m_lastPressure = pressure;
    float o = float(opacity);
    if (penOpacity)
        o = float(m_lastPressure * o);
    if (penRadius)
        r = float(m_lastPressure * r);
    if (r == 0)
        return;
    if (c.shiftPressed && c.history)
        c.history->registerHistoryWithActionName(
            RVSLocalization::localizedStringForKey(QStringLiteral("%@: Brush Stroke")).replace(QStringLiteral("%@"), c.layerName));
    brush->updateAtRelativePoint(point, r, o, softness);
}
