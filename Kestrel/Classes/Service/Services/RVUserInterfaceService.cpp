/*
 * Answers what a command is called, which key triggers it and how it behaves in a mode. A key or a
 * UI element is first turned into a mark; the mark and the mode are then turned back into names,
 * which index the rules dictionary. The rules are loaded lazily by loadedRules, or replaced
 * through setRules, which importRules also uses. The key variants of the queries are thin
 * wrappers, so behaviorForMark is the one place where rules are interpreted.
 */
#include "RVUserInterfaceService.h"

#include <algorithm>

#include "RVFoundation/RVBundle.h"
#include "RVFoundation/RVLog.h"
#include "RVFoundation/RVPropertyList.h"
#include "RVFoundation/RVSharedContainer.h"
#include "RVServices/Views/RVSuperMenuItem.h"

#include <QDir>
#include <QFile>
#include <QJsonDocument>
#include <QJsonObject>
#include <QRegularExpression>
#include <QStandardPaths>
#include <QVariant>

// A function-local static, so the first call constructs it and concurrent first calls are
// serialised by the language.
RVUserInterfaceService& RVUserInterfaceService::sharedInstance()
{
    static RVUserInterfaceService service(QString{});
    return service;
}

RVUserInterfaceService::RVUserInterfaceService(QString rulesPath)
    : m_rulesPath(std::move(rulesPath)),
      m_identifiers(RVUIConst::uiIdDict()),
      m_hotkeys(RVUIConst::hotKeyDict()),
      m_modes(RVUIConst::modeDict())
{
    // Reverse index from name to mark, built from the table initialised above. It isn't updated
    // later, so the two must stay unchanged after construction.
    for (auto it = m_identifiers.cbegin(); it != m_identifiers.cend(); ++it)
        m_numberId.insert(it.value(), it.key());
}

const QVariantMap& RVUserInterfaceService::loadedRules() const
{
    // Tried again on every query while nothing could be read.
    if (!m_rulesLoaded) {
        const QString path = m_rulesPath.isEmpty() ? RVBundle::pathForResource(kRulesFileName, QString()) : m_rulesPath;
        if (!path.isEmpty()) {
            m_rules = RVPropertyList::readDictionary(path);
            // An empty dictionary counts as not loaded, which is what makes the next query try
            // again.
            m_rulesLoaded = !m_rules.isEmpty();
        }
    }
    return m_rules;
}

QVariantMap RVUserInterfaceService::rules() const
{
    return loadedRules();
}

void RVUserInterfaceService::setRules(const QVariantMap& rules)
{
    m_rules = rules;
    // Set even for an empty dictionary, so explicit rules are never overwritten by a later load
    // from the file.
    m_rulesLoaded = true;
}

std::int64_t RVUserInterfaceService::markForIdentifier(const QString& identifier) const
{
    // Null and empty differ here: a null string gets its own warning, while an empty one goes on
    // to the lookup and is reported as unassigned.
    if (identifier.isNull()) {
        RV_LOG_WARNING(QStringLiteral("! warning. identifier = nil"));
        return RVUIIdNotFound;
    }
    const auto it = m_numberId.constFind(identifier);
    if (it == m_numberId.cend()) {
        RV_LOG_WARNING(QStringLiteral("! %1 has not assigned RVUIMark").arg(identifier));
        return RVUIIdNotFound;
    }
    return it.value();
}

QString RVUserInterfaceService::identifierForMark(std::int64_t mark) const
{
    return m_identifiers.value(mark);
}

std::int64_t RVUserInterfaceService::markForUnicodeValues(RVUnicodeValues key) const
{
    const auto character = m_hotkeys.constFind(key.character);
    if (character == m_hotkeys.cend())
        return RVUIIdNotFound;
    // The mask is compared as a whole, not bit by bit: 'z' with Command gives undo, but with one
    // more modifier bit that has no entry it gives RVUIIdNotFound.
    return character->value(key.modifiers, RVUIIdNotFound);
}

