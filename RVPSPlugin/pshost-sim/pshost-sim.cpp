// A simulated filter host: loads a plug-in library, hands it an RGB document (8 or 16 bits, three
// planes or four with transparency) with an optional selection mask and filter rectangle, plays its
// selectors and writes the document afterwards. Prints "result: N" (the plug-in's result code).
//   pshost-sim --plugin LIB --in DOC.tiff --out DOC.tiff [--rect top,left,bottom,right] [--mask checker]
//              [--tile N] [--abort-at CALLS] [--abort-after-ms MS] [--title TEXT] [--exif FILE]
//              [--preset FILE] [--play] [--record FILE] [--process-name NAME] [--entry NAME]
//              [--icc PROFILE] [--depth 32]
// 16-bit documents hold the host's scale, 0 to 32768. --icc hands the document's colour profile to
// the plug-in; --depth 32 makes it a 32-bit document (float samples, 0 to 1).
#include "RVPSPlugin/Common/RVPSExchangeImage.h"
#include "RVPSPlugin/RVPSPluginInterface.h"

#include <dlfcn.h>
#include <sys/prctl.h>

#include <algorithm>
#include <chrono>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <fstream>
#include <iterator>
#include <string>
#include <vector>

namespace {

// The real type behind the opaque RVPSHandle in this host; the handle functions below cast to it,
// so a handle from elsewhere must not reach them.
struct HandleRecord {
    std::vector<uint8_t> bytes;
};
// The new bytes are zero. A size of 0 gives a valid empty handle, and only a negative size is
// refused.
RVPSHandle newHandle(int32_t size)
{
    if (size < 0)
        return nullptr;
    auto* h = new HandleRecord;
    h->bytes.assign(size_t(size), 0);
    return reinterpret_cast<RVPSHandle>(h);
}
void disposeHandle(RVPSHandle h) { delete reinterpret_cast<HandleRecord*>(h); }
int32_t handleSize(RVPSHandle h) { return h ? int32_t(reinterpret_cast<HandleRecord*>(h)->bytes.size()) : 0; }
// Nothing resizes the vector after creation, so the pointer holds until the handle is disposed,
// and unlocking has nothing to undo.
void* lockHandle(RVPSHandle h, RVPSBoolean) { return h ? reinterpret_cast<HandleRecord*>(h)->bytes.data() : nullptr; }
void unlockHandle(RVPSHandle) {}
// Makes an independent copy, which whoever receives the handle must dispose.
RVPSHandle handleWith(const std::vector<uint8_t>& bytes)
{
    auto* h = new HandleRecord{bytes};
    return reinterpret_cast<RVPSHandle>(h);
}

// The callbacks carry no context argument, so the state they share sits in this one object, and a
// process plays a single run.
struct Host {
    RVPSExchangeImage doc;
    std::vector<uint8_t> mask;   // one byte per document pixel, 0 outside the selection
    RVPSFilterRecord record{};
    RVPSBigDocument big{};
    // The buffers behind inData, outData and maskData. Each advance assigns them anew, which may
    // move their storage and make earlier pointers invalid.
    std::vector<uint8_t> in, out, maskBuffer;
    RVPSVRect outRect{};
    int outLo = 0, outHi = -1;
    bool outPending = false;
    // A negative value switches this limit off, as it does for abortAfterMs.
    long abortAt = -1;
    long abortCalls = 0;
    long abortAfterMs = -1;
    // Taken when the program starts, so the time limit also covers reading the document and
    // loading the library.
    std::chrono::steady_clock::time_point started = std::chrono::steady_clock::now();
    std::string title;
    std::vector<uint8_t> exif;
    bool playing = false;
    std::vector<uint8_t> readPreset;
    bool presetRead = false;
    std::vector<uint8_t> written;
    bool recorded = false;
    int depth = 8;   // of the samples handed to the plug-in: the document's, or 32 (floats)
    std::vector<uint8_t> icc;
} host;

int bytesPerSample() { return host.depth / 8; }

uint16_t fromHost(const uint8_t* at)
{
    if (host.depth == 32) {
        float f = 0;
        std::memcpy(&f, at, 4);
        return uint16_t(std::lround(std::clamp(f, 0.f, 1.f) * host.doc.maximum()));
    }
    uint16_t v = 0;
    if (host.depth == 16)
        std::memcpy(&v, at, 2);
    else
        v = *at;
    return v;
}

// The inverse of fromHost. With a maximum of 255, 51 goes out as 0.2 and rounds back to 51, so
// untouched samples survive the trip through floats.
void toHost(uint16_t v, uint8_t* at)
{
    if (host.depth == 32) {
        const float f = float(v) / float(host.doc.maximum());
        std::memcpy(at, &f, 4);
    } else if (host.depth == 16) {
        std::memcpy(at, &v, 2);
    } else {
        *at = uint8_t(v);
    }
}

// Read afresh at each advance, so the plug-in may switch to 32-bit coordinates at any selector
// before it asks for data.
bool big32() { return host.big.PluginUsing32BitCoordinates != 0; }
RVPSVRect fromSmall(const RVPSRect& r) { return {r.top, r.left, r.bottom, r.right}; }
// The far edges are limited from the near ones, so the result is never inverted. In a document 100
// high, top 120 and bottom 90 both become 100, an empty rectangle.
RVPSVRect clip(RVPSVRect r)
{
    r.top = std::clamp(r.top, 0, host.doc.height);
    r.bottom = std::clamp(r.bottom, r.top, host.doc.height);
    r.left = std::clamp(r.left, 0, host.doc.width);
    r.right = std::clamp(r.right, r.left, host.doc.width);
    return r;
}

// Stores the output buffer in the document and clears the flag, so a buffer is stored once even if
// this is called again. The mask plays no part here: the samples replace the document's wherever
// the rectangle reaches.
void commitOut()
{
    if (!host.outPending)
        return;
    const int b = bytesPerSample();
    const int n = host.outHi - host.outLo + 1;
    const int w = host.outRect.right - host.outRect.left;
    for (int y = host.outRect.top; y < host.outRect.bottom; ++y)
        for (int x = host.outRect.left; x < host.outRect.right; ++x)
            for (int k = host.outLo; k <= host.outHi; ++k) {
                // For a rectangle at top 20, left 10, four wide, with planes 0 to 2 in 16 bits,
                // the sample x 11, y 21, plane 1 lies at ((1 * 4 + 1) * 3 + 1) * 2 = 32.
                const uint8_t* at = host.out.data() + ((size_t(y - host.outRect.top) * size_t(w) + size_t(x - host.outRect.left)) * size_t(n) + size_t(k - host.outLo)) * size_t(b);
                host.doc.samples[host.doc.index(x, y, k)] = fromHost(at);
            }
    host.outPending = false;
}

// Fills a buffer of the rectangle and planes with the document's samples.
void fill(std::vector<uint8_t>& buffer, const RVPSVRect& r, int lo, int hi)
{
    const int b = bytesPerSample();
    const int n = hi - lo + 1;
    const int w = r.right - r.left;
    buffer.assign(size_t(r.bottom - r.top) * size_t(w) * size_t(n) * size_t(b), 0);
    for (int y = r.top; y < r.bottom; ++y)
        for (int x = r.left; x < r.right; ++x)
            for (int k = lo; k <= hi; ++k) {
                const uint16_t v = host.doc.samples[host.doc.index(x, y, k)];
                uint8_t* at = buffer.data() + ((size_t(y - r.top) * size_t(w) + size_t(x - r.left)) * size_t(n) + size_t(k - lo)) * size_t(b);
                toHost(v, at);
            }
}

// Serves the plug-in's next request. The previous output is committed first, since the output
// buffer is about to be refilled and the new input must already show that result.
RVPSErr advanceState()
{
    RVPSFilterRecord& fr = host.record;
    commitOut();
    const int planes = host.doc.planes;
    // The upper plane is limited from the lower one, so at least one plane is always delivered: in
    // a three-plane document, 0 to 3 becomes 0 to 2, and 5 to 7 becomes plane 2 alone.
    auto planeRange = [planes](int16_t lo, int16_t hi, int& l, int& h) {
        l = std::clamp<int>(lo, 0, planes - 1);
        h = std::clamp<int>(hi, l, planes - 1);
    };
    const RVPSVRect in = clip(big32() ? host.big.inRect32 : fromSmall(fr.inRect));
    int lo = 0, hi = 0;
    if (in.bottom > in.top && in.right > in.left) {
        planeRange(fr.inLoPlane, fr.inHiPlane, lo, hi);
        fill(host.in, in, lo, hi);
        fr.inData = host.in.data();
        // The stride follows the clipped rectangle, without padding. Asking for columns 90 to 110
        // of a document 100 wide gives 10 columns, so three 8-bit planes make rows of 30 bytes,
        // not 60.
        fr.inRowBytes = (in.right - in.left) * (hi - lo + 1) * bytesPerSample();
        fr.inColumnBytes = (hi - lo + 1) * bytesPerSample();
        fr.inPlaneBytes = bytesPerSample();
    } else {
        fr.inData = nullptr;
    }
    const RVPSVRect out = clip(big32() ? host.big.outRect32 : fromSmall(fr.outRect));
    if (out.bottom > out.top && out.right > out.left) {
        planeRange(fr.outLoPlane, fr.outHiPlane, lo, hi);
        // The output starts as a copy of the document, so samples the plug-in leaves alone are
        // committed unchanged.
        fill(host.out, out, lo, hi);
        fr.outData = host.out.data();
        fr.outRowBytes = (out.right - out.left) * (hi - lo + 1) * bytesPerSample();
        fr.outColumnBytes = (hi - lo + 1) * bytesPerSample();
        fr.outPlaneBytes = bytesPerSample();
        // The clipped rectangle and planes are remembered because the plug-in changes the record
        // for its next request before this buffer is committed.
        host.outRect = out;
        host.outLo = lo;
        host.outHi = hi;
        host.outPending = true;
    } else {
        // Nothing is pending at this point, as the commit above has cleared the flag, so an empty
        // request stores nothing later.
        fr.outData = nullptr;
    }
    if (fr.haveMask) {
        // The mask has its own rectangle, and its buffer holds one byte per pixel at every
        // document depth.
        const RVPSVRect m = clip(big32() ? host.big.maskRect32 : fromSmall(fr.maskRect));
        const int w = m.right - m.left;
        host.maskBuffer.assign(size_t(std::max(0, m.bottom - m.top)) * size_t(std::max(0, w)), 0);
        for (int y = m.top; y < m.bottom; ++y)
            for (int x = m.left; x < m.right; ++x)
                host.maskBuffer[size_t(y - m.top) * size_t(w) + size_t(x - m.left)] = host.mask[size_t(y) * size_t(host.doc.width) + size_t(x)];
        fr.maskData = host.maskBuffer.data();
        fr.maskRowBytes = w;
    }
    return rvpsNoErr;
}

// With --abort-at 3 the third call and all later ones answer 1; 0 stops at the first call. The
// time limit is looked at only when the count has not already decided.
RVPSBoolean testAbort()
{
    ++host.abortCalls;
    if (host.abortAt >= 0 && host.abortCalls >= host.abortAt)
        return 1;
    if (host.abortAfterMs >= 0) {
        const auto ms = std::chrono::duration_cast<std::chrono::milliseconds>(std::chrono::steady_clock::now() - host.started).count();
        return ms >= host.abortAfterMs;
    }
    return 0;
}
void progress(int32_t, int32_t) {}

// Title and EXIF are handed out as new handles that the plug-in must dispose. An empty one is
// answered as unavailable, as is a known key asked for without the matching output pointer.
RVPSErr getProperty(RVPSOSType signature, RVPSOSType key, int32_t, intptr_t* simple, RVPSHandle* complex)
{
    if (signature != rvpsPropSignature)
        return rvpsUnavailableErr;
    if (key == rvpsPropPlayingAction && simple) {
        *simple = host.playing ? 1 : 0;
        return rvpsNoErr;
    }
    if (key == rvpsPropTitle && complex && !host.title.empty()) {
        *complex = handleWith(std::vector<uint8_t>(host.title.begin(), host.title.end()));
        return rvpsNoErr;
    }
    if (key == rvpsPropEXIF && complex && !host.exif.empty()) {
        *complex = handleWith(host.exif);
        return rvpsNoErr;
    }
    return rvpsUnavailableErr;
}
// Accepts any property and keeps nothing, so a later getProperty does not show the change.
RVPSErr setProperty(RVPSOSType, RVPSOSType, int32_t, intptr_t, RVPSHandle) { return rvpsNoErr; }

// The descriptor offers exactly one key, the preset, so a single flag is enough to track the
// reading position.
struct ReadToken { bool done = false; };
struct WriteToken { std::vector<uint8_t> alias; };
RVPSReadDescriptorRef openRead(RVPSHandle descriptor, const RVPSOSType*)
{
    return descriptor ? reinterpret_cast<RVPSReadDescriptorRef>(new ReadToken) : nullptr;
}
RVPSErr closeRead(RVPSReadDescriptorRef token)
{
    delete reinterpret_cast<ReadToken*>(token);
    return rvpsNoErr;
}
// The first call on a token delivers the preset key and the second answers 0, which ends the
// plug-in's loop.
RVPSBoolean getKey(RVPSReadDescriptorRef token, RVPSOSType* key, RVPSOSType* type, int32_t*)
{
    auto* t = reinterpret_cast<ReadToken*>(token);
    if (t->done)
        return 0;
    t->done = true;
    *key = rvpsPresetKey;
    *type = rvpsTypeAlias;
    return 1;
}
// The bytes come from the --preset file held in the host, not from the descriptor the token was
// opened on.
RVPSErr getAlias(RVPSReadDescriptorRef, RVPSHandle* alias)
{
    host.presetRead = true;
    *alias = handleWith(host.readPreset);
    return rvpsNoErr;
}
RVPSWriteDescriptorRef openWrite() { return reinterpret_cast<RVPSWriteDescriptorRef>(new WriteToken); }
// The bytes are copied, so the plug-in still owns the alias handle and may dispose it at once.
// Other keys are accepted and dropped.
RVPSErr putAlias(RVPSWriteDescriptorRef token, RVPSOSType key, RVPSHandle alias)
{
    if (key == rvpsPresetKey && alias)
        reinterpret_cast<WriteToken*>(token)->alias = reinterpret_cast<HandleRecord*>(alias)->bytes;
    return rvpsNoErr;
}
// Ends the token's life, keeps the alias for --record and returns a separate handle. A plug-in
// that put no alias still counts as having recorded, with zero bytes.
RVPSErr closeWrite(RVPSWriteDescriptorRef token, RVPSHandle* descriptor)
{
    auto* t = reinterpret_cast<WriteToken*>(token);
    host.written = t->alias;
    host.recorded = true;
    *descriptor = handleWith(t->alias);
    delete t;
    return rvpsNoErr;
}

// Refuses every suite, so a plug-in runs here on the callbacks in the filter record alone.
int32_t acquireSuite(const char*, int32_t, const void**) { return rvpsSuiteUnimplemented; }
int32_t releaseSuite(const char*, int32_t) { return 0; }

// A file that cannot be opened gives an empty vector, which for --exif and --icc is the same as
// leaving the option out.
std::vector<uint8_t> readAll(const std::string& path)
{
    std::ifstream in(path, std::ios::binary);
    return std::vector<uint8_t>(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
}

} // namespace

int main(int argc, char** argv)
{
    std::string plugin, in, out, rect, maskKind, preset, record, processName, entryName = "PluginMain";
    int tile = 64;
    for (int i = 1; i < argc; ++i) {
        const std::string a = argv[i];
        // Takes the following argument and moves the loop past it; at the end of the line it gives
        // an empty string.
        auto next = [&]() -> std::string { return i + 1 < argc ? argv[++i] : std::string(); };
        if (a == "--plugin") plugin = next();
        else if (a == "--in") in = next();
        else if (a == "--out") out = next();
        else if (a == "--rect") rect = next();
        else if (a == "--mask") maskKind = next();
        else if (a == "--tile") tile = std::atoi(next().c_str());
        else if (a == "--abort-at") host.abortAt = std::atol(next().c_str());
        else if (a == "--abort-after-ms") host.abortAfterMs = std::atol(next().c_str());
        else if (a == "--title") host.title = next();
        else if (a == "--exif") host.exif = readAll(next());
        else if (a == "--preset") preset = next();
        else if (a == "--play") host.playing = true;
        else if (a == "--record") record = next();
        else if (a == "--process-name") processName = next();
        else if (a == "--entry") entryName = next();
        else if (a == "--icc") host.icc = readAll(next());
        else if (a == "--depth") host.depth = std::atoi(next().c_str());
        else {
            std::fprintf(stderr, "pshost-sim: unknown option %s\n", a.c_str());
            return 2;
        }
    }
    std::string error;
    // The document is read only once the three paths are present, so an empty error text stands
    // for a missing option.
    if (plugin.empty() || in.empty() || out.empty() || !RVPSExchangeTiff::read(in, host.doc, &error)) {
        std::fprintf(stderr, "pshost-sim: %s\n", error.empty() ? "--plugin, --in and --out are needed" : error.c_str());
        return 2;
    }
    // Only 32 overrides the document's depth; any other --depth value is replaced. This has to
    // follow the read, which supplies bitsPerSample.
    if (host.depth != 32)
        host.depth = host.doc.bitsPerSample;
    // The name is set before the library is loaded, so code that runs at load time sees it too.
    // Linux keeps only the first 15 bytes.
    if (!processName.empty())
        prctl(PR_SET_NAME, processName.c_str(), 0, 0, 0);
    // RTLD_NOW resolves the functions at once, so a missing symbol is reported here and not in the
    // middle of a run.
    void* library = dlopen(plugin.c_str(), RTLD_NOW | RTLD_LOCAL);
    auto entry = library ? reinterpret_cast<RVPSPluginEntry>(dlsym(library, entryName.c_str())) : nullptr;
    if (!entry) {
        std::fprintf(stderr, "pshost-sim: no entry %s in %s: %s\n", entryName.c_str(), plugin.c_str(), dlerror());
        return 2;
    }

    RVPSVRect filter{0, 0, host.doc.height, host.doc.width};
    if (!rect.empty() && std::sscanf(rect.c_str(), "%d,%d,%d,%d", &filter.top, &filter.left, &filter.bottom, &filter.right) != 4) {
        std::fprintf(stderr, "pshost-sim: --rect top,left,bottom,right\n");
        return 2;
    }
    // A rectangle from --rect may reach outside the document; from here on it lies within it,
    // possibly empty.
    filter = clip(filter);
    host.mask.assign(size_t(host.doc.width) * size_t(host.doc.height), 255);
    // The cells are 3 pixels wide and 2 high. Pixel (0,0) gives 0, (3,0) gives 255, and (3,2)
    // gives (1 + 1) % 2 = 0 again.
    if (maskKind == "checker")
        for (int y = 0; y < host.doc.height; ++y)
            for (int x = 0; x < host.doc.width; ++x)
                host.mask[size_t(y) * size_t(host.doc.width) + size_t(x)] = ((x / 3 + y / 2) % 2) ? 255 : 0;

    // These tables are locals of main and the record only points to them, so they must stay in
    // scope until the last call of the entry. setSizeProc stays null, which the interface allows.
    RVPSHandleProcs handleProcs{};
    handleProcs.newProc = newHandle;
    handleProcs.disposeProc = disposeHandle;
    handleProcs.getSizeProc = handleSize;
    handleProcs.lockProc = lockHandle;
    handleProcs.unlockProc = unlockHandle;
    RVPSPropertyProcs propertyProcs{0, 2, getProperty, setProperty};
    RVPSReadDescriptorProcs readProcs{0, 4, openRead, closeRead, getKey, getAlias};
    RVPSWriteDescriptorProcs writeProcs{0, 3, openWrite, closeWrite, putAlias};
    RVPSDescriptorParameters descriptor{};
    descriptor.readDescriptorProcs = &readProcs;
    descriptor.writeDescriptorProcs = &writeProcs;
    descriptor.playInfo = host.playing ? plugInDialogDontDisplay : plugInDialogDisplay;
    if (!preset.empty()) {
        host.readPreset = readAll(preset);
        descriptor.descriptor = handleWith(host.readPreset);
    }
    RVPSBasicSuite basic{acquireSuite, releaseSuite};

    RVPSFilterRecord& fr = host.record;
    fr.abortProc = testAbort;
    fr.progressProc = progress;
    // The 16-bit fields cannot hold a size above 32767; the record behind bigDocumentData carries
    // the full values.
    fr.imageSize = {int16_t(host.doc.height), int16_t(host.doc.width)};
    fr.planes = int16_t(host.doc.planes);
    fr.filterRect = {int16_t(filter.top), int16_t(filter.left), int16_t(filter.bottom), int16_t(filter.right)};
    fr.maxSpace = 1 << 30;
    fr.haveMask = maskKind.empty() ? 0 : 1;
    fr.hostSig = RVPS_FOURCC('P', 'S', 'S', 'M');
    fr.imageMode = plugInModeRGBColor;
    // 300.0 in 16.16 form, which is 19660800.
    fr.imageHRes = fr.imageVRes = 300 << 16;
    fr.handleProcs = &handleProcs;
    fr.advanceState = advanceState;
    fr.propertyProcs = &propertyProcs;
    fr.inTileHeight = fr.inTileWidth = fr.outTileHeight = fr.outTileWidth = int16_t(tile);
    fr.descriptorParameters = &descriptor;
    fr.sSPBasic = &basic;
    fr.depth = host.depth;
    if (!host.icc.empty()) {
        fr.iCCprofileData = host.icc.data();
        fr.iCCprofileSize = int32_t(host.icc.size());
        fr.canUseICCProfiles = 1;
    }
    // Height comes first, as in the 16-bit points. PluginUsing32BitCoordinates stays 0 until the
    // plug-in sets it, so the 16-bit rectangles are in force at first.
    host.big.imageSize32 = {host.doc.height, host.doc.width};
    host.big.filterRect32 = filter;
    host.big.wholeSize32 = {host.doc.height, host.doc.width};
    fr.bigDocumentData = &host.big;

    int16_t result = 0;
    // Starts at zero and is passed to every selector, so it is the plug-in's place for state that
    // must last through the run.
    intptr_t data = 0;
    for (int16_t selector : {filterSelectorParameters, filterSelectorPrepare, filterSelectorStart, filterSelectorContinue,
                             filterSelectorFinish}) {
        entry(selector, &fr, &data, &result);
        // Picks up output that was written after the last advance in Start. This comes before the
        // result is checked, so a run that stops early keeps what was already rendered.
        if (selector == filterSelectorStart)
            commitOut();
        // The first non-zero result ends the run, and the remaining selectors, Finish included,
        // are not sent.
        if (result != 0)
            break;
    }
    std::printf("result: %d\n", result);
    std::fflush(stdout);
    if (!record.empty() && host.recorded) {
        std::ofstream r(record, std::ios::binary);
        r.write(reinterpret_cast<const char*>(host.written.data()), std::streamsize(host.written.size()));
    }
    // The document is written even when the plug-in failed or was cancelled, so a partial result
    // can be inspected.
    if (!RVPSExchangeTiff::write(out, host.doc, &error)) {
        std::fprintf(stderr, "pshost-sim: %s\n", error.c_str());
        return 2;
    }
    // What the plug-in leaves in parameters, and in data below, is disposed as a handle, so it
    // must be zero or come from newProc and not yet be disposed.
    if (fr.parameters)
        disposeHandle(fr.parameters);
    // The descriptor the plug-in leaves behind belongs to the host from here on.
    if (descriptor.descriptor)
        disposeHandle(descriptor.descriptor);
    if (data)
        disposeHandle(reinterpret_cast<RVPSHandle>(data));
    // 0 means the plug-in succeeded and 1 that it returned a code; the earlier returns of 2 stand
    // for failures of the host itself.
    return result == 0 ? 0 : 1;
}
