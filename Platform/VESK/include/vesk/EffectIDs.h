/*
 * Gives code one spelling for each effect identifier it needs, so a mistyped name fails to compile
 * instead of failing a lookup at run time. An effect's table takes its `id` from here, and
 * EffectRegistry::find is asked for the same string. The text is what identifies an effect; the
 * constant's name is only a handle for code.
 */
#pragma once
// Identifiers of the effects the object layer names in code (the rest are only in the catalogue).
namespace vesk::ids {

// These are plain character pointers, so == between two of them compares addresses; compare
// through std::string or std::string_view to compare the text.
inline constexpr const char* exposure = "VESKExposureEffect";
inline constexpr const char* contrast = "VESKContrastEffect";
inline constexpr const char* saturation = "VESKSaturationEffect";
inline constexpr const char* highlights = "VESKHighlightsEffect";
// HDR comes after "Effect" here but before it in structureHDR, so an HDR identifier can't be built
// from the plain one by a fixed rule.
inline constexpr const char* highlightsHDR = "VESKHighlightsEffectHDR";
inline constexpr const char* blackWhite = "VESKBlackWhiteEffect";          // whites and blacks
inline constexpr const char* whiteBalance = "VESKWhiteBalanceEffect";
// Raw and raster white balance are separate identifiers, so a lookup for one doesn't find the
// other.
inline constexpr const char* rawWhiteBalance = "VESKRawWhiteBalanceEffect";
inline constexpr const char* developCommon = "VESKDevelopCommonEffect";     // develop filter, raster
inline constexpr const char* developCommonRaw = "VESKDevelopCommonRawEffect";
inline constexpr const char* curve = "VESKCurveEffect";
inline constexpr const char* lutMapping = "VESKLUTMappingEffect";
inline constexpr const char* bwChannels = "VESKBWChannelsEffect";
inline constexpr const char* splitToning = "VESKSplitToningEffect";
inline constexpr const char* biColor = "VESKBiColorEffect";
inline constexpr const char* photoFilter = "VESKPhotoFilterEffect";
inline constexpr const char* vignette = "VESKVignetteEffect";
inline constexpr const char* graduated = "VESKAdjustableGraduatedEffect";
inline constexpr const char* graduatedHDR = "VESKAdjustableGraduatedEffectHDR";
// The string differs from the constant's name in more than the prefix, so use the constant and
// don't derive the text from it.
inline constexpr const char* graduatedND = "VESKToolGraduatedNaturalDensityEffect";
inline constexpr const char* radial = "VESKRadialFilterEffect";
inline constexpr const char* structure = "VESKStructureEffect";
inline constexpr const char* structureHDR = "VESKStructureHDREffect";
inline constexpr const char* brennic = "VESKBrennicEffect";                 // the denoise tool's effect
inline constexpr const char* denoise = "VESKDenoiseEffect";
inline constexpr const char* denoiseLaplacian = "VESKDenoiseLaplacianEffect";
inline constexpr const char* sharpen = "VESKSharpenEffect";
inline constexpr const char* details = "VESKDetailsEffect";
inline constexpr const char* skinSoftener = "VESKSkinSoftenerEffect";
inline constexpr const char* skyEnhancer = "VESKSkyEnhancerEffect";
// The panel name of this effect is "Sun Rays": the displayed name and the identifier are
// independent, and rewording the former leaves lookups alone.
inline constexpr const char* sunLightRays = "VESKSunLightRaysEffect";
inline constexpr const char* textureOverlay = "VESKTextureOverlayEffect";
inline constexpr const char* dodgeBurn = "VESKDodgeBurnEffect";
inline constexpr const char* lensCorrection = "VESKLensCorrectionEffect";
inline constexpr const char* transform = "VESKTransformEffect";
inline constexpr const char* cloneOffset = "VESKCloneOffsetEffect";        // clone and stamp layers

} // namespace vesk::ids
