// libFuzzer target: every input is what the editor's side of the Mirrorpoint link sent, one request
// a line, each answered as the helper answers it. An answer is "ok", "error" or the value asked for,
// and the helper's state stays what a cursor window can show: finite positions, a real process id.
#include "MirrorpointHelper.h"
#include "MirrorpointLink.h"

#include <QApplication>

#include <cmath>
#include <cstdint>
#include <cstdlib>

namespace {
MirrorpointHelper* g_helper = nullptr;
}

extern "C" int LLVMFuzzerInitialize(int* argc, char*** argv)
{
    setenv("QT_QPA_PLATFORM", "offscreen", 1);
    static QApplication app(*argc, *argv);
    g_helper = new MirrorpointHelper(&app);
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* bytes, size_t size)
{
    const QString text = QString::fromUtf8(reinterpret_cast<const char*>(bytes), qsizetype(size));
    for (const QString& line : text.split(QLatin1Char('\n')).mid(0, 64)) {
        // The editor's own process stays the helper's parent: another would end the helper.
        if (line.startsWith(QLatin1String("setParentPid")) || line.startsWith(QLatin1String("terminate")))
            continue;
        const QString answer = g_helper->handle(line.trimmed());
        const MirrorpointLink::Request request = MirrorpointLink::parseRequest(line.trimmed());
        const bool getter = request.name == QLatin1String("isHidden") || request.name == QLatin1String("isFrozen")
                            || request.name == QLatin1String("parentPid") || request.name == QLatin1String("offset")
                            || request.name == QLatin1String("frozenPosition");
        if (!getter && answer != QLatin1String("ok") && answer != QLatin1String("error"))
            std::abort();
        if (request.name == QLatin1String("offset") && !MirrorpointLink::parsePoint(answer))
            std::abort();   // what the helper answers, the editor reads back
    }
    const QPointF offset = g_helper->offset(), frozen = g_helper->frozenPosition();
    if (!std::isfinite(offset.x()) || !std::isfinite(offset.y()) || !std::isfinite(frozen.x()) || !std::isfinite(frozen.y()))
        std::abort();
    QCoreApplication::processEvents();
    return 0;
}
