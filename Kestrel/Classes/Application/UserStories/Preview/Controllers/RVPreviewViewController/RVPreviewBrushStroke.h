#pragma once
// The brush stroke pipeline of the canvas: each pointer event of a painting mode becomes one step on
// the edited layer's brush (mask brush and erase brush), with the tool's radius, opacity and
// softness and, when the settings ask for it, the pen pressure.
#include "RVCore/RVMaskBrushController.h"

#include <QPointF>
#include <QSizeF>
#include <QString>

#include <cstdint>
#include <functional>

class RVBaseSettings;
class RVHistoryManagerProtocol;

class RVPreviewBrushStroke {
public:
    enum DrawingState : std::uint32_t { Begin = 0, Move = 1, End = 2 };

    // What one step reads from the canvas and the tools.
    struct Context {
        RVMaskBrushController* brush = nullptr;     // the edited layer's brush; none: no effect
        const RVBaseSettings* settings = nullptr;   // the brush settings
        bool eraseBrush = false;                    // the brush settings' erase flag
        bool eraseMode = false;                     // the erase tool (mode 5) paints
        bool eraseToolEraseBrush = false;
        double eraseToolRadius = 0;
        QSizeF canvasSize;                          // the working processor's
        bool shiftPressed = false;
        bool lowResPreview = false;
        QString layerName;
        RVHistoryManagerProtocol* history = nullptr;
    };

    void drawAtPoint(QPointF point, double scale, double pressure, DrawingState state, const Context& context);
    double lastPressure() const { return m_lastPressure; }
    void setLastPressure(double pressure) { m_lastPressure = pressure; }
    // Called at every step so that an older low-resolution render is dropped.
    void setStepHandler(std::function<void()> handler) { m_step = std::move(handler); }

private:
    double m_lastPressure = 0;
    std::function<void()> m_step;
};
