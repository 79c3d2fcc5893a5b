/*
 * Hands out the engine's registry identifiers as QStrings, converted from the Latin-1 constants in
 * `vesk::ids`. The functions keep no state: each call builds its string anew, so callers may keep
 * or change what they get. Two names do not follow the one-to-one pattern of the rest, as noted at
 * their lines.
 */
#include "RVCore/RVImageEffectID.h"

#include "RVCore/RVVeskIncludes.h"

// Gives the same identifier as developCommon(), so a comparison cannot tell the two apart; the RAW
// filter has its own.
QString RVImageEffectID::develop() { return QString::fromLatin1(vesk::ids::developCommon); }
QString RVImageEffectID::developCommon() { return QString::fromLatin1(vesk::ids::developCommon); }
QString RVImageEffectID::developCommonRaw() { return QString::fromLatin1(vesk::ids::developCommonRaw); }
QString RVImageEffectID::whiteBalance() { return QString::fromLatin1(vesk::ids::whiteBalance); }
QString RVImageEffectID::rawWhiteBalance() { return QString::fromLatin1(vesk::ids::rawWhiteBalance); }
QString RVImageEffectID::textureOverlay() { return QString::fromLatin1(vesk::ids::textureOverlay); }
QString RVImageEffectID::lensCorrection() { return QString::fromLatin1(vesk::ids::lensCorrection); }
QString RVImageEffectID::transform() { return QString::fromLatin1(vesk::ids::transform); }
QString RVImageEffectID::denoise() { return QString::fromLatin1(vesk::ids::denoise); }
QString RVImageEffectID::denoiseLaplacian() { return QString::fromLatin1(vesk::ids::denoiseLaplacian); }
QString RVImageEffectID::sharpen() { return QString::fromLatin1(vesk::ids::sharpen); }
QString RVImageEffectID::details() { return QString::fromLatin1(vesk::ids::details); }
QString RVImageEffectID::structure() { return QString::fromLatin1(vesk::ids::structure); }
QString RVImageEffectID::structureHDR() { return QString::fromLatin1(vesk::ids::structureHDR); }
QString RVImageEffectID::dodgeBurn() { return QString::fromLatin1(vesk::ids::dodgeBurn); }
// The engine's constant is singular, `curve`, unlike the name used here.
QString RVImageEffectID::curves() { return QString::fromLatin1(vesk::ids::curve); }
QString RVImageEffectID::lutMapping() { return QString::fromLatin1(vesk::ids::lutMapping); }
QString RVImageEffectID::vignette() { return QString::fromLatin1(vesk::ids::vignette); }
