#pragma once
// Effect identifiers the editor names in code. Every other identifier is only data (looks,
// catalogue, workspaces). The values are the engine's effect registry identifiers.
#include <QString>

class RVImageEffectID {
public:
    static QString develop();            // raster develop (exposure, contrast, tones, colour)
    static QString developCommon();      // develop filter of raster layers
    static QString developCommonRaw();   // develop filter of RAW layers
    static QString whiteBalance();
    static QString rawWhiteBalance();
    static QString textureOverlay();
    static QString lensCorrection();
    static QString transform();
    static QString denoise();
    static QString denoiseLaplacian();
    static QString sharpen();
    static QString details();
    static QString structure();
    static QString structureHDR();
    static QString dodgeBurn();
    static QString curves();
    static QString lutMapping();
    static QString vignette();
};
