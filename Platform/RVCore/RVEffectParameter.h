/*
 * Joins a private copy of a table row with the values a user can change. Panels can work through
 * the protocol interface, while serialize(), apply(), engineValue() and detach() exist only on
 * this class. The link to the parent effect is a plain pointer that is not owned here, and the
 * code tests it before each use.
 */
#pragma once
// A parameter over one row of an effect's table in the engine registry.
#include "RVCore/Protocols/RVEffectParameterProtocol.h"

#include "RVCore/RVVeskIncludes.h"

class RVImageEffect;

class RVEffectParameter final : public RVEffectParameterProtocol {
public:
    RVEffectParameter(const vesk::ParamDef& def, RVImageEffect* parent);

    QString identifier() const override;
    QString name() const override;
    Kind kind() const override;
    RVImageEffectProtocol* parent() const override;
    QString groupIdentifier() const override;

    double value() const override { return m_value; }
    void setValue(double value) override;
    // The limits are given as the table has them and may be in descending order; setValue() sorts
    // them before clamping.
    double minValue() const override { return m_def.min; }
    double maxValue() const override { return m_def.max; }
    double defaultValue() const override { return m_def.def; }
    double visibleMin() const override { return m_def.visibleMin; }
    double visibleMax() const override { return m_def.visibleMax; }
    double visibleValue() const override;
    QList<double> discreteValues() const override;
    QStringList choices() const override;
    QString numberFormat() const override;
    double numberMultiplier() const override { return m_def.numberMultiplier; }
    QString formattedValue() const override;
    QString hiddenCondition() const override;
    QList<QColor> gradientColors() const override;
    int64_t viewControllerType() const override;

    QList<double> listValue() const override { return m_list; }
    void setListValue(const QList<double>& values) override;
    QString textValue() const override { return m_text; }
    void setTextValue(const QString& text) override;

    QVariant optionalData() const override { return m_optionalData; }
    int64_t optionalDataType() const override { return m_optionalDataType; }
    void setOptionalData(const QVariant& data, int64_t type) override;

    RVValueMapper valueMapper() const override { return m_mapper; }
    // Storing a mapper or the preset flag below does not call changed(), as neither alters what
    // the engine reads.
    void setValueMapper(RVValueMapper mapper) { m_mapper = std::move(mapper); }
    bool fillFromPreset() const override { return m_fillFromPreset; }
    void setFillFromPreset(bool fromPreset) override { m_fillFromPreset = fromPreset; }

    void setInContinuousChange(bool continuous) override;
    bool isInContinuousChange() const override { return m_continuous; }

    bool isDefault() const override;
    void reset() override;

    // {"Value", "OptionalDataType", "OptionalData", "ListValue", "TextValue"} (only what is set).
    QVariantMap serialize() const;
    // Applies a serialized entry through the setters (so observers and history see it).
    void apply(const QVariantMap& entry);
    vesk::ParamValue engineValue() const;
    // Must be called before the effect is destroyed if the parameter can outlive it, since
    // m_parent would otherwise dangle.
    void detach() { m_parent = nullptr; }

private:
    // A stored file reference with its path resolved inside the layer's history cache; empty when
    // it names no file there.
    QVariantMap cachedFileInfo(const QVariant& stored) const;

    void changed();

    // Held by value, so the row passed to the constructor need not outlive the parameter.
    vesk::ParamDef m_def;
    RVImageEffect* m_parent;
    double m_value;
    QList<double> m_list;
    QString m_text;
    // An invalid variant means no optional data, and setOptionalData() and reset() then keep the
    // type at kRVOptionalDataTypeNone.
    QVariant m_optionalData;
    int64_t m_optionalDataType = kRVOptionalDataTypeNone;
    RVValueMapper m_mapper;
    bool m_fillFromPreset = false;
    bool m_continuous = false;
};
