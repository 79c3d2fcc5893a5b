/*
 * Holds one constant table of filter definitions and answers lookups from it. Each row is built by
 * def, which turns Latin-1 literals into Qt strings, and definitions() builds the whole table on
 * its first call. find walks that table and hands out pointers into it, so callers share the rows.
 * Sublayers are named by identifier and have rows of their own, so a filter's parts are found by
 * calling find again with those names. groupTitles is a separate list that has to name the same
 * groups as the rows.
 */
#include "RVCore/RVAdjustmentLayerCatalog.h"

#include "RVCore/RVVeskIncludes.h"

namespace {
// These titles are both the group stored in a row and the entries of groupTitles, so the two match
// by exact text. A new group needs a constant here and a place in groupTitles.
const QString kEssential = QStringLiteral("Essential");
const QString kIssueFixers = QStringLiteral("Issue Fixers");
const QString kCreative = QStringLiteral("Creative");
const QString kProfessional = QStringLiteral("Professional");
const QString kUtility = QStringLiteral("Utility");
const QString kCorvane2019 = QStringLiteral("Corvane 2019");
const QString kDevelop = QStringLiteral("Develop");

// Keeps the order given, which matters for sublayers, as they are listed top row first.
QStringList ids(std::initializer_list<const char*> list)
{
    QStringList out;
    for (const char* id : list)
        out << QString::fromLatin1(id);
    return out;
}

// The defaults let a plain row stop after its effects: Exposure passes five arguments and gets no
// RAW list, no sublayers and enabled = true. A row that needs a later argument has to fill those
// before it, as Dodge & Burn does with two empty lists ahead of its sublayer.
RVAdjustmentLayerDef def(const char* id, const QString& group, const char* name, const char* info,
                         std::initializer_list<const char*> effects, std::initializer_list<const char*> rawEffects = {},
                         std::initializer_list<const char*> subLayers = {}, bool enabled = true)
{
    // Filled by position, so the order here must follow the fields of RVAdjustmentLayerDef.
    // Neighbouring fields share a type, and two swapped ones would still compile.
    return {QString::fromLatin1(id), group, QString::fromLatin1(name), QString::fromLatin1(info),
            ids(effects), ids(rawEffects), ids(subLayers), enabled};
}
} // namespace

