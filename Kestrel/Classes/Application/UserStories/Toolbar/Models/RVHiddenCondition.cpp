/*
 * Decides whether a parameter is hidden by evaluating its condition text against the current
 * values of its effect. The text is first cut into tokens closed by an End marker, then a
 * recursive-descent reader computes the result while it parses, with no syntax tree in between. An
 * empty optional stands for unreadable at each stage and is passed up unchanged; isHidden finally
 * turns it into a log line and false.
 */
#include "Models/RVHiddenCondition.h"

#include "RVCore/Protocols/RVEffectParameterProtocol.h"
#include "RVCore/Protocols/RVImageEffectProtocol.h"
#include "RVFoundation/RVLog.h"

#include <QList>

namespace {

struct Token {
    enum Kind { Name, Number, Compare, And, Or, End } kind;
    QString text;
    double number = 0;
};

std::optional<QList<Token>> tokenize(const QString& s)
{
    QList<Token> tokens;
    int i = 0;
    const int n = int(s.size());
    while (i < n) {
        const QChar c = s[i];
        if (c.isSpace()) {
            ++i;
        } else if (c.isLetter() || c == u'_') {
            // The whole word is taken before the test for a joiner, so "Android" stays a name
            // while "AND" joins in any letter case.
            int j = i;
            while (j < n && (s[j].isLetterOrNumber() || s[j] == u'_'))
                ++j;
            const QString word = s.mid(i, j - i);
            const QString lower = word.toLower();
            if (lower == u"and")
                tokens.append({Token::And, word});
            else if (lower == u"or")
                tokens.append({Token::Or, word});
            else
                tokens.append({Token::Name, word});
            i = j;
        } else if (c.isDigit() || c == u'.' || ((c == u'-' || c == u'+') && i + 1 < n && (s[i + 1].isDigit() || s[i + 1] == u'.'))) {
            int j = i + 1;
            while (j < n && (s[j].isDigit() || s[j] == u'.'))
                ++j;
            bool ok = false;
            const double value = s.mid(i, j - i).toDouble(&ok);
            if (!ok)
                return std::nullopt;
            tokens.append({Token::Number, s.mid(i, j - i), value});
            i = j;
        } else if (s.mid(i, 2) == u"&&") {
            tokens.append({Token::And, QStringLiteral("&&")});
            i += 2;
        } else if (s.mid(i, 2) == u"||") {
            tokens.append({Token::Or, QStringLiteral("||")});
            i += 2;
        } else {
            // Longer operators come first because the first match wins: with "<" ahead of "<=",
            // the text "<=" would give two tokens and the comparison would not parse.
            static const QStringList ops{QStringLiteral("=="), QStringLiteral("!="), QStringLiteral("<="),
                                         QStringLiteral(">="), QStringLiteral("<"), QStringLiteral(">"),
                                         QStringLiteral("=")};
            bool matched = false;
            for (const QString& op : ops)
                if (s.mid(i, op.size()) == op) {
                    tokens.append({Token::Compare, op});
                    i += int(op.size());
                    matched = true;
                    break;
                }
            if (!matched)
                return std::nullopt;
        }
    }
    // The reader looks one token past a name or number, so this marker keeps that index in range.
    tokens.append({Token::End, QString()});
    return tokens;
}

bool compare(double a, const QString& op, double b)
{
    if (op == u"==" || op == u"=")
        return a == b;
    if (op == u"!=")
        return a != b;
    if (op == u"<")
        return a < b;
    if (op == u">")
        return a > b;
    if (op == u"<=")
        return a <= b;
    return a >= b;
}

class Reader {
public:
    Reader(const QList<Token>& tokens, const RVHiddenCondition::Lookup& lookup) : m_t(tokens), m_lookup(lookup) {}

    std::optional<bool> read()
    {
        auto value = orExpr();
        if (!value || m_t[m_i].kind != Token::End)
            return std::nullopt;
        return value;
    }

private:
    std::optional<bool> orExpr()
    {
        auto left = andExpr();
        while (left && m_t[m_i].kind == Token::Or) {
            ++m_i;
            // The right side is parsed even when the left is already true, since its tokens must
            // be consumed; "1 or Missing == 2" is therefore unreadable if Missing is unknown.
            auto right = andExpr();
            if (!right)
                return std::nullopt;
            left = *left || *right;
        }
        return left;
    }
    std::optional<bool> andExpr()
    {
        // Joining terms here, below orExpr, makes "and" bind first: "1 or 0 and 0" is 1 or (0 and
        // 0), which is true; read left to right it would be false.
        auto left = term();
        while (left && m_t[m_i].kind == Token::And) {
            ++m_i;
            auto right = term();
            if (!right)
                return std::nullopt;
            left = *left && *right;
        }
        return left;
    }
    // name op number | number op name | number
    std::optional<bool> term()
    {
        const Token& a = m_t[m_i];
        // A number not followed by a comparison stands alone, and nonzero means true.
        if (a.kind == Token::Number && m_t[m_i + 1].kind != Token::Compare) {
            ++m_i;
            return a.number != 0;
        }
        if (a.kind != Token::Name && a.kind != Token::Number)
            return std::nullopt;
        const Token& op = m_t[m_i + 1];
        // value() supplies End when the index runs past the list, as it does for a lone "Mode",
        // whose two tokens end at index 1.
        const Token& b = m_t.value(m_i + 2, Token{Token::End, QString()});
        if (op.kind != Token::Compare || (b.kind != Token::Name && b.kind != Token::Number) || a.kind == b.kind)
            return std::nullopt;
        m_i += 3;
        const Token& name = a.kind == Token::Name ? a : b;
        const double constant = a.kind == Token::Number ? a.number : b.number;
        const auto value = m_lookup ? m_lookup(name.text) : std::nullopt;
        if (!value)
            return std::nullopt;
        // Operand order is kept, which matters for "2 < Amount": with Amount 5 this is compare(2,
        // "<", 5), true.
        return a.kind == Token::Name ? compare(*value, op.text, constant) : compare(constant, op.text, *value);
    }

    const QList<Token>& m_t;
    const RVHiddenCondition::Lookup& m_lookup;
    int m_i = 0;
};

} // namespace

std::optional<bool> RVHiddenCondition::evaluate(const QString& condition, const Lookup& lookup)
{
    const auto tokens = tokenize(condition);
    if (!tokens || tokens->size() < 2)
        return std::nullopt;
    return Reader(*tokens, lookup).read();
}

bool RVHiddenCondition::isHidden(const QString& condition, const RVImageEffectProtocol& effect)
{
    if (condition.trimmed().isEmpty())
        return false;
    const auto result = evaluate(condition, [&effect](const QString& identifier) -> std::optional<double> {
        if (const RVEffectParameterPtr parameter = effect.parameterWithIdentifier(identifier))
            return parameter->value();
        return std::nullopt;
    });
    if (!result) {
        RV_LOG_WARNING(QStringLiteral("unreadable hidden condition \"%1\" of %2; the parameter stays enabled")
                           .arg(condition, effect.identifier()));
        return false;
    }
    return *result;
}
