/*
 * Hands back fixed label texts, each built as a QString from a compile-time literal, so a call
 * allocates no text and relies on no start-up initialisation order. Being inline, the functions
 * can be defined here and included by several sources. A caller receives the text and not the
 * function's name, so editing a literal changes the label wherever that function is used.
 */
#pragma once
// The constant label texts of usage events.
#include <QString>

namespace RVTrackedAppLaunchMode {
inline QString asStandalone() { return QStringLiteral("as Standalone"); }
inline QString asPluginPhotoshop() { return QStringLiteral("as Plugin - Photoshop"); }
// This text does not follow the "as Plugin - " pattern of its neighbours, so matching on that
// prefix does not catch it.
inline QString asPluginPhotoshopElements() { return QStringLiteral("PSElementsPlugin"); }
inline QString asPluginPhotos() { return QStringLiteral("as Plugin - Photos"); }
inline QString asPluginLightroom() { return QStringLiteral("as Plugin - Lightroom"); }
inline QString asPluginAperture() { return QStringLiteral("as Plugin - Aperture"); }
} // namespace RVTrackedAppLaunchMode

namespace RVTrackedToolName {
// The function's spelling has no effect on the label, which reads "Gradient Mask".
inline QString gradienMask() { return QStringLiteral("Gradient Mask"); }
inline QString radialMask() { return QStringLiteral("Radial Mask"); }
inline QString maskingBrush() { return QStringLiteral("Masking Brush"); }
inline QString luminosityMaskCreation() { return QStringLiteral("Create Luminosity Mask"); }
inline QString transform() { return QStringLiteral("Transform"); }
inline QString lensCorrection() { return QStringLiteral("Lens Correction"); }
} // namespace RVTrackedToolName

namespace RVTrackedPluginName {
inline QString corvaneVarion() { return QStringLiteral("Corvane Varion"); }
} // namespace RVTrackedPluginName

namespace RVTrackedExportName {
// "To" is capitalised here but not in the share texts below, which matters to an exact comparison.
inline QString exportedToImage() { return QStringLiteral("Exported To Image"); }
inline QString shareToMail() { return QStringLiteral("Share to Mail"); }
inline QString shareToMessages() { return QStringLiteral("Share to Messages"); }
inline QString shareToTwitter() { return QStringLiteral("Share to Twitter"); }
inline QString shareToFacebook() { return QStringLiteral("Share to Facebook"); }
inline QString shareToFlickr() { return QStringLiteral("Share to Flickr"); }
inline QString shareToSmugMug() { return QStringLiteral("Share to SmugMug"); }
inline QString shareTo500px() { return QStringLiteral("Share to 500px"); }
} // namespace RVTrackedExportName

namespace RVTrackedEventLabel {
// This text contains "RAW", so a substring search for the other label finds both; compare whole
// texts.
inline QString nonRAW() { return QStringLiteral("non-RAW"); }
inline QString raw() { return QStringLiteral("RAW"); }
inline QString processed() { return QStringLiteral("Processed"); }
// Distinct from "Cancel" below, which is a prefix of this text.
inline QString canceled() { return QStringLiteral("Canceled"); }
inline QString openSampleImage() { return QStringLiteral("Open Sample Image"); }
inline QString apply() { return QStringLiteral("Apply"); }
inline QString cancel() { return QStringLiteral("Cancel"); }
inline QString resetAll() { return QStringLiteral("Reset All"); }
} // namespace RVTrackedEventLabel

namespace RVTrackedLayerName {
inline QString adjustmentLayer() { return QStringLiteral("New Adjustment Layer"); }
inline QString imageLayer() { return QStringLiteral("New Image Layer"); }
inline QString originalImageLayer() { return QStringLiteral("New Original Image Layer"); }
inline QString hdrBrackerLayer() { return QStringLiteral("New HDR Bracket Layer"); }
} // namespace RVTrackedLayerName
