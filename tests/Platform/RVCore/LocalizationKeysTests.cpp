// Every key the code hands to the localization service has an English text a user can read: keys
// written in the sources (in calls of the service and of each file's own wrappers of it, and every
// "RVCustKey…" identifier), names that the bundle's resources and the engine's tables give to
// panels and menus. A key that is English itself needs nothing; an identifier key needs an entry
// in the English table.
#include "RVCore/RVAdjustmentLayerCatalog.h"
#include "RVCore/RVBlendMode.h"
#include "RVCore/RVVeskIncludes.h"
#include "RVFoundation/RVPropertyList.h"
#include "RVServices/RVSLocalization.h"

#include <gtest/gtest.h>

#include <QDirIterator>
#include <QFile>
#include <QMap>
#include <QRegularExpression>
#include <QSet>

namespace {

const QStringList kSourceFolders{"Kestrel", "Platform", "RV500px", "RVPSPluginsServices", "main",
                                 "RVLightroomBridge", "Mirrorpoint", "Sidelume", "RVPSPlugin"};

// key → where it was found (the first place).
using KeyTable = QMap<QString, QString>;

void add(KeyTable& table, const QString& key, const QString& where)
{
    if (!key.isEmpty() && !table.contains(key))
        table.insert(key, where);
}

// The source text with comments blanked out; string and character literals stay as written.
QString withoutComments(const QString& text)
{
    QString out;
    out.reserve(text.size());
    for (qsizetype i = 0; i < text.size(); ++i) {
        const QChar c = text[i];
        const QChar next = i + 1 < text.size() ? text[i + 1] : QChar();
        if (c == '/' && next == '/') {
            while (i < text.size() && text[i] != '\n')
                ++i;
            out += '\n';
        } else if (c == '/' && next == '*') {
            const qsizetype end = text.indexOf(QStringLiteral("*/"), i + 2);
            i = end < 0 ? text.size() : end + 1;
            out += ' ';
        } else if (c == 'R' && next == '"' && (i == 0 || !text[i - 1].isLetterOrNumber())) {
            // A raw literal R"d(...)d" goes through whole.
            const qsizetype open = text.indexOf('(', i);
            const QString delimiter = text.mid(i + 2, open - i - 2);
            const qsizetype end = text.indexOf(')' + delimiter + '"', open);
            const qsizetype stop = end < 0 ? text.size() : end + delimiter.size() + 2;
            out += text.mid(i, stop - i);
            i = stop - 1;
        } else if (c == '"' || c == '\'') {
            qsizetype j = i + 1;
            while (j < text.size() && text[j] != c) {
                if (text[j] == '\\')
                    ++j;
                ++j;
            }
            out += text.mid(i, j - i + 1);
            i = j;
        } else {
            out += c;
        }
    }
    return out;
}

QString unescaped(const QString& body)
{
    QString out;
    for (qsizetype i = 0; i < body.size(); ++i) {
        if (body[i] == '\\' && i + 1 < body.size()) {
            const QChar e = body[++i];
            out += e == 'n' ? QChar('\n') : e == 't' ? QChar('\t') : e;
        } else {
            out += body[i];
        }
    }
    return out;
}

// The ordinary string literals in a piece of source.
QStringList literalsIn(const QString& code)
{
    static const QRegularExpression literal(QStringLiteral(R"re((?<!['\w])"((?:[^"\\\n]|\\.)*)")re"));
    QStringList found;
    for (auto it = literal.globalMatch(code); it.hasNext();)
        found << unescaped(it.next().captured(1));
    return found;
}

// The first argument of the call whose opening parenthesis is at `open`.
QString firstArgument(const QString& code, qsizetype open)
{
    int depth = 0;
    for (qsizetype i = open; i < code.size(); ++i) {
        const QChar c = code[i];
        if (c == '"' || c == '\'') {
            for (++i; i < code.size() && code[i] != c; ++i)
                if (code[i] == '\\')
                    ++i;
        } else if (c == '(' || c == '[' || c == '{') {
            ++depth;
        } else if (c == ')' || c == ']' || c == '}') {
            if (--depth == 0)
                return code.mid(open + 1, i - open - 1);
        } else if (c == ',' && depth == 1) {
            return code.mid(open + 1, i - open - 1);
        }
    }
    return {};
}

// Names of the file's own functions and lambdas that pass their argument to the service.
QSet<QString> wrappersIn(const QString& code)
{
    static const QRegularExpression function(QStringLiteral(
        R"re(QString\s+(\w+)\s*\(\s*(?:const\s+)?(?:char\s*\*|QString\s*&|QString)\s*\w*[^)]*\)\s*(?:const\s*)?\{([^{}]*)\})re"));
    static const QRegularExpression lambda(QStringLiteral(
        R"re(auto\s+(\w+)\s*=\s*\[[^\]]*\]\s*\([^)]*\)\s*(?:->\s*\w+\s*)?\{([^{}]*)\})re"));
    QSet<QString> names;
    for (const QRegularExpression* pattern : {&function, &lambda})
        for (auto it = pattern->globalMatch(code); it.hasNext();) {
            const auto match = it.next();
            if (match.captured(2).contains(QStringLiteral("ocalizedStringForKey")))
                names.insert(match.captured(1));
        }
    return names;
}

void collectFromSource(KeyTable& table, const QString& path, const QString& relative)
{
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly))
        return;
    const QString code = withoutComments(QString::fromUtf8(file.readAll()));
    QStringList callees{QStringLiteral("localizedStringForKey"), QStringLiteral("frameworkLocalizedStringForKey")};
    callees += wrappersIn(code).values();
    for (const QString& callee : callees) {
        // Not a member of something else: "item->text(" is not the file's `text`.
        const QRegularExpression call(QStringLiteral("(?<![\\w.>:])") + callee + QStringLiteral("\\s*\\("));
        const QRegularExpression qualified(QStringLiteral("\\b") + callee + QStringLiteral("\\s*\\("));
        const QRegularExpression& pattern = callee.contains(QStringLiteral("ocalizedStringForKey")) ? qualified : call;
        for (auto it = pattern.globalMatch(code); it.hasNext();) {
            const auto match = it.next();
            const qsizetype line = code.left(match.capturedStart()).count('\n') + 1;
            for (const QString& key : literalsIn(firstArgument(code, match.capturedEnd() - 1)))
                add(table, key, QStringLiteral("%1:%2").arg(relative).arg(line));
        }
    }
    // The maker's identifier keys, wherever they are written (tables of titles included).
    static const QRegularExpression identifier(QStringLiteral("\"(RVCustKey\\w+)\""));
    for (auto it = identifier.globalMatch(code); it.hasNext();) {
        const auto match = it.next();
        add(table, match.captured(1), QStringLiteral("%1:%2").arg(relative).arg(code.left(match.capturedStart()).count('\n') + 1));
    }
}

// Names, titles and descriptions in the bundle's property lists.
void collectFromResource(KeyTable& table, const QVariant& value, const QString& where)
{
    static const QSet<QString> shownKeys{"name", "Name", "title", "Title", "InfoDescription", "RVWorkspaceInfoNameKey"};
    if (value.typeId() == QMetaType::QVariantMap) {
        const QVariantMap map = value.toMap();
        for (auto it = map.constBegin(); it != map.constEnd(); ++it) {
            if (shownKeys.contains(it.key()) && it.value().typeId() == QMetaType::QString)
                add(table, it.value().toString(), where);
            collectFromResource(table, it.value(), where);
        }
    } else if (value.typeId() == QMetaType::QVariantList) {
        for (const QVariant& item : value.toList())
            collectFromResource(table, item, where);
    }
}

KeyTable keysInUse()
{
    KeyTable table;
    const QString root = QStringLiteral(RV_SOURCE_DIR);
    for (const QString& folder : kSourceFolders) {
        QDirIterator it(root + '/' + folder, {"*.cpp", "*.h"}, QDir::Files, QDirIterator::Subdirectories);
        while (it.hasNext()) {
            const QString path = it.next();
            collectFromSource(table, path, path.mid(root.size() + 1));
        }
    }
    QDirIterator resources(root + "/Resources", {"*.plist"}, QDir::Files, QDirIterator::Subdirectories);
    while (resources.hasNext()) {
        const QString path = resources.next();
        if (!path.contains(QStringLiteral("/Localization/")))
            collectFromResource(table, RVPropertyList::readFile(path).value, path.mid(root.size() + 1));
    }
    for (const vesk::EffectDef* effect : vesk::EffectRegistry::all()) {
        const QString where = QStringLiteral("engine effect ") + QString::fromStdString(effect->id);
        add(table, QString::fromStdString(effect->name), where);
        for (const vesk::ParamDef& parameter : effect->params) {
            add(table, QString::fromStdString(parameter.name), where);
            for (const std::string& choice : parameter.choices)
                add(table, QString::fromStdString(choice), where);
        }
        for (const vesk::PresetDef& preset : effect->presets)
            add(table, QString::fromStdString(preset.name), where);
    }
    for (const RVAdjustmentLayerDef& layer : RVAdjustmentLayerCatalog::definitions())
        for (const QString& key : {layer.name, layer.group, layer.infoDescription})
            add(table, key, QStringLiteral("adjustment layer ") + layer.identifier);
    for (RVBlendModeType mode : RVBlendMode::allModes())
        add(table, RVBlendMode::nameForBlendMode(mode), QStringLiteral("blend modes"));
    return table;
}

TEST(LocalizationKeys, EveryIdentifierKeyInUseHasAnEnglishText)
{
    const KeyTable keys = keysInUse();
    ASSERT_GT(keys.size(), 300) << "the sources were not found under " RV_SOURCE_DIR;
    // The walk itself: keys of a direct call, of a file's wrapper and of a title table.
    for (const char* known : {"Couldn’t convert to float", "Remove Look Pack...", "RVCustKeyShowSideToolbar", "Dark Gray"})
        EXPECT_TRUE(keys.contains(QString::fromUtf8(known))) << known;

    QStringList missing;
    int identifiers = 0;
    for (auto it = keys.constBegin(); it != keys.constEnd(); ++it) {
        if (!RVSLocalization::isIdentifierKey(it.key()))
            continue;
        ++identifiers;
        const QString text = RVSLocalization::englishTextForKey(it.key());
        if (text.isEmpty() || RVSLocalization::isIdentifierKey(text))
            missing << QStringLiteral("%1 (%2)").arg(it.key(), it.value());
    }
    EXPECT_GT(identifiers, 0);
    EXPECT_TRUE(missing.isEmpty()) << "keys without an English text:\n" << missing.join('\n').toStdString();
}

TEST(LocalizationKeys, ShippedTableAnswersEveryLanguage)
{
    // A language without tables of its own reads the English texts; nothing comes back raw.
    for (const char* language : {"en_US", "de_DE", "fr", "C"}) {
        QLocale::setDefault(QLocale(QString::fromLatin1(language)));
        EXPECT_EQ(RVSLocalization::localizedStringForKey("RVCustKeyShowPresets"), "Show Looks") << language;
        EXPECT_EQ(RVSLocalization::localizedStringForKey("Show Histogram"), "Show Histogram") << language;
    }
    QLocale::setDefault(QLocale::system());
}

} // namespace
