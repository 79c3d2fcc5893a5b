/*
 * Keeps the brush values of the dodge, burn and erase states and turns canvas events into strokes
 * on a painted mask. A stroke's first event readies the layers, opens the history step and starts
 * the brush; later ones feed it points until the end event closes it. The tone layer's enabled
 * flag carries state between methods: preparing or resetting the mask switches it off, and the
 * next stroke start sees that and sets the layers up again. The layers are looked up afresh from
 * the bound layer, so the brush is checked against the current painted layer.
 */
#include "RVDodgeBurnSettings.h"

#include "RVBrushCursor.h"

#include "RVCore/Protocols/RVEffectParameterProtocol.h"
#include "RVCore/Protocols/RVHistoryManagerProtocol.h"
#include "RVCore/Protocols/RVImageEffectProtocol.h"
#include "RVCore/Protocols/RVLayerProtocol.h"
#include "RVCore/Protocols/RVMaskProtocol.h"
#include "RVCore/RVBlendMode.h"

#include <algorithm>
#include <cmath>

namespace {
constexpr double kRadiusMin = 5, kRadiusMax = 200;
constexpr double kStrengthMin = 1, kStrengthMax = 100;
constexpr double kSoftnessMin = 0, kSoftnessMax = 100;
constexpr unsigned char kNeutralMask = 128;   // the painted mask's 0.5: no change

// Single precision, clamped; not a number becomes the upper bound.
double stepped(double sum, double low, double high)
{
    const float value = float(sum);
    // Tested before the clamp, because std::clamp would hand a NaN back unchanged.
    if (std::isnan(value))
        return high;
    return std::clamp(double(value), low, high);
}
} // namespace

RVDodgeBurnSettings::RVDodgeBurnSettings()
{
    // The first two numbers repeat the clamp limits above and the third the starting value of the
    // members, so they have to change together.
    m_sizeValues = {5, 200, 50};
    m_softnessValues = {0, 100, 100};
    m_brushRadius = m_dodgeRadius;
    m_strength = m_dodgeStrength;
    m_softness = m_dodgeSoftness;
    // The callback captures this. Its registration is the last member declared, so it is destroyed
    // before the brush that the callback uses.
    m_presetObservation = RVNotificationCenter::defaultCenter().observe(RVLayerPresetDidSet, nullptr,
                                                                       [this](const RVNotification&) { resetDodgeBurnMask(); });
}

RVDodgeBurnSettings::~RVDodgeBurnSettings() = default;

void RVDodgeBurnSettings::post(const QString& name)
{
    RVNotificationCenter::defaultCenter().post(name, this);
}

double& RVDodgeBurnSettings::storedRadius()
{
    // Returns a reference so that the setter can write into the current state's slot; anything but
    // Erase and Burn uses the dodge slot.
    return m_state == Erase ? m_eraseRadius : m_state == Burn ? m_burnRadius : m_dodgeRadius;
}

double& RVDodgeBurnSettings::storedSoftness()
{
    return m_state == Erase ? m_eraseSoftness : m_state == Burn ? m_burnSoftness : m_dodgeSoftness;
}

void RVDodgeBurnSettings::setState(std::uint64_t state)
{
    if (state > Burn)
        state = Dodge;
    if (state != m_state) {
        // The state changes before the setters run, because they store into the slot of the
        // current state. The other way round, going from Dodge to Burn would overwrite the dodge
        // values with the burn ones.
        m_state = state;
        setStrength(strengthForState(state));
        setBrushRadius(radiusForState(state));
        setSoftness(softnessForState(state));
    }
    post(RVDodgeBurnStateDidChangeNotification);
    post(RVCursorDidChangeNotification);
}

void RVDodgeBurnSettings::setBrushRadius(double radius)
{
    if (radius == m_brushRadius || std::isnan(radius))
        return;
    m_brushRadius = std::clamp(radius, kRadiusMin, kRadiusMax);
    storedRadius() = m_brushRadius;
    post(RVCursorDidChangeNotification);
}

void RVDodgeBurnSettings::setStrength(double strength)
{
    if (strength == m_strength || std::isnan(strength))
        return;
    m_strength = std::clamp(strength, kStrengthMin, kStrengthMax);
    // Erase has no slot of its own, so the 100 it takes on entry leaves the dodge and burn
    // strengths as they were.
    if (m_state == Dodge)
        m_dodgeStrength = m_strength;
    else if (m_state == Burn)
        m_burnStrength = m_strength;
    post(RVDodgeBurnStrengthDidChangeNotification);
}

