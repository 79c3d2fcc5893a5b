/*
 * Wraps one JSON message and carries it out on a reaction. The message supplies type, name and
 * values; a table from the bundle, looked up by type and then name, says which reaction, effect or
 * parameter is meant. commandFromJSON builds the object, and executeCommand combines both sources
 * and picks one of three calls. The table is shared by all commands and consulted at each access,
 * so replacing it also affects commands that already exist.
 */
#include "RVPluginCommand.h"

#include "Service/Protocols/RVUIReactionProtocol.h"

#include "RVFoundation/RVBundle.h"
#include "RVFoundation/RVLog.h"
#include "RVFoundation/RVPropertyList.h"

#include <QJsonDocument>
#include <QJsonObject>
#include <QRegularExpression>
#include <QSizeF>

namespace {

const QString kType = QStringLiteral("type");
const QString kName = QStringLiteral("name");
const QString kIdentifier = QStringLiteral("identifier");
const QString kDeltaValue = QStringLiteral("deltaValue");
const QString kCommandParameters = QStringLiteral("commandParameters");

QVariantMap& table()
{
    // Loaded on first use and kept; a missing file gives an empty table. The reference returned
    // lets setCommandTable replace the contents.
    static QVariantMap commands = [] {
        const QString path = RVBundle::pathForResource(QStringLiteral("KeyboardPluginCommands"), QStringLiteral("plist"));
        return path.isEmpty() ? QVariantMap() : RVPropertyList::readDictionary(path);
    }();
    return commands;
}

// "{3, 2}" as a size; none for any other text.
QVariant sizeFromText(const QString& text)
{
    static const QRegularExpression form(QStringLiteral("^\\s*\\{\\s*([-+0-9.eE]+)\\s*,\\s*([-+0-9.eE]+)\\s*\\}\\s*$"));
    const auto match = form.match(text);
    if (!match.hasMatch())
        return {};
    bool okW = false, okH = false;
    const double w = match.captured(1).toDouble(&okW), h = match.captured(2).toDouble(&okH);
    return okW && okH ? QVariant(QSizeF(w, h)) : QVariant();
}

} // namespace

RVPluginCommand::RVPluginCommand(QVariantMap command, std::shared_ptr<RVUIReactionProtocol> reaction)
    : m_command(std::move(command)), m_reaction(std::move(reaction))
{
}

std::unique_ptr<RVPluginCommand> RVPluginCommand::commandFromJSON(const QString& json, std::shared_ptr<RVUIReactionProtocol> reaction)
{
    return commandFromJSONData(json.toUtf8(), std::move(reaction));
}

std::unique_ptr<RVPluginCommand> RVPluginCommand::commandFromJSONData(const QByteArray& data,
                                                                      std::shared_ptr<RVUIReactionProtocol> reaction)
{
    QJsonParseError error;
    const QJsonDocument document = QJsonDocument::fromJson(data, &error);
    if (error.error != QJsonParseError::NoError) {
        RV_LOG_WARNING(error.errorString());
        return nullptr;
    }
    // Valid JSON that is an array has no named fields and is refused without a log entry.
    if (!document.isObject())
        return nullptr;
    return std::unique_ptr<RVPluginCommand>(new RVPluginCommand(document.object().toVariantMap(), std::move(reaction)));
}

QVariantMap RVPluginCommand::commandTable()
{
    return table();
}

void RVPluginCommand::setCommandTable(const QVariantMap& commands)
{
    table() = commands;
}

QString RVPluginCommand::type() const { return m_command.value(kType).toString(); }
QString RVPluginCommand::name() const { return m_command.value(kName).toString(); }
QString RVPluginCommand::identifier() const { return m_command.value(kIdentifier).toString(); }
float RVPluginCommand::deltaValue() const { return m_command.value(kDeltaValue).toFloat(); }

void RVPluginCommand::setType(const QString& v)
{
    // A null string leaves the stored value as it was, while an empty but non-null one replaces
    // it. The other text setters follow the same rule.
    if (!v.isNull())
        m_command.insert(kType, v);
}

