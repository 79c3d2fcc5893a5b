#pragma once
// One parameter of an effect: a number in a range (with the part a slider shows), or a colour,
// curve or text held in its list or text value, plus optional data an editor stores (files,
// curve points, presets). Changes post kRVEffectParameterDidChange from the effect and become
// history steps.
#include "RVCore/Protocols/RVCoreTypes.h"

#include <QColor>
#include <QList>
#include <QString>
#include <QVariant>

#include <functional>

// direction 0 maps stored look values into this parameter's range, 1 the other way.
using RVValueMapper = std::function<double(int direction, double value)>;

// Optional data kinds: 1 curve points, 3 markers and points (picked colours), 4 a file path, 5 a
// dictionary with the path ("RVParameterOptionalDataPathKey") and the shown name
// ("RVParameterOptionalDataOrigFileNameKey").
inline constexpr int kRVOptionalDataTypeNone = 0;
inline constexpr int kRVOptionalDataTypeMarkedPoints = 3;
inline constexpr int kRVOptionalDataTypeFilePath = 4;
inline constexpr int kRVOptionalDataTypeFileInfo = 5;

class RVEffectParameterProtocol {
public:
    enum class Kind { Scalar, Integer, Toggle, Choice, Color, Curve, Text };

    virtual ~RVEffectParameterProtocol() = default;

    virtual QString identifier() const = 0;
    virtual QString name() const = 0;
    virtual Kind kind() const = 0;
    virtual RVImageEffectProtocol* parent() const = 0;   // the effect; null once detached
    virtual QString groupIdentifier() const = 0;

    virtual double value() const = 0;
    virtual void setValue(double value) = 0;             // clamped into [minValue, maxValue]
    virtual double minValue() const = 0;
    virtual double maxValue() const = 0;
    virtual double defaultValue() const = 0;
    virtual double visibleMin() const = 0;
    virtual double visibleMax() const = 0;
    // The value as a slider over [visibleMin, visibleMax] shows it (clamped to that part).
    virtual double visibleValue() const = 0;
    virtual QList<double> discreteValues() const = 0;    // empty: continuous
    virtual QStringList choices() const = 0;
    virtual QString numberFormat() const = 0;            // printf form, e.g. "%.0f"
    virtual double numberMultiplier() const = 0;         // shown = value × multiplier
    virtual QString formattedValue() const = 0;
    virtual QString hiddenCondition() const = 0;         // e.g. "Mode == 1"; empty: never hidden
    virtual QList<QColor> gradientColors() const = 0;    // slider track stops; empty: plain
    virtual int64_t viewControllerType() const = 0;      // which control a panel shows

    // Colour (r, g, b in 0..1) and curve (x0, y0, x1, y1 ...) values.
    virtual QList<double> listValue() const = 0;
    virtual void setListValue(const QList<double>& values) = 0;
    virtual QString textValue() const = 0;
    virtual void setTextValue(const QString& text) = 0;

    virtual QVariant optionalData() const = 0;
    virtual int64_t optionalDataType() const = 0;
    virtual void setOptionalData(const QVariant& data, int64_t type) = 0;

    virtual RVValueMapper valueMapper() const = 0;       // may be empty
    virtual bool fillFromPreset() const = 0;
    virtual void setFillFromPreset(bool fromPreset) = 0;

    // A slider drag: every change between true and false becomes one history step.
    virtual void setInContinuousChange(bool continuous) = 0;
    virtual bool isInContinuousChange() const = 0;

    virtual bool isDefault() const = 0;
    virtual void reset() = 0;
};
