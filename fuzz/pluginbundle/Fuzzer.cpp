// libFuzzer target: every input is the Contents/Info.plist of a filter plug-in bundle in a plug-in
// folder, listed as the Filters menu lists the folder. A plug-in listed is that bundle, named by
// its resource or its file name.
#include "../support/Scratch.h"
#include "RVPSPluginsServices/RVPSPluginsHelper.h"
#include "RVFoundation/RVLog.h"

#include <QDir>
#include <QFile>

#include <cstdint>
#include <cstdlib>
#include <unistd.h>

namespace {
QString g_folder;
QString g_bundle;
}

extern "C" int LLVMFuzzerInitialize(int*, char***)
{
    const QString root = QString::fromStdString(fuzzscratch::path("pluginbundle"));
    QDir(root).removeRecursively();
    g_folder = root + QStringLiteral("/Plug-Ins");
    g_bundle = g_folder + QStringLiteral("/Fuzzed.plugin");
    QDir().mkpath(g_bundle + QStringLiteral("/Contents/Resources"));
    // The bundle's PiPL resource: a filter named "Blur".
    QFile rsrc(g_bundle + QStringLiteral("/Contents/Resources/Fuzzed.rsrc"));
    rsrc.open(QIODevice::WriteOnly);
    rsrc.write(QByteArray("8BIMkind\0\0\0\0\0\0\0\x04" "8BFM8BIMname\0\0\0\0\0\0\0\x05\x04" "Blur", 37));
    rsrc.close();
    RVLogSetThreshold(static_cast<RVLogLevel>(int(RVLogLevel::Error) + 1));
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* bytes, size_t size)
{
    QFile file(g_bundle + QStringLiteral("/Contents/Info.plist"));
    if (!file.open(QIODevice::WriteOnly | QIODevice::Truncate)
        || file.write(reinterpret_cast<const char*>(bytes), qint64(size)) != qint64(size))
        std::abort();
    file.close();
    QVariantList found;
    RVPSPluginsHelper::searchForPSPluginsAtPath(g_folder, found);
    if (found.size() > 1)
        std::abort();
    for (const QVariant& plugin : found) {
        const QVariantMap record = plugin.toMap();
        const QString name = record.value(RVPSPluginsHelper::kPluginNameKey).toString();
        if (record.value(RVPSPluginsHelper::kPluginPathKey).toString() != g_bundle
            || (name != QLatin1String("Blur") && name != QLatin1String("Fuzzed.plugin")))
            std::abort();
    }
    return 0;
}
