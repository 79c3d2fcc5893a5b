/* The filter plug-in interface shared by our host plug-in, our filter host and the filters it runs:
 * selectors, records, callbacks and result codes. Plain C so that a filter in any language can use it.
 * Rectangles are (top, left, bottom, right) with bottom and right exclusive; points are (v, h). */
#ifndef RVPS_PLUGIN_INTERFACE_H
#define RVPS_PLUGIN_INTERFACE_H

#include <stddef.h>
#include <stdint.h>

#ifdef __cplusplus
extern "C" {
#endif

typedef int16_t RVPSErr;
typedef uint32_t RVPSOSType;
/* The upper 16 bits hold the whole part and the lower 16 the fraction, so 1.5 is stored as 98304. */
typedef int32_t RVPSFixed; /* 16.16 fixed point */
typedef unsigned char RVPSBoolean;

/* The first character lands in the top byte, whatever the machine's byte order: '8','B','I','M'
   gives 0x3842494D. The casts to uint32_t come before the shifts, so a shift by 24 cannot overflow
   a signed int. */
#define RVPS_FOURCC(a, b, c, d) \
    ((RVPSOSType)(((uint32_t)(a) << 24) | ((uint32_t)(b) << 16) | ((uint32_t)(c) << 8) | (uint32_t)(d)))

/* Selectors. */
enum {
    /* A run goes through selectors 1 to 5 in rising order. Selector 0 stands apart, because its
       record argument has another type. */
    filterSelectorAbout = 0,
    filterSelectorParameters = 1,
    filterSelectorPrepare = 2,
    filterSelectorStart = 3,
    filterSelectorContinue = 4,
    filterSelectorFinish = 5
};

/* Result codes (16-bit in the result slot; suite calls answer 32-bit codes). */
enum {
    /* These values must fit int16_t, since they travel through the entry point's result slot; zero
       is the only one that means success. */
    rvpsNoErr = 0,
    rvpsParamErr = -50,
    rvpsMemFullErr = -108,
    rvpsUserCanceledErr = -128,
    rvpsDescriptorErr = -1715,
    rvpsUnavailableErr = -2096,
    filterBadParameters = -30100,
    filterBadMode = -30101
};
/* As a number this is 0x21494D50, which does not fit 16 bits, so a suite's answer must not be
   stored in an RVPSErr or in the result slot. */
#define rvpsSuiteUnimplemented ((int32_t)RVPS_FOURCC('!', 'I', 'M', 'P'))
#define rvpsFileLocationUnavailable ((int32_t)RVPS_FOURCC('P', '!', 'F', 'd'))

enum { plugInModeRGBColor = 3 };

/* The vertical value comes first, so an initialiser reads {height, width}, the reverse of the
   usual x, y order. */
typedef struct RVPSPoint { int16_t v, h; } RVPSPoint;
typedef struct RVPSRect { int16_t top, left, bottom, right; } RVPSRect;
/* The 16-bit types end at 32767; larger coordinates can be held only by these 32-bit forms. */
typedef struct RVPSVPoint { int32_t v, h; } RVPSVPoint;
typedef struct RVPSVRect { int32_t top, left, bottom, right; } RVPSVRect;

/* A handle: the host owns its layout; plug-ins only pass it to the handle procedures. */
typedef struct RVPSHandleRecord* RVPSHandle;

/* Sizes are signed 32-bit byte counts, so a negative size can be passed and has to be handled by
   the host. */
typedef RVPSHandle (*RVPSNewHandleProc)(int32_t size);
typedef void (*RVPSDisposeHandleProc)(RVPSHandle h);
typedef int32_t (*RVPSGetHandleSizeProc)(RVPSHandle h);
typedef RVPSErr (*RVPSSetHandleSizeProc)(RVPSHandle h, int32_t size);
/* The pointer to the bytes is obtained only through this call; casting the handle itself would
   depend on one host's private layout. */
typedef void* (*RVPSLockHandleProc)(RVPSHandle h, RVPSBoolean moveHigh);
typedef void (*RVPSUnlockHandleProc)(RVPSHandle h);

/* The order of the members is the binary layout that host and plug-in share, so moving or
   inserting one breaks plug-ins that are already built. The same holds for the other tables and
   records here. */
typedef struct RVPSHandleProcs {
    int16_t handleProcsVersion;
    int16_t numHandleProcs;
    RVPSNewHandleProc newProc;
    RVPSDisposeHandleProc disposeProc;
    RVPSGetHandleSizeProc getSizeProc;
    RVPSSetHandleSizeProc setSizeProc; /* may be NULL */
    RVPSLockHandleProc lockProc;
    RVPSUnlockHandleProc unlockProc;
} RVPSHandleProcs;

/* Properties: signature '8BIM'; keys 'titl', 'EXIF', 'plip'. */
typedef RVPSErr (*RVPSGetPropertyProc)(RVPSOSType signature, RVPSOSType key, int32_t index, intptr_t* simpleProperty,
                                       RVPSHandle* complexProperty);
typedef RVPSErr (*RVPSSetPropertyProc)(RVPSOSType signature, RVPSOSType key, int32_t index, intptr_t simpleProperty,
                                       RVPSHandle complexProperty);
/* The key decides which output is used: 'plip' answers through simpleProperty, while 'titl' and
   'EXIF' answer with a handle in complexProperty. */
typedef struct RVPSPropertyProcs {
    int16_t propertyProcsVersion;
    int16_t numPropertyProcs;
    RVPSGetPropertyProc getPropertyProc;
    RVPSSetPropertyProc setPropertyProc;
} RVPSPropertyProcs;

#define rvpsPropSignature RVPS_FOURCC('8', 'B', 'I', 'M')
#define rvpsPropTitle RVPS_FOURCC('t', 'i', 't', 'l')
#define rvpsPropEXIF RVPS_FOURCC('E', 'X', 'I', 'F')
#define rvpsPropPlayingAction RVPS_FOURCC('p', 'l', 'i', 'p')

/* Action descriptors: the plug-in reads and writes one alias-type value per key. */
typedef struct RVPSReadDescriptorToken* RVPSReadDescriptorRef;
typedef struct RVPSWriteDescriptorToken* RVPSWriteDescriptorRef;
#define rvpsTypeAlias RVPS_FOURCC('a', 'l', 's', ' ')
#define rvpsPresetKey RVPS_FOURCC('r', 'v', 'p', 'r')

/* Reading goes in order: open a token on the descriptor, call getKeyProc until it answers 0, fetch
   the value of each key with getAliasProc, then close the token. */
typedef struct RVPSReadDescriptorProcs {
    int16_t readDescriptorProcsVersion;
    int16_t numReadDescriptorProcs;
    RVPSReadDescriptorRef (*openReadDescriptorProc)(RVPSHandle descriptor, const RVPSOSType* keyArray);
    RVPSErr (*closeReadDescriptorProc)(RVPSReadDescriptorRef token);
    RVPSBoolean (*getKeyProc)(RVPSReadDescriptorRef token, RVPSOSType* key, RVPSOSType* type, int32_t* flags);
    RVPSErr (*getAliasProc)(RVPSReadDescriptorRef token, RVPSHandle* alias);
} RVPSReadDescriptorProcs;

/* Writing mirrors reading: open, put the values, close. The finished descriptor appears only as
   the output of the close call. */
typedef struct RVPSWriteDescriptorProcs {
    int16_t writeDescriptorProcsVersion;
    int16_t numWriteDescriptorProcs;
    RVPSWriteDescriptorRef (*openWriteDescriptorProc)(void);
    RVPSErr (*closeWriteDescriptorProc)(RVPSWriteDescriptorRef token, RVPSHandle* descriptor);
    RVPSErr (*putAliasProc)(RVPSWriteDescriptorRef token, RVPSOSType key, RVPSHandle alias);
} RVPSWriteDescriptorProcs;

/* This enum and the next both use 0 to 2 with different meanings, so a value can be understood
   only with the field it belongs to; the filter host fills playInfo from the second one. */
enum { plugInDialogOptional = 0, plugInDialogRequired = 1, plugInDialogNone = 2 };
enum { plugInDialogDontDisplay = 0, plugInDialogDisplay = 1, plugInDialogSilent = 2 };

/* The descriptor handle works in both directions: the host may put a recorded one here before the
   run, and the plug-in may leave a new one for the host to keep. */
typedef struct RVPSDescriptorParameters {
    int16_t descriptorParametersVersion;
    int16_t playInfo;
    int16_t recordInfo;
    RVPSHandle descriptor;
    RVPSWriteDescriptorProcs* writeDescriptorProcs;
    RVPSReadDescriptorProcs* readDescriptorProcs;
} RVPSDescriptorParameters;

/* Suites handed out by name through the basic suite. */
typedef int32_t (*RVPSAcquireSuiteProc)(const char* name, int32_t version, const void** suite);
typedef int32_t (*RVPSReleaseSuiteProc)(const char* name, int32_t version);
/* Suites are optional, so the answer of AcquireSuite has to be checked before the suite pointer is
   used; zero means it was delivered. */
typedef struct RVPSBasicSuite {
    RVPSAcquireSuiteProc AcquireSuite;
    RVPSReleaseSuiteProc ReleaseSuite;
} RVPSBasicSuite;

/* Suites are asked for by these exact strings, so changing a character asks for a different suite. */
#define kRVPSPropertySuite "Photoshop Property Suite for Plug-ins"
#define kRVPSPluginsSuite "SP Plug-ins Suite"
#define kRVPSActionDescriptorSuite "df135115-c769-11d0-8079-00c04fd7ec47"
#define kRVPSActionControlSuite "df135117-c769-11d0-8079-00c04fd7ec47"
#define kRVPSColorSpaceSuite "Photoshop ColorSpace Suite for Plug-ins"
#define kRVPSUIHooksSuite "Photoshop UIHooks Suite for Plug-ins"
#define kRVPSGetPathSuite "Photoshop GetPath Suite for Plug-ins"

typedef struct RVPSPluginsSuite {
    int32_t (*GetPluginFileLocation)(void* plugin, void* fileLocation);
} RVPSPluginsSuite;

typedef struct RVPSActionDescriptorSuite {
    int32_t (*HasKey)(void* descriptor, RVPSOSType key, RVPSBoolean* hasKey);
    int32_t (*HandleToDescriptor)(RVPSHandle handle, void** descriptor);
} RVPSActionDescriptorSuite;

typedef struct RVPSColorSpaceSuite {
    int32_t (*Convert8)(int32_t inputSpace, int32_t outputSpace, void* colorArray, int16_t count);
    int32_t (*ConvertToMonitorRGB)(int32_t inputSpace, void* inputData, void* outputData, int32_t count);
} RVPSColorSpaceSuite;

struct RVPSPixelMap;
typedef RVPSErr (*RVPSDisplayPixelsProc)(const struct RVPSPixelMap* source, const RVPSVRect* srcRect, int32_t dstRow,
                                         int32_t dstCol, void* platformContext);

typedef struct RVPSUIHooksSuite {
    void (*processEvent)(void* event);
    RVPSDisplayPixelsProc displayPixels;
    void (*progressBar)(int32_t done, int32_t total);
    RVPSBoolean (*testAbort)(void);
    intptr_t (*MainAppWindow)(void);
    int32_t (*SetCursor)(void* cursor);
    uint32_t (*TickCount)(void);
    int32_t (*GetPluginName)(void* plugin, void* name);
} RVPSUIHooksSuite;

/* Pixels handed to displayPixels: planes of one byte per sample. */
typedef struct RVPSPixelMap {
    /* Three separate strides describe the layout, so interleaved and planar pixels both fit:
       rowBytes leads to the next row, colBytes to the next column and planeBytes to the next
       plane. */
    int32_t version;
    RVPSVRect bounds;
    int32_t imageMode;
    int32_t rowBytes;
    int32_t colBytes;
    int32_t planeBytes;
    void* baseAddr;
} RVPSPixelMap;

typedef struct RVPSBigDocument {
    /* The plug-in sets this to non-zero to have its requests read from the 32-bit rectangles below
       instead of the 16-bit ones in the filter record. */
    int32_t PluginUsing32BitCoordinates;
    RVPSVPoint imageSize32;
    RVPSVRect filterRect32;
    RVPSVRect inRect32;
    RVPSVRect outRect32;
    RVPSVRect maskRect32;
    RVPSVPoint wholeSize32;
} RVPSBigDocument;

/* A non-zero answer asks the plug-in to stop. */
typedef RVPSBoolean (*RVPSTestAbortProc)(void);
typedef void (*RVPSProgressProc)(int32_t done, int32_t total);
/* The plug-in sets its rectangles and planes first and then calls this, which takes over the last
   output and supplies buffers for the new request. */
typedef RVPSErr (*RVPSAdvanceStateProc)(void);

/* The filter record, one per run, owned by the host. */
typedef struct RVPSFilterRecord {
    RVPSTestAbortProc abortProc;
    RVPSProgressProc progressProc;
    RVPSHandle parameters;

    RVPSPoint imageSize;
    int16_t planes;
    RVPSRect filterRect;

    int32_t maxSpace;
    int32_t bufferSpace;

    RVPSRect inRect;
    /* Both plane numbers are inclusive, so 0 and 2 ask for three planes. */
    int16_t inLoPlane;
    int16_t inHiPlane;
    RVPSRect outRect;
    int16_t outLoPlane;
    int16_t outHiPlane;

    /* The host sets the data pointers and strides for each request. Pointers from an earlier
       request must not be kept, since the host may reuse or move its buffers. */
    void* inData;
    int32_t inRowBytes;
    void* outData;
    int32_t outRowBytes;

    RVPSBoolean haveMask;
    RVPSRect maskRect;
    void* maskData;
    int32_t maskRowBytes;

    RVPSOSType hostSig;
    int16_t imageMode;
    RVPSFixed imageHRes;
    RVPSFixed imageVRes;

    RVPSHandleProcs* handleProcs;
    RVPSAdvanceStateProc advanceState;
    RVPSFixed inputRate;
    RVPSFixed maskRate;
    RVPSPropertyProcs* propertyProcs;

    int16_t inTileHeight;
    int16_t inTileWidth;
    int16_t outTileHeight;
    int16_t outTileWidth;

    /* With three interleaved 16-bit planes, inPlaneBytes is 2 and inColumnBytes is 6, so plane 1
       of column 4 starts 4 * 6 + 2 = 26 bytes into its row. */
    int32_t inColumnBytes;
    int32_t inPlaneBytes;
    int32_t outColumnBytes;
    int32_t outPlaneBytes;

    RVPSDisplayPixelsProc displayPixels;
    RVPSDescriptorParameters* descriptorParameters;
    const RVPSBasicSuite* sSPBasic;

    int32_t depth; /* bits per sample: 8, 16 (samples run 0..32768) or 32 (floats) */
    void* iCCprofileData;
    int32_t iCCprofileSize;
    int32_t canUseICCProfiles;
    RVPSBigDocument* bigDocumentData;
} RVPSFilterRecord;

/* About: the host hands this record in place of the filter record on selector 0. */
typedef struct RVPSAboutRecord {
    /* This record shares no leading layout with RVPSFilterRecord, so the selector must be checked
       before the pointer is cast. */
    void* platformData;
    const RVPSBasicSuite* sSPBasic;
} RVPSAboutRecord;

/* The entry point a plug-in exports under the name its resource gives ('mi64'). */
typedef void (*RVPSPluginEntry)(int16_t selector, void* filterRecord, intptr_t* data, int16_t* result);

#ifdef __cplusplus
}
#endif

#endif