// Tries the sources from the most specific to the most general and stops at the first text that
// isn't empty.
std::int64_t RVUserInterfaceService::markForUserInterfaceElement(const QObject* element)
{
    if (!element)
        return RVUIIdNotFound;
    QString identifier;
    if (const auto* item = qobject_cast<const RVSuperMenuItem*>(element))
        identifier = item->rvIdentifier();
    if (identifier.isEmpty())
        identifier = element->property("rvIdentifier").toString();
    if (identifier.isEmpty())
        identifier = element->objectName();
    if (identifier.isEmpty())
        return RVUIIdNotFound;
    // Static, so it asks the shared instance even when the caller works with another service
    // object.
    return sharedInstance().markForIdentifier(identifier);
}

// The absence of a value means there is no command; a mark or mode without a name still gets the
// default, visible and enabled.
std::optional<RVUIBehavior> RVUserInterfaceService::behaviorForMark(std::int64_t mark, std::uint64_t mode) const
{
    if (mark == RVUIIdNotFound)
        return std::nullopt;
    RVUIBehavior behavior = RVUIBehavior::defaultBehavior();
    const QString identifier = m_identifiers.value(mark);
    const QString modeName = m_modes.value(mode);
    if (identifier.isEmpty() || modeName.isEmpty())
        return behavior;
    // toMap on a missing entry gives an empty map, so a gap at either level ends as an invalid
    // variant and needs no check of its own.
    const QVariant entry = loadedRules().value(identifier).toMap().value(modeName);
    if (!entry.isValid())
        return behavior;
    const QVariantMap flags = entry.toMap();
    behavior.hidden = flags.value(kHiddenKey).toBool();
    // Hidden wins over the disable flag: an entry with just "1.hidden" true gives hidden true,
    // enable false and changeMode false. A missing flag reads as false.
    behavior.enable = !behavior.hidden && !flags.value(kDisableKey).toBool();
    behavior.changeMode = flags.value(kChangeModeKey).toBool();
    return behavior;
}

std::optional<RVUIBehavior> RVUserInterfaceService::behaviorForUnicodeValues(RVUnicodeValues key, std::uint64_t mode) const
{
    return behaviorForMark(markForUnicodeValues(key), mode);
}

bool RVUserInterfaceService::hidden(std::int64_t mark, std::uint64_t mode) const
{
    const auto behavior = behaviorForMark(mark, mode);
    return behavior && behavior->hidden;
}

// False for mark -1, as hidden is too: an unbound key is neither hidden nor enabled, so !hidden
// doesn't imply enabled.
bool RVUserInterfaceService::enabled(std::int64_t mark, std::uint64_t mode) const
{
    const auto behavior = behaviorForMark(mark, mode);
    return behavior && behavior->enable;
}

bool RVUserInterfaceService::changedMode(std::int64_t mark, std::uint64_t mode) const
{
    const auto behavior = behaviorForMark(mark, mode);
    return behavior && behavior->changeMode;
}

bool RVUserInterfaceService::hiddenForUnicodeValues(RVUnicodeValues key, std::uint64_t mode) const
{
    return hidden(markForUnicodeValues(key), mode);
}

bool RVUserInterfaceService::enabledForUnicodeValues(RVUnicodeValues key, std::uint64_t mode) const
{
    return enabled(markForUnicodeValues(key), mode);
}

bool RVUserInterfaceService::changedModeForUnicodeValues(RVUnicodeValues key, std::uint64_t mode) const
{
    return changedMode(markForUnicodeValues(key), mode);
}

QString RVUserInterfaceService::uiidPresent(std::int64_t mark) const
{
    QString text = identifierForMark(mark).mid(6);
    // Matches a capital after a small letter or before one, and the replacement puts a space in
    // front of it. "RVUIIdCreateHDR" is cut to "CreateHDR", becomes " Create HDR" and loses its
    // leading space below; the D and R match neither branch, so the abbreviation stays whole.
    static const QRegularExpression words(QStringLiteral("(?<=[a-z])([A-Z])|([A-Z])(?=[a-z])"));
    text.replace(words, QStringLiteral(" \\1\\2"));
    return text.mid(1);
}

