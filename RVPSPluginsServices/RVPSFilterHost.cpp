/*
 * Runs one filter plug-in over one image inside the calling process. filterImage splits the image
 * into three byte planes, loads the bundle's library and sends its entry point the selectors in
 * order. The plug-in gets its pixels by calling back into advanceState, which copies the requested
 * input area out and takes the previous output buffer in; a last storeOutData after the selectors
 * picks up the final buffer. The callbacks are given no pointer to the run and find it through
 * gRun, which must be set before loadImage and stay set until the library is closed.
 */
#include "RVPSFilterHost.h"

#include "RVPSRSRCParser.h"

#include "RVFoundation/RVLog.h"
#include "RVFoundation/RVPropertyList.h"
#include "RVPSPlugin/RVPSMacRoman.h"
#include "RVPSPlugin/RVPSPluginInterface.h"

#include <QColorSpace>
#include <QFileInfo>

#include <dlfcn.h>

#include <algorithm>
#include <climits>
#include <new>
#include <cstdlib>
#include <cstring>
#include <vector>

namespace {

// A handle as handed to plug-ins: the size and the data.
struct HandleRecord {
    // An RVPSHandle is the address of this record under another type, so the casts below hold only
    // for handles made by newHandle.
    int32_t size;
    void* data;
};

RVPSHandle newHandle(int32_t size)
{
    if (size < 0)
        return nullptr;
    auto* record = static_cast<HandleRecord*>(std::calloc(1, sizeof(HandleRecord)));
    if (!record)
        return nullptr;
    // Zero-filled, with one byte more than asked: calloc may answer null for 0 bytes, and a handle
    // of size 0 must not look like a failed allocation. The recorded size leaves the extra byte
    // out.
    record->data = std::calloc(1, size_t(size) + 1);
    if (!record->data) {
        std::free(record);
        return nullptr;
    }
    record->size = size;
    return reinterpret_cast<RVPSHandle>(record);
}
void disposeHandle(RVPSHandle h)
{
    if (auto* record = reinterpret_cast<HandleRecord*>(h)) {
        // The data goes first, because its address is held only in the record.
        std::free(record->data);
        std::free(record);
    }
}
int32_t handleSize(RVPSHandle h) { return h ? reinterpret_cast<HandleRecord*>(h)->size : 0; }
void* lockHandle(RVPSHandle h, RVPSBoolean) { return h ? reinterpret_cast<HandleRecord*>(h)->data : nullptr; }
void unlockHandle(RVPSHandle) {}

// The new handle belongs to whoever receives it; the run keeps no pointer to it and does not
// dispose of it. Null when memory runs out.
RVPSHandle handleWithBytes(const QByteArray& bytes)
{
    RVPSHandle h = newHandle(int32_t(bytes.size()));
    if (h && !bytes.isEmpty())
        std::memcpy(reinterpret_cast<HandleRecord*>(h)->data, bytes.constData(), size_t(bytes.size()));
    return h;
}

// Geometry of a buffer handed out by advance state, clipped to the image.
struct Pending {
    RVPSVRect rect{};
    int32_t loPlane = 0;
    // Below loPlane, so a fresh Pending spans no planes.
    int32_t hiPlane = -1;
    int32_t columnBytes = 0;
    int32_t planeBytes = 0;
    int32_t rowBytes = 0;
    // True from the moment a buffer is handed out until storeOutData has copied it.
    bool active = false;
};

// The state of the run in progress; the plug-in's callbacks reach it here.
struct Run {
    int width = 0;
    int height = 0;
    // Red, green and blue, one byte per pixel without row padding. advanceState only reads them,
    // so a filter sees the original pixels even where it has already written.
    std::vector<uint8_t> planes[3];
    // inData and outData back the pointers in the record, so a plug-in may use those pointers only
    // until its next advanceState.
    std::vector<uint8_t> inData;
    std::vector<uint8_t> outData;
    std::vector<uint8_t> result;   // width × height × 4
    Pending out;
    QByteArray exifData;
    QString originalName;
    // The record is given the addresses of the members below it, so a Run must not move once it is
    // configured.
    RVPSFilterRecord record{};
    RVPSBigDocument big{};
    RVPSHandleProcs handleProcs{};
    RVPSPropertyProcs propertyProcs{};
    RVPSBasicSuite basic{};
};
Run* gRun = nullptr;

// The host leaves this flag off and the plug-in may set it, so it is read afresh for each request;
// the 32-bit rectangles count only while it is set.
bool usingBig() { return gRun->record.bigDocumentData && gRun->record.bigDocumentData->PluginUsing32BitCoordinates; }

RVPSVRect rectFrom(const RVPSRect& r) { return {r.top, r.left, r.bottom, r.right}; }

RVPSVRect requestedInRect() { return usingBig() ? gRun->big.inRect32 : rectFrom(gRun->record.inRect); }
RVPSVRect requestedOutRect() { return usingBig() ? gRun->big.outRect32 : rectFrom(gRun->record.outRect); }

bool isEmpty(const RVPSVRect& r) { return r.bottom <= r.top || r.right <= r.left; }

// A request outside the image is cut to it; planes are cut to the four a plane index may name.
RVPSVRect clipped(RVPSVRect r)
{
    // Each edge is clamped on its own, so an area wholly outside collapses to an empty one: with
    // height 100, top 120 and bottom 150 both become 100.
    r.top = std::clamp(r.top, 0, gRun->height);
    r.bottom = std::clamp(r.bottom, 0, gRun->height);
    r.left = std::clamp(r.left, 0, gRun->width);
    r.right = std::clamp(r.right, 0, gRun->width);
    return r;
}

// Tells the plug-in which area it really got, in the 16-bit and the 32-bit fields alike. The
// narrowing loses nothing, since loadImage refuses sides above SHRT_MAX.
void writeBack(bool in, const RVPSVRect& r)
{
    const RVPSRect small{int16_t(r.top), int16_t(r.left), int16_t(r.bottom), int16_t(r.right)};
    if (in) {
        gRun->record.inRect = small;
        gRun->big.inRect32 = r;
    } else {
        gRun->record.outRect = small;
        gRun->big.outRect32 = r;
    }
}

void clipPlanes(int16_t& lo, int16_t& hi)
{
    lo = std::clamp<int16_t>(lo, 0, 3);
    // The lower bound is the lo just clamped, so the plane count stays between 1 and 4: lo 2 with
    // hi 1 becomes 2 to 2.
    hi = std::clamp<int16_t>(hi, lo, 3);
}

// Copies the buffer the plug-in has filled into the result and retires it. The layout comes from
// Pending and not from the record, where the plug-in may already have put its next request. With
// no buffer handed out it does nothing.
void storeOutData()
{
    Pending& p = gRun->out;
    if (!p.active)
        return;
    const int w = gRun->width;
    for (int32_t y = p.rect.top; y < p.rect.bottom; ++y)
        for (int32_t x = p.rect.left; x < p.rect.right; ++x)
            for (int32_t k = p.loPlane; k <= p.hiPlane; ++k) {
                // For an area from top 10, left 20, 30 pixels wide with planes 0 to 2, a row takes
                // 90 bytes; plane 1 of the pixel at x 21, y 11 lies at 1 * 1 + 1 * 3 + 1 * 90 =
                // 94.
                const size_t from = size_t(k - p.loPlane) * size_t(p.planeBytes) + size_t(x - p.rect.left) * size_t(p.columnBytes)
                    + size_t(y - p.rect.top) * size_t(p.rowBytes);
                // Four bytes per pixel give plane 3 a place to go; resultImage leaves that byte
                // out.
                gRun->result[(size_t(y) * size_t(w) + size_t(x)) * 4 + size_t(k)] = gRun->outData[from];
            }
    gRun->outData.clear();
    gRun->record.outData = nullptr;
    p.active = false;
}

// Serves the request now in the record. The output handed out last time has to be stored before
// outData is assigned again, or its pixels would be lost. A buffer that cannot grow throws
// std::bad_alloc, which reaches filterImage if the plug-in lets it through.
RVPSErr advanceState()
{
    RVPSFilterRecord& fr = gRun->record;
    const RVPSVRect in = clipped(requestedInRect());
    if (!isEmpty(in)) {
        clipPlanes(fr.inLoPlane, fr.inHiPlane);
        writeBack(true, in);
        const int32_t n = fr.inHiPlane - fr.inLoPlane + 1;
        const int32_t w = in.right - in.left;
        gRun->inData.assign(size_t(in.bottom - in.top) * size_t(w) * size_t(n), 0);
        for (int32_t p = fr.inLoPlane; p <= fr.inHiPlane; ++p) {
            // There is no source for plane 3: it keeps the zeros from assign but still takes its
            // byte in each pixel, so the steps below stay right.
            if (p > 2)
                continue;
            for (int32_t y = in.top; y < in.bottom; ++y)
                for (int32_t x = in.left; x < in.right; ++x)
                    gRun->inData[size_t(y - in.top) * size_t(w) * size_t(n) + size_t(x - in.left) * size_t(n) + size_t(p - fr.inLoPlane)]
                        = gRun->planes[p][size_t(y) * size_t(gRun->width) + size_t(x)];
        }
        fr.inData = gRun->inData.data();
        // Planes are interleaved without padding: plane 1 alone over 50 columns gives a column
        // step of 1 and a row step of 50.
        fr.inRowBytes = w * n;
        fr.inColumnBytes = n;
        fr.inPlaneBytes = 1;
    } else {
        // An empty area gets a null pointer, and its rectangle stays as the plug-in set it.
        fr.inData = nullptr;
    }
    storeOutData();
    const RVPSVRect out = clipped(requestedOutRect());
    // An empty output area hands out nothing, so the next storeOutData has nothing to copy.
    if (!isEmpty(out)) {
        clipPlanes(fr.outLoPlane, fr.outHiPlane);
        writeBack(false, out);
        const int32_t n = fr.outHiPlane - fr.outLoPlane + 1;
        const int32_t w = out.right - out.left;
        gRun->outData.assign(size_t(out.bottom - out.top) * size_t(w) * size_t(n), 0);
        fr.outData = gRun->outData.data();
        fr.outRowBytes = w * n;
        fr.outColumnBytes = n;
        fr.outPlaneBytes = 1;
        gRun->out = {out, fr.outLoPlane, fr.outHiPlane, n, 1, w * n, true};
    }
    return rvpsNoErr;
}

void progress(int32_t, int32_t) {}
// Never asks the filter to stop; ending a run early is left to the launcher, which kills the
// child.
RVPSBoolean testAbort() { return 0; }

RVPSErr getProperty(RVPSOSType signature, RVPSOSType key, int32_t, intptr_t*, RVPSHandle* complex)
{
    if (signature != rvpsPropSignature)
        return rvpsUnavailableErr;
    if (key == rvpsPropEXIF) {
        if (gRun->exifData.isEmpty() || !complex)
            return rvpsUnavailableErr;
        *complex = handleWithBytes(gRun->exifData);
        return rvpsNoErr;
    }
    if (key == rvpsPropTitle) {
        if (!complex)
            return rvpsParamErr;
        // When encode gives nothing the title stays empty, and the plug-in gets a handle of size 0
        // and no error. Missing Exif data, in contrast, is answered as unavailable.
        QByteArray title;
        if (const auto bytes = RVPSMacRoman::encode(gRun->originalName.toStdU16String()))
            title = QByteArray(reinterpret_cast<const char*>(bytes->data()), qsizetype(bytes->size()));
        *complex = handleWithBytes(title);
        return rvpsNoErr;
    }
    return rvpsUnavailableErr;
}
// Accepts the value and drops it, so getProperty goes on answering from the run.
RVPSErr setProperty(RVPSOSType, RVPSOSType, int32_t, intptr_t, RVPSHandle) { return rvpsNoErr; }

RVPSErr displayPixels(const RVPSPixelMap* source, const RVPSVRect* rect, int32_t, int32_t, void*)
{
    // No window in this process: the request is checked and accepted.
    if (!source || !rect || source->imageMode != plugInModeRGBColor)
        return rvpsUnavailableErr;
    return rvpsNoErr;
}

// These fill the suite tables where the host has nothing to offer, mostly with an error code.
// tickCount stays at 0, so a filter cannot measure time with it.
int32_t pluginFileLocation(void*, void*) { return rvpsFileLocationUnavailable; }
int32_t descriptorHasKey(void*, RVPSOSType, RVPSBoolean*) { return rvpsParamErr; }
int32_t handleToDescriptor(RVPSHandle, void**) { return rvpsParamErr; }
int32_t convert8(int32_t, int32_t, void*, int16_t) { return rvpsSuiteUnimplemented; }
int32_t convertToMonitor(int32_t, void*, void*, int32_t) { return rvpsSuiteUnimplemented; }
void processEvent(void*) {}
intptr_t mainWindow() { return 0; }
int32_t setCursor(void*) { return rvpsUnavailableErr; }
uint32_t tickCount() { return 0; }
int32_t pluginName(void*, void*) { return rvpsUnavailableErr; }

const RVPSPluginsSuite kPluginsSuite = {pluginFileLocation};
const RVPSActionDescriptorSuite kDescriptorSuite = {descriptorHasKey, handleToDescriptor};
const RVPSColorSpaceSuite kColorSpaceSuite = {convert8, convertToMonitor};
const RVPSUIHooksSuite kUIHooksSuite = {processEvent, displayPixels, progress, testAbort, mainWindow, setCursor, tickCount, pluginName};

// Matches by name; the version counts only for the colour space suite. An unknown name leaves
// *suite untouched. The property table lives in the run and ends with it, while the other tables
// are static.
int32_t acquireSuite(const char* name, int32_t version, const void** suite)
{
    if (!name || !suite)
        return rvpsSuiteUnimplemented;
    const void* answer = nullptr;
    if (!std::strcmp(name, kRVPSPropertySuite))
        answer = &gRun->propertyProcs;
    else if (!std::strcmp(name, kRVPSPluginsSuite))
        answer = &kPluginsSuite;
    else if (!std::strcmp(name, kRVPSActionDescriptorSuite))
        answer = &kDescriptorSuite;
    else if (!std::strcmp(name, kRVPSColorSpaceSuite) && version == 1)
        answer = &kColorSpaceSuite;
    else if (!std::strcmp(name, kRVPSUIHooksSuite))
        answer = &kUIHooksSuite;
    if (!answer)
        return rvpsSuiteUnimplemented;
    *suite = answer;
    return 0;
}
// Nothing to give back: acquireSuite hands out addresses of existing tables and counts no uses.
int32_t releaseSuite(const char*, int32_t) { return 0; }

bool loadImage(const QImage& image)
{
    // Sides must fit the record's 16-bit rectangles: 32767 passes, 32768 is refused.
    if (image.isNull() || image.width() > SHRT_MAX || image.height() > SHRT_MAX)
        return false;
    QImage rgb = image;
    // An image without a valid colour space is taken as it is, its values treated as sRGB.
    if (rgb.colorSpace().isValid() && rgb.colorSpace() != QColorSpace(QColorSpace::SRgb))
        rgb.convertToColorSpace(QColorSpace::SRgb);
    rgb = rgb.convertToFormat(QImage::Format_RGB888);
    if (rgb.isNull())
        return false;
    gRun->width = rgb.width();
    gRun->height = rgb.height();
    const size_t count = size_t(gRun->width) * size_t(gRun->height);
    for (auto& plane : gRun->planes)
        plane.resize(count);
    for (int y = 0; y < gRun->height; ++y) {
        // QImage aligns its rows to four bytes, so 5 pixels use 15 bytes of a 16-byte row. The
        // planes are packed, hence the row lookup here and the separate index there.
        const uchar* row = rgb.constScanLine(y);
        for (int x = 0; x < gRun->width; ++x)
            for (int k = 0; k < 3; ++k)
                gRun->planes[k][size_t(y) * size_t(gRun->width) + size_t(x)] = row[x * 3 + k];
    }
    gRun->result.assign(count * 4, 255);
    return true;
}

// Call after loadImage, whose width and height it copies, and before the first selector. Fields
// not set here keep the zeros of Run's initialisers.
void configureFilterRecord()
{
    Run& r = *gRun;
    r.handleProcs.newProc = newHandle;
    r.handleProcs.disposeProc = disposeHandle;
    r.handleProcs.getSizeProc = handleSize;
    r.handleProcs.lockProc = lockHandle;
    r.handleProcs.unlockProc = unlockHandle;
    r.propertyProcs.getPropertyProc = getProperty;
    r.propertyProcs.setPropertyProc = setProperty;
    r.basic.AcquireSuite = acquireSuite;
    r.basic.ReleaseSuite = releaseSuite;
    r.big.imageSize32 = {r.height, r.width};
    r.big.filterRect32 = {0, 0, r.height, r.width};
    r.big.wholeSize32 = {r.height, r.width};
    RVPSFilterRecord& fr = r.record;
    fr.planes = 3;
    fr.maxSpace = INT32_MAX;
    fr.imageMode = plugInModeRGBColor;
    fr.depth = 8;
    fr.hostSig = rvpsPropSignature;
    fr.imageSize = {int16_t(r.height), int16_t(r.width)};
    fr.filterRect = {0, 0, int16_t(r.height), int16_t(r.width)};
    fr.inTileHeight = fr.inTileWidth = fr.outTileHeight = fr.outTileWidth = 1000;
    fr.handleProcs = &r.handleProcs;
    fr.propertyProcs = &r.propertyProcs;
    fr.progressProc = progress;
    fr.abortProc = testAbort;
    fr.advanceState = advanceState;
    fr.displayPixels = displayPixels;
    fr.sSPBasic = &r.basic;
    fr.bigDocumentData = &r.big;
}

QImage resultImage()
{
    QImage image(gRun->width, gRun->height, QImage::Format_RGB888);
    for (int y = 0; y < gRun->height; ++y) {
        uchar* row = image.scanLine(y);
        const uint8_t* from = gRun->result.data() + size_t(y) * size_t(gRun->width) * 4;
        for (int x = 0; x < gRun->width; ++x)
            std::memcpy(row + x * 3, from + x * 4, 3);
    }
    // Labels the pixels without changing them; loadImage has already converted input that named
    // another colour space.
    image.setColorSpace(QColorSpace::SRgb);
    return image;
}

// The bundle's library: Contents/Linux/<CFBundleExecutable>, a plain file name.
QString executablePath(const QString& bundlePath)
{
    const QVariantMap info = RVPropertyList::readDictionary(bundlePath + QStringLiteral("/Contents/Info.plist"));
    const QString name = info.value(QStringLiteral("CFBundleExecutable")).toString();
    // A slash or a dot name could lead out of Contents/Linux, so it gives an empty path, as a
    // missing key does; filterImage then skips dlopen and fails.
    if (name.isEmpty() || name.contains(QLatin1Char('/')) || name == QLatin1String("..") || name == QLatin1String("."))
        return {};
    return bundlePath + QStringLiteral("/Contents/Linux/") + name;
}

} // namespace

