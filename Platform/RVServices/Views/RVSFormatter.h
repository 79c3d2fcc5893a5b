#pragma once
// A formatter between a field's text and its value, checked on every edit.
#include <QString>
#include <QVariant>

#include <optional>

class RVSFormatter {
public:
    virtual ~RVSFormatter() = default;
    virtual std::optional<QString> stringForObjectValue(const QVariant& value) const = 0;
    // True with `value` set when the text reads as a value; otherwise false with `error` set.
    virtual bool getObjectValue(QVariant* value, const QString& text, QString* error) const = 0;
    virtual bool isPartialStringValid(const QString& partial, QString* error) const = 0;
};

// Whole numbers written in decimal.
class RVSIntegerFormatter : public RVSFormatter {
public:
    QString percentSymbol() const { return QStringLiteral("%"); }
    std::optional<QString> stringForObjectValue(const QVariant& value) const override;
    bool getObjectValue(QVariant* value, const QString& text, QString* error) const override;
    bool isPartialStringValid(const QString& partial, QString* error) const override;
};
