/*
 * Two plain holders filled at construction: a named set of parameters and a named set of preset
 * values. Neither has setters, so different contents mean a new object.
 */
#pragma once
#include "RVCore/Protocols/RVEffectParametersGroupProtocol.h"
#include "RVCore/Protocols/RVEffectPresetProtocol.h"

class RVEffectParametersGroup final : public RVEffectParametersGroupProtocol {
public:
    RVEffectParametersGroup(QString identifier, QString name, QList<RVEffectParameterPtr> parameters)
        : m_identifier(std::move(identifier)), m_name(std::move(name)), m_parameters(std::move(parameters)) {}
    QString identifier() const override { return m_identifier; }
    QString name() const override { return m_name; }
    QList<RVEffectParameterPtr> parameters() const override { return m_parameters; }
private:
    QString m_identifier, m_name;
    /* The list holds pointers, not copies of the parameters, so a value changed elsewhere is seen
       through the group as well. */
    QList<RVEffectParameterPtr> m_parameters;
};

class RVEffectPreset final : public RVEffectPresetProtocol {
public:
    RVEffectPreset(QString identifier, QString name, QVariantMap values)
        : m_identifier(std::move(identifier)), m_name(std::move(name)), m_values(std::move(values)) {}
    QString identifier() const override { return m_identifier; }
    QString name() const override { return m_name; }
    QVariantMap values() const override { return m_values; }
private:
    QString m_identifier, m_name;
    /* Only carried here: building a preset applies nothing to a parameter. */
    QVariantMap m_values;
};