namespace RVPSFilterHost {

QImage filterImage(const QImage& image, const QString& pluginPath, const QString& originalName,
                   const QByteArray& exifData, QString* error, bool* outOfMemory)
{
    if (outOfMemory)
        *outOfMemory = false;
    const auto noMemory = [outOfMemory] {
        if (outOfMemory)
            *outOfMemory = true;
    };
    const auto fail = [error](const QString& why) {
        RV_LOG_ERROR(why);
        if (error)
            *error = why;
        return QImage();
    };
    // Refused before anything is touched: a second run would swap the state under the callbacks of
    // the first.
    if (gRun)
        return fail(QStringLiteral("a filter is already running in this process"));
    Run run;
    gRun = &run;
    struct Clear {
        ~Clear() { gRun = nullptr; }
    } clear;

    if (!loadImage(image))
        return fail(QStringLiteral("the image cannot be handed to a filter"));
    RVPSRSRCParser parser;
    // Checked before dlopen, because loading a library already runs its initialisers.
    if (!parser.parsePluginAtPath(pluginPath) || !parser.isFilter())
        return fail(QStringLiteral("Error: unsupported package type."));
    const QString library = executablePath(pluginPath);
    // RTLD_NOW makes an unresolved function fail here, with a message, and not in the middle of
    // the run; RTLD_LOCAL keeps the plug-in's symbols away from libraries loaded later.
    void* handle = library.isEmpty() ? nullptr : dlopen(QFile::encodeName(library).constData(), RTLD_NOW | RTLD_LOCAL);
    if (!handle)
        return fail(QStringLiteral("!dlopen(%1): %2").arg(library, QString::fromLocal8Bit(dlerror())));
    struct Close {
        void* h;
        // Locals are destroyed in reverse order: the library is closed, then gRun is cleared, then
        // the run is freed. Code the plug-in runs on unloading can thus still use the callbacks.
        ~Close() { dlclose(h); }
    } close{handle};
    auto entry = reinterpret_cast<RVPSPluginEntry>(dlsym(handle, parser.entryPointMacIntel64().toLatin1().constData()));
    if (parser.entryPointMacIntel64().isEmpty() || !entry)
        return fail(QStringLiteral("no entry point \"%1\" in %2").arg(parser.entryPointMacIntel64(), library));

    run.exifData = exifData;
    run.originalName = originalName;
    configureFilterRecord();

    int16_t result = 0;
    // The same slot goes along with each selector, so the plug-in can keep its own state there
    // between calls.
    intptr_t data = 0;
    try {
        // Continue is sent once, so a filter working in tiles calls advanceState for them itself.
        // A non-zero result skips the selectors that remain, Finish included.
        for (int16_t selector : {filterSelectorParameters, filterSelectorPrepare, filterSelectorStart,
                                 filterSelectorContinue, filterSelectorFinish}) {
            if (result != 0)
                break;
            entry(selector, &run.record, &data, &result);
        }
    } catch (const std::bad_alloc&) {
        noMemory();
        return fail(QStringLiteral("Can't filter image with plugin at path = %1 (out of memory)").arg(pluginPath));
    } catch (...) {
        return fail(QStringLiteral("Can't filter image with plugin at path = %1").arg(pluginPath));
    }
    // Only raises the flag; the failure itself is reported by the check below.
    if (result == rvpsMemFullErr)
        noMemory();
    if (result != 0)
        return fail(QStringLiteral("the filter answered %1").arg(result));
    // The last buffer has no later advanceState to collect it. Without this call its pixels would
    // stay white.
    storeOutData();
    return resultImage();
}

} // namespace RVPSFilterHost
