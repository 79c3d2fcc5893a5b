#pragma once
// The hidden conditions of effect parameters ("Mode == 1", "Amount > 0 and Mode != 2", "1"), read by
// a small fixed grammar: comparisons of a parameter of the same effect with a number, joined by
// "and"/"or" ("&&", "||"; "and" binds first), or a lone number. Nothing else is accepted: a
// condition the grammar does not read answers "not hidden" and is logged.
#include <QString>

#include <functional>
#include <optional>

class RVImageEffectProtocol;

class RVHiddenCondition {
public:
    // The value of a parameter by identifier; empty for an unknown one.
    using Lookup = std::function<std::optional<double>(const QString& identifier)>;

    // The result, or empty when the text is not in the grammar or names an unknown parameter.
    static std::optional<bool> evaluate(const QString& condition, const Lookup& lookup);
    // True when the condition holds for the effect's parameters; false for an empty condition and
    // for one that cannot be read (logged).
    static bool isHidden(const QString& condition, const RVImageEffectProtocol& effect);
};
