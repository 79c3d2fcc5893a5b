/*
 * Walks the arguments once from left to right and fills a SidelumeOptions, stopping at the first
 * problem with a message in error. Rules that concern the whole line are checked after the loop,
 * so the order of the options does not matter.
 */
#include "SidelumeOptions.h"

#include <QFileInfo>

std::optional<SidelumeOptions> parseSidelumeOptions(const QStringList& arguments, QString* error)
{
    SidelumeOptions options;
    // Accepts a null error, and its nullopt converts to the empty result.
    const auto fail = [error](const QString& message) {
        if (error)
            *error = message;
        return std::nullopt;
    };
    for (int i = 0; i < arguments.size(); ++i) {
        const QString& a = arguments[i];
        // Takes the next argument and moves i past it: for "--input a.jpg --out d", i goes from 0
        // to 1 and the loop resumes at "--out". A word starting with "--" counts as a missing
        // value, so such a file must be written as ./--name.
        const auto value = [&]() -> std::optional<QString> {
            if (i + 1 >= arguments.size() || arguments[i + 1].startsWith(QLatin1String("--")))
                return std::nullopt;
            return arguments[++i];
        };
        if (a == QLatin1String("--input")) {
            const auto path = value();
            if (!path)
                return fail(QStringLiteral("--input needs a file"));
            if (!QFileInfo(*path).isFile())
                return fail(QStringLiteral("no such file: %1").arg(*path));
            options.inputs << QFileInfo(*path).absoluteFilePath();
        } else if (a == QLatin1String("--out")) {
            const auto path = value();
            if (!path)
                return fail(QStringLiteral("--out needs a folder"));
            // The last --out wins. The folder need not exist, as the host creates it when it
            // writes.
            options.outputDirectory = QFileInfo(*path).absoluteFilePath();
        } else if (a == QLatin1String("--finish")) {
            options.finish = true;
        } else if (a == QLatin1String("--cancel")) {
            options.cancel = true;
        } else if (a == QLatin1String("--view-first")) {
            options.viewFirst = true;
        } else {
            return fail(QStringLiteral("unknown option: %1").arg(a));
        }
    }
    if (options.inputs.isEmpty())
        return fail(QStringLiteral("no --input given"));
    if (options.outputDirectory.isEmpty())
        return fail(QStringLiteral("no --out folder given"));
    if (options.finish && options.cancel)
        return fail(QStringLiteral("--finish and --cancel exclude each other"));
    return options;
}