const std::vector<RVAdjustmentLayerDef>& RVAdjustmentLayerCatalog::definitions()
{
    using namespace vesk::ids;
    // Built once and const, so rows keep their addresses. An empty group, as for the Lens
    // Correction sublayer or Clone & Stamp, keeps a row out of the catalogue while find still
    // returns it. Develop is the one row with a RAW list of its own: developCommonRaw and
    // rawWhiteBalance replace developCommon and whiteBalance, while transform is in both.
    static const std::vector<RVAdjustmentLayerDef> table{
        def("DevelopAdjustmentLayer", kDevelop, "Develop", "Exposure, tones and colour of the original image.",
            {transform, developCommon, whiteBalance}, {transform, developCommonRaw, rawWhiteBalance},
            {"LensCorrectionAdjustmentSubLayer"}),
        def("LensCorrectionAdjustmentSubLayer", {}, "Lens Correction", "Distortion, chromatic aberration and vignetting of the lens.",
            {lensCorrection}),

        def("ExposureAdjustmentLayer", kEssential, "Exposure", "Brightens or darkens the whole image.", {exposure}),
        def("ContrastAdjustmentLayer", kEssential, "Contrast", "Spreads or gathers the tones.", {contrast}),
        def("HighlightsShadowsAdjustmentLayer", kEssential, "Highlights / Shadows", "Recovers detail in bright and dark areas.",
            {highlights}),
        def("WhitesBlacksAdjustmentLayer", kEssential, "Whites / Blacks", "Sets the white and black points.", {blackWhite}),
        def("WhiteBalanceAdjustmentLayer", kEssential, "White Balance", "Temperature and tint.", {whiteBalance}),
        def("SaturationAdjustmentLayer", kEssential, "Saturation / Vibrance", "Colour intensity.", {saturation}),
        def("StructureAdjustmentLayer", kEssential, "Structure", "Brings out detail and texture.", {structureHDR}),
        def("CurvesAdjustmentLayer", kEssential, "Curves", "Tone curve and channel curves.", {curve}),

        def("DenoiseAdjustmentLayer", kIssueFixers, "Denoise", "Removes luminance and colour noise.", {denoise}),
        def("SharpenAdjustmentLayer", kIssueFixers, "Sharpening", "Sharpens fine detail.", {sharpen}),
        def("LensTransformAdjustmentLayer", kIssueFixers, "Lens and Transform", "Straightens lines and corrects the lens.",
            {transform, lensCorrection}),
        def("HDRBasicAdjustmentLayer", kIssueFixers, "HDR Highlights", "Tone mapping of high dynamic range images.",
            {highlightsHDR}),
        def("DetailsAdjustmentLayer", kIssueFixers, "Details Enhancer", "Local contrast of small detail.", {details}),

        def("BWChannelsAdjustmentLayer", kCreative, "Black & White", "Monochrome with a mix of colour channels.", {bwChannels}),
        def("SplitToningAdjustmentLayer", kCreative, "Split Toning", "Colours highlights and shadows apart.", {splitToning}),
        def("BiColorAdjustmentLayer", kCreative, "Bi-Color", "A two-colour gradient over the image.", {biColor}),
        def("PhotoFilterAdjustmentLayer", kCreative, "Photo Filter", "A coloured lens filter.", {photoFilter}),
        def("TextureOverlayAdjustmentLayer", kCreative, "Texture Overlay", "Lays a texture image over the photo.",
            {textureOverlay}),
        def("SunLightRaysAdjustmentLayer", kCreative, "Sunrays", "Adds rays of light from a point.", {sunLightRays}),
        def("VignetteAdjustmentLayer", kCreative, "Vignette", "Darkens or lightens the corners.", {vignette}),

        def("LUTMappingAdjustmentLayer", kProfessional, "LUT Mapping", "Colour grading with a lookup table.", {lutMapping}),
        def("GraduatedAdjustmentLayer", kProfessional, "Graduated Filter", "Adjusts a gradient region.", {graduated}),
        def("GraduatedHDRAdjustmentLayer", kProfessional, "Graduated HDR", "Adjusts a gradient region with tone mapping.",
            {graduatedHDR}),
        def("GraduatedNeutralDensityAdjustmentLayer", kProfessional, "Graduated Neutral Density",
            "Darkens the sky side of a gradient.", {graduatedND}),
        def("RadialAdjustmentLayer", kProfessional, "Radial Filter", "Adjusts inside or outside an ellipse.", {radial}),
        // Its tone sublayer (Overlay, the amount) is black; the painted sublayer in it adds the
        // dodge tone through its brush mask, which the brush moves above or below neutral grey.
        // The tone is made switched off: an unpainted filter leaves the picture as it is, and the
        // first stroke switches it on in Overlay.
        def("DodgeBurnAdjustmentLayer", kProfessional, "Dodge & Burn", "Paints light and shade.", {}, {},
            {"DodgeBurnToneSubLayer"}),
        def("DodgeBurnToneSubLayer", {}, "Dodge & Burn", "The tone the painted mask lays over the image.", {dodgeBurn},
            {}, {"DodgeBurnPaintSubLayer"}, false),
        def("DodgeBurnPaintSubLayer", {}, "Dodge & Burn", "The dodge and burn strokes.", {dodgeBurn}),
        def("SkinSoftenerAdjustmentLayer", kProfessional, "Skin Softener", "Smooths skin tones.", {skinSoftener}),
        def("SkyEnhancerAdjustmentLayer", kProfessional, "Sky Enhancer", "Deepens the colour of the sky.", {skyEnhancer}),

        def("BrennicEffectAdjustmentLayer", kUtility, "Noise Brush", "The denoise tool's painted noise reduction.", {brennic}),
        def("CloneStampAdjustmentLayer", {}, "Clone & Stamp", "Pixels copied from another part of the image.", {cloneOffset}),

        def("StructureClassicAdjustmentLayer", kCorvane2019, "Structure Classic", "The earlier structure filter.", {structure}),
        def("DenoiseLaplacianAdjustmentLayer", kCorvane2019, "Denoise Classic", "The earlier noise reduction.",
            {denoiseLaplacian}),
    };
    return table;
}

// Searches by exact, case-sensitive identifier; the first match wins. Null means the table has no
// such row, which is also the answer for kImageLayerIdentifier. The table owns the result, so it
// must not be deleted.
const RVAdjustmentLayerDef* RVAdjustmentLayerCatalog::find(const QString& identifier)
{
    for (const auto& d : definitions())
        if (d.identifier == identifier)
            return &d;
    return nullptr;
}

QStringList RVAdjustmentLayerCatalog::groupTitles()
{
    // This order is set by hand and does not follow the rows: Develop comes first in the table but
    // last here.
    return {kEssential, kIssueFixers, kCreative, kProfessional, kUtility, kCorvane2019, kDevelop};
}