void RVDodgeBurnSettings::setSoftness(double softness)
{
    if (softness == m_softness || std::isnan(softness))
        return;
    m_softness = std::clamp(softness, kSoftnessMin, kSoftnessMax);
    storedSoftness() = m_softness;
    post(RVCursorDidChangeNotification);
}

void RVDodgeBurnSettings::changeBrushRadiusWithStep(std::int64_t step)
{
    // One step is 12 * 0.5 = 6, so two steps from 50 give 62, and a step up from 198 stops at 200.
    setBrushRadius(stepped(m_brushRadius + double(step) * 12 * 0.5, kRadiusMin, kRadiusMax));
}

void RVDodgeBurnSettings::changeStrengthWithStep(std::int64_t step)
{
    if (m_state == Dodge || m_state == Burn)
        setStrength(stepped(m_strength + double(step) * 5, kStrengthMin, kStrengthMax));
}

void RVDodgeBurnSettings::changeSoftnessWithStep(std::int64_t step)
{
    setSoftness(stepped(m_softness + double(step) * 10, kSoftnessMin, kSoftnessMax));
}

double RVDodgeBurnSettings::strengthForState(std::uint64_t state) const
{
    return state == Dodge ? m_dodgeStrength : state == Burn ? m_burnStrength : 100;
}

double RVDodgeBurnSettings::radiusForState(std::uint64_t state) const
{
    return state == Erase ? m_eraseRadius : state == Burn ? m_burnRadius : m_dodgeRadius;
}

double RVDodgeBurnSettings::softnessForState(std::uint64_t state) const
{
    return state == Erase ? m_eraseSoftness : state == Burn ? m_burnSoftness : m_dodgeSoftness;
}

float RVDodgeBurnSettings::relativeRadius(double radius, QSizeF canvasSize, double scale)
{
    const float width = float(canvasSize.width());
    const float height = float(canvasSize.height());
    // For radius 50 on a 4000 x 2000 canvas at scale 0.5 the result is 50 / 2000 / 0.5 = 0.05. The
    // negated comparisons below also catch NaN, which fails every ordering test.
    const float shorter = std::isnan(width) ? height : std::min(width, height);
    // An empty canvas or a zero scale would give an infinite brush.
    if (!(shorter > 0) || !(scale > 0) || !std::isfinite(shorter) || !std::isfinite(scale))
        return 0;
    const float r = float(radius / double(shorter) / scale);
    return std::isfinite(r) && r > 0 ? r : 0;
}

QString RVDodgeBurnSettings::strokeActionName(std::uint64_t state)
{
    switch (state) {
    case Erase: return QStringLiteral("Dodge & Burn: Brush Erase");
    case Dodge: return QStringLiteral("Dodge & Burn: Brush Lighten");
    case Burn: return QStringLiteral("Dodge & Burn: Brush Darken");
    default: return {};
    }
}

RVLayerPtr RVDodgeBurnSettings::toneLayer() const
{
    const RVLayerPtr bound = layer();
    // A bound layer with another identifier is taken to be the tone layer itself.
    if (!bound || bound->identifier() != kFilterLayerIdentifier)
        return bound;
    const RVLayerList subs = bound->subLayers();
    return subs.isEmpty() ? nullptr : subs.first();
}

RVLayerPtr RVDodgeBurnSettings::dodgeBurnLayer() const
{
    const RVLayerPtr tone = toneLayer();
    const RVLayerList subs = tone ? tone->subLayers() : RVLayerList();
    return subs.isEmpty() ? nullptr : subs.last();
}

QCursor RVDodgeBurnSettings::dodgeBurnCursor() const
{
    const unsigned type = m_state == Dodge ? RVBrushCursor::Plus : m_state == Burn ? RVBrushCursor::Minus : RVBrushCursor::None;
    // The cursor takes a diameter, hence twice the radius.
    return RVBrushCursor::brushCursorWithDiameter(2 * m_brushRadius, m_softness, type);
}

RVMaskBrushController* RVDodgeBurnSettings::brushController()
{
    const RVLayerPtr painted = dodgeBurnLayer();
    if (!painted) {
        m_brush.reset();
        return nullptr;
    }
    // A brush belongs to one painted layer. When the binding moves to another layer the old brush
    // is replaced, and without a painted layer it is dropped.
    if (!m_brush || m_brush->layer() != painted)
        m_brush = std::make_unique<RVMaskBrushController>(painted);
    return m_brush.get();
}

