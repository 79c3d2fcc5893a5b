#pragma once
// The dodge-and-burn tool of mode 1003: the brush state (erase, dodge, burn) with a radius,
// strength and softness remembered per state, and the engine work of a stroke. The filter layer
// "DodgeBurnAdjustmentLayer" holds the tone layer (its first sublayer: Overlay, the amount); the
// painted layer is the tone layer's last sublayer, whose mask the brush moves above (dodge) or
// below (burn) its neutral middle, or back to it (erase).
#include "RVBaseSettings.h"
#include "RVFilterSettingsProtocol.h"

#include "../Protocols/RVAppStateNotifications.h"
#include "RVCore/RVMaskBrushController.h"

#include <QPointF>
#include <QSizeF>
#include <QString>

#include <cmath>
#include <cstdint>
#include <memory>

// Posted by the settings, with the settings as sender.
inline const QString RVDodgeBurnStateDidChangeNotification = QStringLiteral("RVDodgeBurnStateDidChangeNotification");
inline const QString RVDodgeBurnStrengthDidChangeNotification = QStringLiteral("RVDodgeBurnStrengthDidChangeNotification");
// A preset was set on a layer: the painted mask goes back to neutral.
inline const QString RVLayerPresetDidSet = QStringLiteral("RVLayerPresetDidSet");

// One brush event as the canvas delivers it.
struct RVDodgeBurnBrushValues {
    std::uint64_t drawingState = 0;   // 0 begins, 1 continues, 2 ends a stroke
    QPointF point;                    // relative to the image
    double scale = 1;                 // the canvas scale
    QSizeF canvasSize;                // the working processor's
    bool lowResPreview = false;
};

class RVDodgeBurnSettings : public RVFilterSettingsProtocol, public RVBaseSettings {
public:
    enum State : std::uint64_t { Erase = 0, Dodge = 1, Burn = 2 };
    static inline const QString kFilterLayerIdentifier = QStringLiteral("DodgeBurnAdjustmentLayer");

    RVDodgeBurnSettings();
    ~RVDodgeBurnSettings() override;

    std::uint64_t state() const { return m_state; }
    // Takes the new state's remembered values; posts both notifications every time.
    void setState(std::uint64_t state);
    double strength() const { return m_strength; }
    // Clamped (radius 5..200, strength 1..100, softness 0..100), kept for the current state and
    // announced; the same value again does nothing. Erase always paints at strength 100.
    void setBrushRadius(double radius) override;
    void setStrength(double strength);
    void setSoftness(double softness) override;
    // Steps of 6 radius points, 5 strength points (dodge and burn only) and 10 softness points.
    void changeBrushRadiusWithStep(std::int64_t step);
    void changeStrengthWithStep(std::int64_t step);
    void changeSoftnessWithStep(std::int64_t step);
    // The keys step by whole units here.
    void stepBrushSize(double step) override { changeBrushRadiusWithStep(std::int64_t(std::trunc(step))); }
    void stepBrushSoftness(double step) override { changeSoftnessWithStep(std::int64_t(std::trunc(step))); }
    // Shift with the brackets steps the strength here.
    bool shiftedBracketsStepSoftness() const override { return false; }

    double strengthForState(std::uint64_t state) const;
    double radiusForState(std::uint64_t state) const;
    double softnessForState(std::uint64_t state) const;

    // Relative to the shorter canvas side at the canvas scale; 0 when there is no canvas or the
    // scale is 0 or not a number, so that nothing is painted.
    static float relativeRadius(double radius, QSizeF canvasSize, double scale);
    // The step name of a stroke begun in `state`.
    static QString strokeActionName(std::uint64_t state);

    // The filter layer is what the editor binds; the tone layer is its first sublayer.
    RVLayerPtr toneLayer() const;
    // The painted layer: the tone layer's last sublayer, null when there is none.
    RVLayerPtr dodgeBurnLayer() const;
    QCursor dodgeBurnCursor() const;
    // The painted layer's brush, made for it on first use.
    RVMaskBrushController* brushController();

    void prepareDodgeLayer();
    void resetDodgeBurnMask();
    void updateWithValues(const RVDodgeBurnBrushValues& values);

private:
    double& storedRadius();
    double& storedSoftness();
    void activateLayers(const RVLayerPtr& tone, const RVLayerPtr& painted);
    void post(const QString& name);

    std::uint64_t m_state = Dodge;
    double m_strength = 50;
    double m_dodgeRadius = 50, m_burnRadius = 50, m_eraseRadius = 50;
    double m_dodgeStrength = 50, m_burnStrength = 50;
    double m_dodgeSoftness = 100, m_burnSoftness = 100, m_eraseSoftness = 100;
    std::unique_ptr<RVMaskBrushController> m_brush;
    RVObserverRegistration m_presetObservation;
};