void RVPluginCommand::setName(const QString& v)
{
    if (!v.isNull())
        m_command.insert(kName, v);
}

void RVPluginCommand::setIdentifier(const QString& v)
{
    if (!v.isNull())
        m_command.insert(kIdentifier, v);
}

void RVPluginCommand::setDeltaValue(float v)
{
    m_command.insert(kDeltaValue, double(v));
}

QVariantMap RVPluginCommand::commandParams() const
{
    // Each missing level yields an empty map, so an unknown type or name gives empty identifiers
    // instead of a failure.
    return table().value(type()).toMap().value(name()).toMap();
}

QString RVPluginCommand::reactionID() const { return commandParams().value(QStringLiteral("reactionID")).toString(); }
QString RVPluginCommand::effectdentifier() const { return commandParams().value(QStringLiteral("effectID")).toString(); }
QString RVPluginCommand::parameterIdentifier() const { return commandParams().value(QStringLiteral("parameterID")).toString(); }

double RVPluginCommand::paramCorrectionValue() const
{
    const QVariant v = commandParams().value(QStringLiteral("paramCorrectionValue"));
    // The factor defaults to 1, which leaves the delta unchanged; an entry that states 0 keeps its
    // 0.
    return v.isValid() ? v.toDouble() : 1.0;
}

bool RVPluginCommand::isComand() const
{
    return type() == QLatin1String("command");
}

// Converts the value sent with the message to the kind the table entry names. An invalid result
// means that no usable value came, and commandParameter then falls back on the table.
QVariant RVPluginCommand::jsonCommandParameter() const
{
    const QVariantMap entry = commandParams();
    if (!entry.contains(QStringLiteral("parameterType")) || !m_command.contains(kCommandParameters))
        return {};
    const QString kind = entry.value(QStringLiteral("parameterType")).toString();
    const QVariant value = m_command.value(kCommandParameters);
    if (kind == QLatin1String("NSSize"))
        return sizeFromText(value.toString());
    // Text that is no number becomes 0 here. That is still a valid value, so the table's own
    // parameter does not replace it.
    if (kind == QLatin1String("NSInteger"))
        return value.toLongLong();
    if (kind == QLatin1String("NSString"))
        return value;
    return {};
}

QVariant RVPluginCommand::commandParameter() const
{
    const QVariant converted = jsonCommandParameter();
    // The message's value goes before the table's fixed one. If neither exists the result is
    // invalid, and its toFloat() is 0.
    return converted.isValid() ? converted : commandParams().value(QStringLiteral("param"));
}

QByteArray RVPluginCommand::jsonData() const
{
    return QJsonDocument(QJsonObject::fromVariantMap(m_command)).toJson(QJsonDocument::Compact);
}

QString RVPluginCommand::json() const
{
    return QString::fromUtf8(jsonData());
}

void RVPluginCommand::executeCommand() const
{
    executeCommandWithReaction(m_reaction.get());
}

void RVPluginCommand::executeCommandWithReaction(RVUIReactionProtocol* reaction) const
{
    if (!reaction)
        return;
    // The type decides first: a command passes its parameter on unchanged, and deltaValue plays no
    // part.
    if (isComand()) {
        reaction->reactionIdentifierWithObject(reactionID(), commandParameter());
        return;
    }
    if (!reactionID().isEmpty()) {
        // For other types with a reaction the parameter scales the delta: parameter 0.5 and delta
        // 4 send 2. paramCorrectionValue is not applied on this path.
        const float product = commandParameter().toFloat() * deltaValue();
        reaction->reactionIdentifierWithObject(reactionID(), double(product));
        return;
    }
    // With no reaction named, the change goes to an effect's parameter: delta 2 with a correction
    // of 0.5 sends 1.
    reaction->reactionEffectIdentifier(effectdentifier(), parameterIdentifier(), double(deltaValue()) * paramCorrectionValue());
}
