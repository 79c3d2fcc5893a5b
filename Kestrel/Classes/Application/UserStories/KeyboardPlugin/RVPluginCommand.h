#pragma once
// One message of the hardware console: a JSON object naming a command of the bundle's table
// "KeyboardPluginCommands" by its "type" and "name". Executed, it becomes a command of the command
// layer ("reactionID") or a step of one filter parameter of the active layer ("effectID" and
// "parameterID"), through the reaction of the current document.
#include <QByteArray>
#include <QString>
#include <QVariant>
#include <QVariantMap>

#include <memory>

class RVUIReactionProtocol;

class RVPluginCommand {
public:
    // None for text that is not a JSON object.
    static std::unique_ptr<RVPluginCommand> commandFromJSON(const QString& json, std::shared_ptr<RVUIReactionProtocol> reaction);
    static std::unique_ptr<RVPluginCommand> commandFromJSONData(const QByteArray& data,
                                                                std::shared_ptr<RVUIReactionProtocol> reaction);
    // The command table, read once from the bundle; tests replace it.
    static QVariantMap commandTable();
    static void setCommandTable(const QVariantMap& table);

    QString type() const;
    QString name() const;
    QString identifier() const;
    float deltaValue() const;   // 0 when absent
    void setType(const QString& v);
    void setName(const QString& v);
    void setIdentifier(const QString& v);
    void setDeltaValue(float v);

    QVariantMap commandParams() const;   // the table entry of the type and name; empty when none
    QString reactionID() const;
    QString effectdentifier() const;
    QString parameterIdentifier() const;
    double paramCorrectionValue() const;   // 1 when absent
    bool isComand() const;                 // "type" is "command"
    QVariant commandParameter() const;     // the converted "commandParameters", else the entry's "param"
    QVariant jsonCommandParameter() const;

    QByteArray jsonData() const;
    QString json() const;
    void executeCommand() const;
    void executeCommandWithReaction(RVUIReactionProtocol* reaction) const;

private:
    RVPluginCommand(QVariantMap command, std::shared_ptr<RVUIReactionProtocol> reaction);
    QVariantMap m_command;
    std::shared_ptr<RVUIReactionProtocol> m_reaction;
};
