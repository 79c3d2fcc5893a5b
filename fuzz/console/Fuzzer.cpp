// libFuzzer target: every input is text a hardware console sent over its link, handed to the link
// as a connection's received text, once without a token and once with one set. Whatever it says,
// it reaches the document only as commands of the bundle's table: reactions and effect parameters
// the table names, with finite steps, and with a token set only in messages carrying it. (An unknown
// command arrives as an empty identifier or an empty filter, which act on nothing.)
#include "Application/UserStories/KeyboardPlugin/RVKeyboardPluginController.h"
#include "Application/UserStories/KeyboardPlugin/RVPluginCommand.h"
#include "Protocols/RVUIReactionProtocol.h"
#include "RVFoundation/RVLog.h"
#include "RVFoundation/RVPropertyList.h"

#include <QCoreApplication>
#include <QSet>

#include <cmath>
#include <cstdint>
#include <cstdlib>
#include <unistd.h>

namespace {

QSet<QString> g_reactions;   // what the table lets a console ask for
QSet<QString> g_parameters;  // "effect/parameter"

class CheckingReaction final : public RVUIReactionProtocol {
public:
    int calls = 0;
    std::uint64_t currentMode() const override { return 0; }
    bool reactionMarkForMode(std::int64_t, std::uint64_t, bool, const QVariant&) override
    {
        ++calls;
        return true;
    }
    bool reactionIdentifierForMode(const QString& identifier, std::uint64_t, bool, const QVariant& object) override
    {
        ++calls;
        if (!identifier.isEmpty() && !g_reactions.contains(identifier))
            std::abort();   // only the table's commands
        if (object.typeId() == QMetaType::Double && std::isnan(object.toDouble()))
            std::abort();
        return true;
    }
    bool reactionEffectIdentifier(const QString& effect, const QString& parameter, double delta) override
    {
        ++calls;
        if ((!effect.isEmpty() || !parameter.isEmpty()) && !g_parameters.contains(effect + QLatin1Char('/') + parameter))
            std::abort();
        if (std::isnan(delta))
            std::abort();
        return true;
    }
    bool reactionResetParameter(const QString& parameter, const QString& effect) override
    {
        ++calls;
        if (!g_parameters.contains(effect + QLatin1Char('/') + parameter))
            std::abort();
        return true;
    }
};

class Delegate final : public RVKeyboardPluginControllerDelegate {
public:
    std::shared_ptr<CheckingReaction> reaction = std::make_shared<CheckingReaction>();
    std::shared_ptr<RVUIReactionProtocol> currentReactionForPluginController() override { return reaction; }
    std::uint64_t currentModeForPluginController() override { return 0; }
};

std::unique_ptr<RVKeyboardPluginController> linkOnAFreePort(const QString& token)
{
    for (int attempt = 0; attempt < 32; ++attempt) {
        const int port = 20000 + (getpid() * 7 + attempt * 131) % 40000;
        if (auto link = RVKeyboardPluginController::makeWithConfiguration(
                {{QStringLiteral("kServicePort"), port}, {QStringLiteral("kServiceToken"), token}}))
            return link;
    }
    std::abort();
}

Delegate g_delegate;
std::unique_ptr<RVKeyboardPluginController> g_open;
std::unique_ptr<RVKeyboardPluginController> g_guarded;

} // namespace

extern "C" int LLVMFuzzerInitialize(int* argc, char*** argv)
{
    static QCoreApplication app(*argc, *argv);
    RVLogSetThreshold(static_cast<RVLogLevel>(int(RVLogLevel::Error) + 1));
    const QVariantMap table = RVPropertyList::readDictionary(QString::fromLocal8Bit(getenv("RV_FUZZ_COMMANDS")));
    if (table.isEmpty())
        std::abort();
    RVPluginCommand::setCommandTable(table);
    for (auto type = table.begin(); type != table.end(); ++type) {
        const QVariantMap names = type.value().toMap();
        for (auto name = names.begin(); name != names.end(); ++name) {
            const QVariantMap entry = name.value().toMap();
            if (entry.contains(QStringLiteral("reactionID")))
                g_reactions.insert(entry.value(QStringLiteral("reactionID")).toString());
            if (entry.contains(QStringLiteral("effectID")))
                g_parameters.insert(entry.value(QStringLiteral("effectID")).toString() + QLatin1Char('/')
                                    + entry.value(QStringLiteral("parameterID")).toString());
        }
    }
    g_open = linkOnAFreePort({});
    g_guarded = linkOnAFreePort(QStringLiteral("s3cret"));
    g_open->setDelegate(&g_delegate);
    g_guarded->setDelegate(&g_delegate);
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* bytes, size_t size)
{
    const QString text = QString::fromUtf8(reinterpret_cast<const char*>(bytes), qsizetype(size));
    g_open->serverDidReceiveString(text, nullptr);
    const int before = g_delegate.reaction->calls;
    g_guarded->serverDidReceiveString(text, nullptr);
    if (g_delegate.reaction->calls != before && !text.contains(QLatin1String("s3cret")))
        std::abort();   // with a token set, nothing acts without it
    return 0;
}
