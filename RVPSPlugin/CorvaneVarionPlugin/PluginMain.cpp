// The host plug-in's entry: the host calls PluginMain once per selector. On start the filter
// rectangle's pixels are read through the host's tiles, handed to the editor by the round trip,
// and the edited pixels are written back; on finish the editor's preset is recorded in the action.
#include "PluginMain.h"

#include "RVFilterController.h"

#include "RVPSPlugin/Common/RVPSColourConversion.h"

#include "RVPSPlugin/RVPSMacRoman.h"
#include "RVPSPlugin/RVPSPluginInterface.h"

#include <sys/random.h>
#include <fcntl.h>
#include <unistd.h>

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <cstring>
#include <fstream>
#include <iterator>
#include <string>
#include <vector>

namespace {

struct Parameters {
    int16_t a;
    int16_t b;
    RVPSBoolean c;
};
// Lives in a host handle so that it outlasts a single call: the path DoStart stores here is the
// one DoFinish reads. It is raw memory cleared with memset, so it must stay a plain struct without
// constructors.
struct Data {
    char presetPath[256];
};

// These globals describe the current PluginMain call and are set again on each one; the helpers
// below read them instead of taking arguments.
RVPSFilterRecord* gFilterRecord = nullptr;
intptr_t* gDataHandle = nullptr;
// Serves as the error state between steps as well as the answer to the host. Nothing here resets
// it to 0, so the steps rely on the host passing 0 in.
int16_t* gResult = nullptr;
const RVPSBasicSuite* sSPBasic = nullptr;
Parameters* gParams = nullptr;
Data* gData = nullptr;

void logLine(const char* text) { std::fprintf(stderr, "---> %s\n", text); }

// The host keeps one integer for the plug-in between calls, and the Data handle is stored in it; 0
// means that it has not been allocated yet.
RVPSHandle dataHandle() { return reinterpret_cast<RVPSHandle>(*gDataHandle); }

// True once PluginMain has set the flag, which it does whenever the host supplies bigDocumentData.
// From then on the 32-bit rectangles are the ones read.
bool big() { return gFilterRecord->bigDocumentData && gFilterRecord->bigDocumentData->PluginUsing32BitCoordinates; }

RVPSVRect filterRect()
{
    if (big())
        return gFilterRecord->bigDocumentData->filterRect32;
    const RVPSRect& r = gFilterRecord->filterRect;
    return {r.top, r.left, r.bottom, r.right};
}
// Fills both the 16-bit rectangle and, when present, its 32-bit twin chosen by the member pointer.
// A coordinate of 40000 wraps to -25536 in the small one, so only the 32-bit copy is meaningful
// there.
void setRect(RVPSRect& small, RVPSVRect RVPSBigDocument::*field, const RVPSVRect& r)
{
    small = {int16_t(r.top), int16_t(r.left), int16_t(r.bottom), int16_t(r.right)};
    if (gFilterRecord->bigDocumentData)
        gFilterRecord->bigDocumentData->*field = r;
}
RVPSVRect inRect()
{
    if (big())
        return gFilterRecord->bigDocumentData->inRect32;
    const RVPSRect& r = gFilterRecord->inRect;
    return {r.top, r.left, r.bottom, r.right};
}
void setInRect(const RVPSVRect& r) { setRect(gFilterRecord->inRect, &RVPSBigDocument::inRect32, r); }
void setOutRect(const RVPSVRect& r) { setRect(gFilterRecord->outRect, &RVPSBigDocument::outRect32, r); }
void setMaskRect(const RVPSVRect& r) { setRect(gFilterRecord->maskRect, &RVPSBigDocument::maskRect32, r); }

// With low and high plane equal, each advanceState brings one plane, so neighbouring samples in
// the buffer are one sample size apart.
void setPlanes(int16_t k)
{
    gFilterRecord->inLoPlane = gFilterRecord->inHiPlane = gFilterRecord->outLoPlane = gFilterRecord->outHiPlane = k;
}

bool aborted() { return gFilterRecord->abortProc && gFilterRecord->abortProc(); }

// Failure is reported through *gResult, which callers must test before touching gParams or gData.
// The pointers hold until UnlockHandles, which PluginMain runs after every selector it dispatches.
void LockHandles()
{
    if (!gFilterRecord->parameters || !dataHandle()) {
        *gResult = filterBadParameters;
        return;
    }
    gParams = static_cast<Parameters*>(gFilterRecord->handleProcs->lockProc(gFilterRecord->parameters, 1));
    gData = static_cast<Data*>(gFilterRecord->handleProcs->lockProc(dataHandle(), 1));
    if (!gParams || !gData)
        *gResult = rvpsMemFullErr;
}

// Unlocks only the blocks whose lock gave a pointer, so it also fits a LockHandles that stopped
// halfway or never ran. Clearing the pointers prevents a second unlock and any use of stale
// addresses in the next call.
void UnlockHandles()
{
    if (!gFilterRecord || !gFilterRecord->handleProcs)
        return;
    if (gFilterRecord->parameters && gParams)
        gFilterRecord->handleProcs->unlockProc(gFilterRecord->parameters);
    if (dataHandle() && gData)
        gFilterRecord->handleProcs->unlockProc(dataHandle());
    gParams = nullptr;
    gData = nullptr;
}

void InitData()
{
    *gParams = {50, 1, 0};
    // Leaves presetPath as an empty string, which DoFinish takes to mean that there is no file to
    // remove.
    std::memset(gData, 0, sizeof(Data));
}

// Allocates whichever block is missing, then locks both and resets their contents, including those
// of a block that already existed. A failed first allocation leaves *gResult set, so the second is
// not tried.
void DoParameters()
{
    const RVPSHandleProcs* procs = gFilterRecord->handleProcs;
    if (!gFilterRecord->parameters) {
        gFilterRecord->parameters = procs->newProc(int32_t(sizeof(Parameters)));
        if (!gFilterRecord->parameters)
            *gResult = rvpsMemFullErr;
    }
    if (*gResult == 0 && !dataHandle()) {
        RVPSHandle h = procs->newProc(int32_t(sizeof(Data)));
        *gDataHandle = reinterpret_cast<intptr_t>(h);
        if (!h)
            *gResult = rvpsMemFullErr;
    }
    if (*gResult == 0) {
        LockHandles();
        if (*gResult == 0)
            InitData();
    }
}

void DoPrepare()
{
    // The blocks may not exist yet when this selector arrives; both branches end with them locked
    // unless *gResult reports an error.
    if (!gFilterRecord->parameters || !dataHandle())
        DoParameters();
    else
        LockHandles();
    gFilterRecord->bufferSpace = 0;
    const RVPSVRect r = filterRect();
    const int64_t planes = gFilterRecord->planes + (gFilterRecord->maskData ? 1 : 0);
    // Each side counts for at most 256: a rectangle 1000 wide and 600 high with 3 planes and no
    // mask needs 2 * 256 * 256 * 3 = 393216.
    const int64_t need = 2 * std::min<int64_t>(r.bottom - r.top, 256) * std::min<int64_t>(r.right - r.left, 256) * planes;
    // The host's limit is only ever lowered, never raised.
    if (need < gFilterRecord->maxSpace)
        gFilterRecord->maxSpace = int32_t(need);
}

// Copies a handle's contents and disposes of the handle, so the caller gives it up here and must
// not use it again. A null handle gives an empty vector.
std::vector<uint8_t> handleBytes(RVPSHandle h)
{
    std::vector<uint8_t> bytes;
    if (!h)
        return bytes;
    const int32_t size = gFilterRecord->handleProcs->getSizeProc(h);
    if (const auto* p = static_cast<const uint8_t*>(gFilterRecord->handleProcs->lockProc(h, 0)); p && size > 0)
        bytes.assign(p, p + size);
    gFilterRecord->handleProcs->unlockProc(h);
    gFilterRecord->handleProcs->disposeProc(h);
    return bytes;
}

// Returns whether the editor's dialog should be shown and fills preset when the host's descriptor
// holds one. Without a descriptor the run counts as interactive and the answer is true.
bool ReadScriptPreset(std::vector<uint8_t>& preset)
{
    bool showDialog = true;
    RVPSDescriptorParameters* d = gFilterRecord->descriptorParameters;
    if (!d || !d->readDescriptorProcs || !d->descriptor)
        return showDialog;
    const RVPSOSType keys[] = {rvpsPresetKey, 0};
    RVPSReadDescriptorRef token = d->readDescriptorProcs->openReadDescriptorProc(d->descriptor, keys);
    if (!token)
        return d->playInfo == plugInDialogDisplay;
    RVPSOSType key = 0, type = 0;
    int32_t flags = 0;
    // Stops at the first key that is not the preset; if the preset key came twice, the later value
    // would win.
    while (d->readDescriptorProcs->getKeyProc(token, &key, &type, &flags) && key == rvpsPresetKey) {
        RVPSHandle alias = nullptr;
        if (d->readDescriptorProcs->getAliasProc(token, &alias) != 0 || !alias)
            break;
        preset = handleBytes(alias);
    }
    d->readDescriptorProcs->closeReadDescriptorProc(token);
    // The descriptor is used up here. Setting it to null keeps WriteScriptPreset from disposing of
    // the same handle again.
    gFilterRecord->handleProcs->disposeProc(d->descriptor);
    d->descriptor = nullptr;
    return d->playInfo == plugInDialogDisplay;
}

// Wraps the preset bytes in a handle, stores it under the key that ReadScriptPreset looks for and
// leaves the finished descriptor in the host's record, so a replayed action can supply the same
// preset.
void WriteScriptPreset(const std::vector<uint8_t>& preset)
{
    RVPSDescriptorParameters* d = gFilterRecord->descriptorParameters;
    if (!d || !d->writeDescriptorProcs)
        return;
    RVPSWriteDescriptorRef token = d->writeDescriptorProcs->openWriteDescriptorProc();
    if (!token)
        return;
    const RVPSHandleProcs* procs = gFilterRecord->handleProcs;
    RVPSHandle h = procs->newProc(int32_t(preset.size()));
    if (!h)
        return;
    if (void* p = procs->lockProc(h, 1); p && !preset.empty())
        std::memcpy(p, preset.data(), preset.size());
    procs->unlockProc(h);
    d->writeDescriptorProcs->putAliasProc(token, rvpsPresetKey, h);
    // The old descriptor goes first, because closeWriteDescriptorProc stores the new one in the
    // same field and the old handle would be lost.
    if (d->descriptor)
        procs->disposeProc(d->descriptor);
    d->descriptor = nullptr;
    d->writeDescriptorProcs->closeWriteDescriptorProc(token, &d->descriptor);
    d->recordInfo = plugInDialogOptional;
    procs->disposeProc(h);
}

bool isRGB() { return gFilterRecord->imageMode == plugInModeRGBColor; }

// The document's colour space: its ICC profile when the host offers one, else (empty) device RGB.
std::vector<uint8_t> documentProfile()
{
    const RVPSFilterRecord& fr = *gFilterRecord;
    // An empty result is valid: convertToProfile reads it as sRGB.
    if (!fr.canUseICCProfiles || !fr.iCCprofileData || fr.iCCprofileSize <= 0)
        return {};
    const auto* bytes = static_cast<const uint8_t*>(fr.iCCprofileData);
    return std::vector<uint8_t>(bytes, bytes + fr.iCCprofileSize);
}

// The document's pixels of the filter rectangle, read tile by tile and plane by plane.
std::optional<RVPSExchangeImage> CreateImage(std::vector<uint16_t>& transparency)
{
    RVPSFilterRecord& fr = *gFilterRecord;
    const int bytes = fr.depth / 8;
    const RVPSVRect r = filterRect();
    const int rows = r.bottom - r.top, columns = r.right - r.left;
    if ((bytes != 1 && bytes != 2) || rows <= 0 || columns <= 0 || fr.planes < 3 || fr.planes > 4) {
        *gResult = filterBadParameters;
        return std::nullopt;
    }
    RVPSExchangeImage image;
    image.width = columns;
    image.height = rows;
    image.planes = fr.planes;
    image.bitsPerSample = fr.depth;
    // Zero is what remains for pixels the mask excludes.
    image.samples.assign(size_t(rows) * size_t(columns) * size_t(fr.planes), 0);
    const bool keepTransparency = isRGB() && fr.planes == 4;
    if (keepTransparency)
        transparency.assign(size_t(rows) * size_t(columns), 0);
    // Both sizes are divisors below.
    if (fr.outTileHeight == 0 || fr.outTileWidth == 0) {
        *gResult = filterBadParameters;
        return std::nullopt;
    }
    fr.inputRate = fr.maskRate = 65536;
    // Rounded up so that the remainder gets a tile: 600 rows at a tile height of 256 give (600 +
    // 255) / 256 = 3 bands, and the last is cut to 88 rows by std::min.
    const int bands = (rows + fr.outTileHeight - 1) / fr.outTileHeight;
    const int perBand = (columns + fr.outTileWidth - 1) / fr.outTileWidth;
    const int tiles = bands * perBand;
    int done = 0;
    for (int band = 0; band < bands; ++band)
        for (int t = 0; t < perBand; ++t) {
            const RVPSVRect tile{r.top + band * fr.outTileHeight, r.left + t * fr.outTileWidth,
                                 std::min(r.bottom, r.top + (band + 1) * fr.outTileHeight),
                                 std::min(r.right, r.left + (t + 1) * fr.outTileWidth)};
            setInRect(tile);
            if (fr.haveMask)
                setMaskRect(tile);
            for (int16_t k = 0; k < fr.planes; ++k) {
                setPlanes(k);
                // The rectangles and plane must be set before this call, since the host fills
                // inData according to them.
                if (const RVPSErr e = fr.advanceState(); e != 0) {
                    *gResult = e;
                    return std::nullopt;
                }
                // Read back after the call, because the buffer is addressed from the rectangle now
                // in the record. The loops cover only its overlap with the filter rectangle, which
                // keeps every index inside the image.
                const RVPSVRect in = inRect();
                if (!fr.inData)
                    continue;
                for (int y = std::max(in.top, r.top); y < std::min(in.bottom, r.bottom); ++y)
                    for (int x = std::max(in.left, r.left); x < std::min(in.right, r.right); ++x) {
                        // Two origins are in play: with the filter rectangle starting at row 100
                        // and this tile at 356, document row 360 is row 4 of the buffer but row
                        // 260 of the image.
                        const int ty = y - in.top, tx = x - in.left;
                        // A mask value of 0 marks an unselected pixel; UpdateImage skips the same
                        // ones.
                        if (fr.haveMask && fr.maskData
                            && static_cast<const uint8_t*>(fr.maskData)[size_t(ty) * size_t(fr.maskRowBytes) + size_t(tx)] == 0)
                            continue;
                        const uint8_t* at = static_cast<const uint8_t*>(fr.inData) + size_t(ty) * size_t(fr.inRowBytes) + size_t(tx) * size_t(bytes);
                        uint16_t v = 0;
                        if (bytes == 2)
                            std::memcpy(&v, at, 2);
                        else
                            v = *at;
                        const size_t pixel = size_t(y - r.top) * size_t(columns) + size_t(x - r.left);
                        // Saved before the scaling below, so it can go back exactly. In the image
                        // a 16-bit 16384 becomes 32768, and 32768 doubles to 65536 and is capped
                        // at 65535.
                        if (k == 3 && keepTransparency)
                            transparency[pixel] = v;
                        // The host's 16-bit scale runs to 32768.
                        image.samples[pixel * size_t(fr.planes) + size_t(k)] = bytes == 2 ? uint16_t(std::min(2 * int(v), 65535)) : v;
                    }
            }
            if (fr.progressProc)
                fr.progressProc(++done, tiles);
            if (aborted()) {
                *gResult = rvpsUserCanceledErr;
                return std::nullopt;
            }
        }
    return image;
}

// The edited pixels back into the host's planes; the transparency plane goes back as it was read.
void UpdateImage(const RVPSExchangeImage& edited, const std::vector<uint16_t>& transparency)
{
    RVPSFilterRecord& fr = *gFilterRecord;
    const RVPSVRect r = filterRect();
    const int rows = r.bottom - r.top, columns = r.right - r.left;
    // A result of another size or layout cannot be mapped onto the rectangle: the host must not
    // hear success for pixels that were never written.
    if (edited.width != columns || edited.height != rows || edited.planes < 3
        || edited.samples.size() != size_t(rows) * size_t(columns) * size_t(edited.planes)) {
        std::fprintf(stderr, "Unable to create bitmap data.\n");
        *gResult = filterBadParameters;
        return;
    }
    const int bytes = fr.depth / 8;
    const bool keepTransparency = isRGB() && fr.planes == 4 && !transparency.empty();
    // Dividing by the result's own maximum lets its depth differ from the document's: an 8-bit 128
    // goes into a 16-bit document as 128 / 255 * 32768 = 16448.
    const double maximum = edited.maximum();
    fr.inputRate = fr.maskRate = 65536;
    // Unlike the reading side, this asks for the whole rectangle at once, so buffer rows and
    // columns start at 0 and match the image's directly.
    setInRect(r);
    setOutRect(r);
    if (fr.haveMask)
        setMaskRect(r);
    for (int16_t k = 0; k < fr.planes; ++k) {
        setPlanes(k);
        if (const RVPSErr e = fr.advanceState(); e != 0) {
            *gResult = e;
            return;
        }
        if (!fr.outData) {
            *gResult = filterBadParameters;
            return;
        }
        // A fourth plane without saved transparency is left as the host has it.
        if (k < 3 || keepTransparency)
            for (int x = 0; x < columns; ++x)
                for (int y = 0; y < rows; ++y) {
                    if (fr.haveMask && fr.maskData
                        && static_cast<const uint8_t*>(fr.maskData)[size_t(y) * size_t(fr.maskRowBytes) + size_t(x)] == 0)
                        continue;
                    const size_t pixel = size_t(y) * size_t(columns) + size_t(x);
                    uint16_t value;
                    if (k == 3) {
                        // Already in the host's scale, so it is not converted.
                        value = transparency[pixel];
                    } else {
                        // Nearest, not truncated: an unchanged sample comes back as it went.
                        const double v = edited.samples[pixel * size_t(edited.planes) + size_t(k)] / maximum;
                        // A host value of 1000 was sent as 2000 and returns as 2000 / 65535 *
                        // 32768 = 1000.02, rounded to 1000.
                        value = uint16_t(std::lround(v * (bytes == 2 ? 32768.0 : 255.0)));
                    }
                    uint8_t* at = static_cast<uint8_t*>(fr.outData) + size_t(y) * size_t(fr.outRowBytes) + size_t(x) * size_t(bytes);
                    if (bytes == 2)
                        std::memcpy(at, &value, 2);
                    else
                        *at = uint8_t(value);
                }
        if (fr.progressProc)
            fr.progressProc(k + 1, fr.planes);
        if (aborted()) {
            *gResult = rvpsUserCanceledErr;
            return;
        }
    }
    // Nothing more is wanted.
    setInRect({0, 0, 0, 0});
    setOutRect({0, 0, 0, 0});
    setMaskRect({0, 0, 0, 0});
}

// Builds a random file name in the form of a version 4 UUID. If the system gives fewer than 16
// random bytes the path is empty, and no preset file can then be created under it.
std::string newPresetPath()
{
    uint8_t b[16] = {};
    if (getrandom(b, sizeof b, 0) != ssize_t(sizeof b))
        return {};
    // These two bytes carry the UUID version and variant: 0xAB becomes 0x4B in the first and 0xFF
    // becomes 0xBF in the second.
    b[6] = uint8_t((b[6] & 0x0f) | 0x40);
    b[8] = uint8_t((b[8] & 0x3f) | 0x80);
    char text[64];
    // The text takes 45 characters plus the terminator, which fits both this buffer and
    // Data::presetPath.
    std::snprintf(text, sizeof text, "/tmp/%02X%02X%02X%02X-%02X%02X-%02X%02X-%02X%02X-%02X%02X%02X%02X%02X%02X.qtp", b[0], b[1],
                  b[2], b[3], b[4], b[5], b[6], b[7], b[8], b[9], b[10], b[11], b[12], b[13], b[14], b[15]);
    return text;
}

// Keeps a file that cannot be opened (no value) apart from an empty one (an empty vector):
// DoFinish records nothing for the first but does record the second.
std::optional<std::vector<uint8_t>> readFile(const std::string& path)
{
    std::ifstream in(path, std::ios::binary);
    if (!in)
        return std::nullopt;
    return std::vector<uint8_t>(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
}

// False leaves out untouched; on true the property's handle has already been disposed of by
// handleBytes.
bool getComplexProperty(RVPSOSType key, std::vector<uint8_t>& out)
{
    RVPSPropertyProcs* procs = gFilterRecord->propertyProcs;
    if (!procs || !procs->getPropertyProc)
        return false;
    RVPSHandle h = nullptr;
    if (procs->getPropertyProc(rvpsPropSignature, key, 0, nullptr, &h) != 0 || !h)
        return false;
    out = handleBytes(h);
    return true;
}

// Encodes each decoded 16-bit unit as one to three UTF-8 bytes: U+00E9 gives C3 A9 and U+2022
// gives E2 80 A2.
std::string macRomanToUtf8(const std::vector<uint8_t>& bytes)
{
    std::string out;
    for (char16_t u : RVPSMacRoman::decode(bytes)) {
        if (u < 0x80) {
            out += char(u);
        } else if (u < 0x800) {
            out += char(0xC0 | (u >> 6));
            out += char(0x80 | (u & 0x3F));
        } else {
            out += char(0xE0 | (u >> 12));
            out += char(0x80 | ((u >> 6) & 0x3F));
            out += char(0x80 | (u & 0x3F));
        }
    }
    return out;
}

// Does the whole edit in one call: read the preset, check the mode, copy the pixels out, run the
// editor, convert the colours and write the pixels back. Each step that fails sets *gResult and
// ends it.
void DoStart()
{
    LockHandles();
    if (*gResult != 0)
        return;
    bool playing = false;
    if (RVPSPropertyProcs* procs = gFilterRecord->propertyProcs; procs && procs->getPropertyProc) {
        intptr_t value = 0;
        // A host that cannot answer counts as not playing an action.
        playing = procs->getPropertyProc(rvpsPropSignature, rvpsPropPlayingAction, 0, &value, nullptr) == 0 && value != 0;
    }
    std::vector<uint8_t> preset;
    const bool showDialog = ReadScriptPreset(preset);
    RVFilterRequest request;
    std::vector<uint8_t> title;
    if (getComplexProperty(rvpsPropTitle, title) && !title.empty())
        request.originalImageName = macRomanToUtf8(title);
    std::vector<uint8_t> exif;
    if (getComplexProperty(rvpsPropEXIF, exif) && !exif.empty())
        request.exifData = std::move(exif);

    // Only 8- and 16-bit RGB comes back from the editor: a document it could not be written back
    // into is refused before anyone edits it.
    if (!isRGB() || (gFilterRecord->depth != 8 && gFilterRecord->depth != 16)) {
        std::fprintf(stderr, "%s edits 8- and 16-bit RGB documents only (this one: mode %d, %d bits).\n",
                     RVFilterController::kAppName, int(gFilterRecord->imageMode), int(gFilterRecord->depth));
        *gResult = filterBadMode;
        return;
    }
    std::vector<uint16_t> transparency;
    auto image = CreateImage(transparency);
    if (!image)
        return;
    // The same bytes tag the outgoing image and are the target for the result, so a result that
    // returns with this profile skips conversion.
    const std::vector<uint8_t> profile = documentProfile();
    image->iccProfile = profile;
    const std::string presetPath = newPresetPath();
    // Stored in the host's block because the file is read and removed only in the later finish
    // call.
    std::snprintf(gData->presetPath, sizeof gData->presetPath, "%s", presetPath.c_str());
    // Only a replay or a run without dialog starts from the recorded preset. In other cases no
    // file is made, but the editor still receives the path.
    if (!preset.empty() && (playing || !showDialog)) {
        // A fresh name that nobody else may have made first.
        const int fd = ::open(presetPath.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC, 0600);
        if (fd >= 0) {
            // A short write counts as failure, and the file is removed so that a truncated preset
            // is never used.
            const bool ok = ::write(fd, preset.data(), preset.size()) == ssize_t(preset.size());
            ::close(fd);
            if (!ok)
                ::unlink(presetPath.c_str());
        }
    }
    // The host gives resolution in 16.16 fixed point: 19660800 / 65536 is 300.
    image->dpiX = gFilterRecord->imageHRes / 65536.0;
    image->dpiY = gFilterRecord->imageVRes / 65536.0;
    request.image = std::move(*image);
    request.presetPath = presetPath;
    request.shouldDisplayDialog = showDialog;
    request.hostProcessName = RVPluginHostProcessName();
    // Reads the global filter record, so it may only be called while this PluginMain call is
    // running.
    request.hostCancelled = [] { return aborted(); };
    RVFilterController controller;
    auto edited = controller.newFilteredImage(request);
    // No result is reported to the host as a cancellation, which leaves the document's pixels
    // unwritten.
    if (!edited) {
        ::unlink(presetPath.c_str());
        *gResult = rvpsUserCanceledErr;
        return;
    }
    // The editor's result into the document's space; a result that cannot be is not written.
    std::string error;
    if (!RVPSColourConversion::convertToProfile(*edited, profile, &error)) {
        std::fprintf(stderr, "Unable to create bitmap data. (%s)\n", error.c_str());
        ::unlink(presetPath.c_str());
        *gResult = filterBadParameters;
        return;
    }
    UpdateImage(*edited, transparency);
}

// DoStart has already moved all pixels through advanceState, so empty rectangles are all that is
// left to answer.
void DoContinue()
{
    setInRect({0, 0, 0, 0});
    setOutRect({0, 0, 0, 0});
    setMaskRect({0, 0, 0, 0});
}

void DoFinish()
{
    LockHandles();
    if (*gResult != 0)
        return;
    // Forces a terminator, since the block was in the host's keeping between calls and is used as
    // a C string below.
    gData->presetPath[sizeof gData->presetPath - 1] = 0;
    if (const auto preset = readFile(gData->presetPath))
        WriteScriptPreset(*preset);
    // The recorded edit now lives in the host's action; the exchange file is ours to remove.
    if (gData->presetPath[0])
        ::unlink(gData->presetPath);
}

void DoAbout()
{
    std::fprintf(stderr, "About %s Plugin\n", RVFilterController::kAppName);
}

} // namespace

// The kernel cuts this name to 15 characters, so longer process names arrive shortened; it is
// empty if the file cannot be read.
std::string RVPluginHostProcessName()
{
    std::ifstream comm("/proc/self/comm");
    std::string name;
    std::getline(comm, name);
    return name;
}

// C linkage keeps the exported name unmangled, so the host can find it by name. The globals are
// set before dispatch because every handler depends on them.
extern "C" RVPS_PLUGIN_EXPORT void PluginMain(int16_t selector, void* record, intptr_t* data, int16_t* result)
{
    if (!record || !data || !result)
        return;
    gResult = result;
    gDataHandle = data;
    // Handled first, because here the record is an RVPSAboutRecord and must not be read as a
    // filter record.
    if (selector == filterSelectorAbout) {
        sSPBasic = static_cast<RVPSAboutRecord*>(record)->sSPBasic;
        logLine("filterSelectorAbout");
        DoAbout();
        return;
    }
    gFilterRecord = static_cast<RVPSFilterRecord*>(record);
    sSPBasic = gFilterRecord->sSPBasic;
    // Must come before any rectangle is read or set, since big() chooses the coordinate form by
    // this flag.
    if (gFilterRecord->bigDocumentData)
        gFilterRecord->bigDocumentData->PluginUsing32BitCoordinates = 1;
    // The handlers call handleProcs without testing it again.
    if (!gFilterRecord->handleProcs) {
        *gResult = filterBadParameters;
        return;
    }
    switch (selector) {
    case filterSelectorParameters: logLine("filterSelectorParameters"); DoParameters(); break;
    case filterSelectorPrepare: logLine("filterSelectorPrepare"); DoPrepare(); break;
    case filterSelectorStart: logLine("filterSelectorStart"); DoStart(); break;
    case filterSelectorContinue: logLine("filterSelectorContinue"); DoContinue(); break;
    case filterSelectorFinish: logLine("filterSelectorFinish"); DoFinish(); break;
    default: break;
    }
    // Reached after failed handlers and unknown selectors too, so no block stays locked between
    // calls.
    UnlockHandles();
}