void RVDodgeBurnSettings::prepareDodgeLayer()
{
    const RVLayerPtr painted = dodgeBurnLayer();
    const RVMaskPtr mask = painted ? painted->mask() : nullptr;
    // A layer that already reports a mask keeps its painting; only the first stroke on it gets the
    // neutral fill.
    if (!mask || painted->hasMask())
        return;
    // Switched off so that updateWithValues finds the tone layer disabled and calls
    // activateLayers.
    if (const RVLayerPtr tone = toneLayer())
        tone->setEnabled(false);
    mask->fill(kNeutralMask);
    mask->setEnabled(true);
}

void RVDodgeBurnSettings::resetDodgeBurnMask()
{
    const RVLayerPtr painted = dodgeBurnLayer();
    const RVMaskPtr mask = painted ? painted->mask() : nullptr;
    if (!mask)
        return;
    if (const RVLayerPtr tone = toneLayer())
        tone->setEnabled(false);
    // An open stroke is ended before the refill, so it cannot go on over the neutral mask.
    if (m_brush)
        m_brush->endStroke();
    mask->fill(kNeutralMask);
    mask->setEnabled(true);
}

void RVDodgeBurnSettings::activateLayers(const RVLayerPtr& tone, const RVLayerPtr& painted)
{
    // Both layers must be non-null; the caller has checked. If the tone layer has a single
    // sublayer, it is also the painted one, and the values set further down replace the 1 given
    // here.
    const RVLayerList subs = tone->subLayers();
    if (!subs.isEmpty()) {
        const QList<RVImageEffectPtr> effects = subs.first()->effects();
        if (!effects.isEmpty())
            for (const RVEffectParameterPtr& p : effects.first()->parameters())
                p->setValue(1);
    }
    const QList<RVImageEffectPtr> effects = painted->effects();
    if (!effects.isEmpty())
        for (const RVEffectParameterPtr& p : effects.first()->parameters())
            p->setValue(p->identifier() == QLatin1String("A") ? 1 : 0);
    tone->setBlendMode(RVBlendModeType::Overlay);
    // Enabled last, once the parameters and the blend mode are in place.
    tone->setEnabled(true);
}

void RVDodgeBurnSettings::updateWithValues(const RVDodgeBurnBrushValues& values)
{
    switch (values.drawingState) {
    case 1: {
        // A continuing stroke never creates a brush: if the painted layer has changed since the
        // start, the point is ignored.
        RVMaskBrushController* brush = m_brush && m_brush->layer() == dodgeBurnLayer() ? m_brush.get() : nullptr;
        const float r = relativeRadius(m_brushRadius, values.canvasSize, values.scale);
        if (brush && r > 0)
            brush->updateAtRelativePoint(values.point, r, m_state == Erase ? 100 : m_strength, m_softness);
        return;
    }
    case 0: {
        prepareDodgeLayer();
        const RVLayerPtr tone = toneLayer();
        const RVLayerPtr painted = dodgeBurnLayer();
        RVMaskBrushController* brush = brushController();
        // Leaves before the history is touched, so beginContinuousChange below is always paired
        // with its end.
        if (!tone || !painted || !brush)
            return;
        // A stroke whose end event never came is closed here, before the new step is registered.
        if (brush->strokeInProgress())
            brush->endStroke();
        const RVHistoryManagerPtr history = painted->historyManager();
        // The first stroke's set-up belongs to its step.
        if (history) {
            history->registerHistoryWithActionName(strokeActionName(m_state));
            history->beginContinuousChange();
        }
        if (!tone->isEnabled())
            activateLayers(tone, painted);
        brush->setBrushMode(m_state == Burn ? RVMaskBrushController::BrushMode::Darken
                            : m_state == Dodge ? RVMaskBrushController::BrushMode::Lighten
                                               : RVMaskBrushController::BrushMode::Neutral);
        brush->setStrokeActionName(strokeActionName(m_state));
        brush->beginStrokeUpdatePreview(values.lowResPreview);
        if (history)
            history->endContinuousChange();
        return;
    }
    // Any value other than 0 and 1 ends the stroke. The brush is used without comparing layers, so
    // a stroke begun on an earlier layer is closed as well.
    default:
        // The brush holds its step open until the stroke ends: ending it here makes the stroke
        // one undoable step as soon as the pointer is released.
        if (m_brush)
            m_brush->endStroke();
        return;
    }
}