QString RVUserInterfaceService::modePresent(std::uint64_t mode) const
{
    // Drops the six characters of "RVMode"; an unknown mode gives an empty text.
    return m_modes.value(mode).mid(6);
}

// Developer tools

bool RVUserInterfaceService::developerSettingEnabled()
{
    QFile file(QDir(RVSharedContainer::containerDirectory()).filePath(QStringLiteral("settings.json")));
    if (!file.open(QIODevice::ReadOnly))
        return false;
    // Reads at most 1048576 bytes, which bounds the work whatever the file's size.
    const QJsonDocument json = QJsonDocument::fromJson(file.read(1 << 20));
    return json.isObject() && json.object().value(QStringLiteral("ShowDebugWindow")).toVariant().toBool();
}

static QString documentsPath(const QString& name)
{
    return QDir(QStandardPaths::writableLocation(QStandardPaths::DocumentsLocation)).filePath(name);
}

static QString outcome(bool ok)
{
    return ok ? QStringLiteral("SUCCESS") : QStringLiteral("ERROR");
}

// Writes the rules under "ruleList", next to the mode and command names with their numbers as a
// key to the vocabulary. Calling rules() loads them first if no query has done so yet.
bool RVUserInterfaceService::exportRules()
{
    if (!developerSettingEnabled()) {
        m_exportImportMessage = QStringLiteral("export needs the developer setting");
        return false;
    }
    QVariantMap modeList;
    for (auto it = m_modes.cbegin(); it != m_modes.cend(); ++it)
        modeList.insert(it.value(), qint64(it.key()));
    QVariantMap uiidList;
    for (auto it = m_numberId.cbegin(); it != m_numberId.cend(); ++it)
        uiidList.insert(it.key(), qint64(it.value()));
    const QVariantMap file{{QStringLiteral("modeList"), modeList},
                           {QStringLiteral("uiidList"), uiidList},
                           {QStringLiteral("ruleList"), rules()}};
    const QString path = documentsPath(kExportFileName);
    RV_LOG_INFO(QStringLiteral("write to:%1").arg(path));
    const bool ok = RVPropertyList::writeFile(path, file);
    m_exportImportMessage = QStringLiteral("export to %1 -> %2").arg(path, outcome(ok));
    return ok;
}

// Checks the file completely before touching the current rules, so a refused import leaves them as
// they were. The top-level keys are expected to be command identifiers.
bool RVUserInterfaceService::importRules()
{
    if (!developerSettingEnabled()) {
        m_exportImportMessage = QStringLiteral("import needs the developer setting");
        return false;
    }
    const QString path = documentsPath(kImportFileName);
    const RVPropertyListResult read = RVPropertyList::readFile(path);
    const QVariantMap imported = read.ok() ? read.value.toMap() : QVariantMap();
    // A file that names no command of the vocabulary would leave every command without rules.
    const QStringList names = imported.keys();
    // One known identifier is enough to accept the file. Unknown names met before it each log a
    // warning through markForIdentifier, and "RVUIIdNotFound" doesn't count because its mark is
    // -1.
    const bool ok = read.ok() && read.value.typeId() == QMetaType::QVariantMap
        && std::any_of(names.cbegin(), names.cend(), [this](const QString& name) { return markForIdentifier(name) != -1; });
    if (ok) {
        setRules(read.value.toMap());
        const QString copy = documentsPath(kRulesFileName);
        // A failed copy is logged but doesn't undo the import: the new rules are already active,
        // and the message and return value report the import alone.
        const bool saved = RVPropertyList::writeFile(copy, m_rules);
        RV_LOG_INFO(QStringLiteral("save %1 -> %2").arg(copy, outcome(saved)));
    }
    m_exportImportMessage = QStringLiteral("import from to %1 -> %2").arg(path, outcome(ok));
    return ok;
}
