/*
 * Defines the commands once, as a macro list of number and name pairs, and derives both the enum
 * and the run-time name table from it, so the two can't drift apart. Code refers to a command by
 * its number, whereas the UI rules and interface elements refer to it by its name; the tables of
 * RVUIConst translate between them. Hot keys lead from a character and modifiers to the same
 * numbers. To add a command, add a pair with an unused number and a name that starts with RVUIId,
 * since the display text is made by cutting off those six characters.
 */
#pragma once
// The command vocabulary of a document window: reaction marks with their identifiers, mode names
// and the hot-key table. Every lookup goes through RVUserInterfaceService, which keeps these tables.
#include <QMap>
#include <QString>

#include <cstdint>

// Mark and identifier of every command; the identifier is the mark's name as a string.
#define RV_UI_MARK_LIST(X) \
    X(-1, RVUIIdNotFound) \
    X(100, RVUIIdSelectClone) \
    X(101, RVUIIdSelectTransform) \
    X(102, RVUIIdSelectErase) \
    X(103, RVUIIdSelectDenoise) \
    X(104, RVUIIdSelectGradient) \
    X(105, RVUIIdSelectRadial) \
    X(106, RVUIIdSelectBrush) \
    X(107, RVUIIdCrop) \
    X(108, RVUIIdCreateHDR) \
    X(109, RVUIIdCancelHDR) \
    X(110, RVUIIdHisto) \
    X(111, RVUIIdOpenDocument) \
    X(112, RVUIIdPresetsFolder) \
    X(113, RVUIIdWorkspacesFolder) \
    X(114, RVUIIdBatch) \
    X(115, RVUIIdShare) \
    X(116, RVUIIdZoomIn) \
    X(117, RVUIIdZoomOut) \
    X(118, RVUIIdZoomOriginalSize) \
    X(119, RVUIIdZoomFit) \
    X(120, RVUIIdZoomPopup) \
    X(121, RVUIIdZoom25) \
    X(122, RVUIIdZoom50) \
    X(123, RVUIIdZoom100) \
    X(124, RVUIIdZoom200) \
    X(125, RVUIIdZoom300) \
    X(126, RVUIIdZoom600) \
    X(127, RVUIIdZoom1200) \
    X(128, RVUIIdZoomToggle) \
    X(129, RVUIIdSingleViewMode) \
    X(130, RVUIIdQuickCompareKeyDown) \
    X(131, RVUIIdQuickCompareKeyUp) \
    X(132, RVUIIdQuickCompare) \
    X(133, RVUIIdToggleCompare) \
    X(134, RVUIIdUndo) \
    X(135, RVUIIdRedo) \
    X(136, RVUIIdHistory) \
    X(137, RVUIIdHistorySelectLevel) \
    X(138, RVUIIdHistoryRefresh) \
    X(139, RVUIIdExportToImage) \
    X(140, RVUIIdTransformApply) \
    X(141, RVUIIdLayersVisible) \
    X(142, RVUIIdPresetsVisible) \
    X(143, RVUIIdAdjustersVisible) \
    X(144, RVUIIdAllFiltersReset) \
    X(145, RVUIIdAllFiltersCollapse) \
    X(146, RVUIIdAllFiltersExpand) \
    X(147, RVUIIdAllFiltersRemove) \
    X(148, RVUIIdFilterEnable) \
    X(149, RVUIIdFilterAdd) \
    X(150, RVUIIdFilterReset) \
    X(151, RVUIIdFilterDelete) \
    X(152, RVUIIdChangeFilterCatalogVisibility) \
    X(153, RVUIIdHideFilterCatalog) \
    X(154, RVUIIdPresetSelect) \
    X(155, RVUIIdLayersMergeVisible) \
    X(156, RVUIIdLayersMergeAll) \
    X(157, RVUIIdLayersChangeSelect) \
    X(158, RVUIIdLayersCreateStampedLayer) \
    X(159, RVUIIdLayerDelete) \
    X(160, RVUIIdLayerRasterize) \
    X(161, RVUIIdLayerDisable) \
    X(162, RVUIIdBlendSubMenu) \
    X(163, RVUIIdMaskSubbarMenu) \
    X(164, RVUIIdMaskEnable) \
    X(165, RVUIIdMaskShow) \
    X(166, RVUIIdMaskCreateLuminosity) \
    X(167, RVUIIdMaskClear) \
    X(168, RVUIIdMaskInvert) \
    X(169, RVUIIdMaskFill) \
    X(170, RVUIIdMaskCopy) \
    X(171, RVUIIdMaskPaste) \
    X(172, RVUIIdMaskDelete) \
    X(173, RVUIIdBrushSubbarMenu) \
    X(174, RVUIIdBrushContextMenu) \
    X(175, RVUIIdBrushSizeInc) \
    X(176, RVUIIdBrushSizeDec) \
    X(177, RVUIIdBrushSoftInc) \
    X(178, RVUIIdBrushSoftDec) \
    X(179, RVUIIdBrushApply) \
    X(180, RVUIIdBrushSelectDraw) \
    X(181, RVUIIdBrushSelectErase) \
    X(182, RVUIIdBrushModeAndSelectErase) \
    X(183, RVUIIdBrushModeAndSelectDraw) \
    X(184, RVUIIdRadialInvert) \
    X(185, RVUIIdRadialApply) \
    X(186, RVUIIdGradientApply) \
    X(187, RVUIIdCropApply) \
    X(188, RVUIIdCloneApply) \
    X(189, RVUIIdEraseApply) \
    X(190, RVUIIdPenAdjustRadius) \
    X(191, RVUIIdPenAdjustOpacity) \
    X(192, RVUIIdEnterReaction) \
    X(193, RVUIIdEscReaction) \
    X(194, RVUIIdBackspaceReaction) \
    X(195, RVUIIdChangeModeReaction) \
    X(196, RVUIIdDoneReaction) \
    X(197, RVUIIdResetReaction) \
    X(198, RVUIIdDodgeBurnLightenDarken) \
    X(199, RVUIIdSpecialFilterLensCorrection) \
    X(200, RVUIIdSpecialFilterTransform) \
    X(201, RVUIIdAddOriginalImageLayer) \
    X(202, RVUIIdAddBracketItemImageLayer) \
    X(204, RVUIIdMaskFeather) \
    X(205, RVUIIdMaskDensity) \
    X(206, RVUIIdToggleFullScreen) \
    X(207, RVUIIdToggleFullScreenPreview) \
    X(208, RVUIIdCropLeft) \
    X(209, RVUIIdCropRight) \
    X(210, RVUIIdCropUp) \
    X(211, RVUIIdCropDown) \
    X(212, RVUIIdCropRotate) \
    X(213, RVUIIdCropAspectRatio) \
    X(214, RVUIIdResetCropRotate) \
    X(215, RVUIIdAdjustCropSize) \
    X(216, RVUIIdResetCropSize) \
    X(217, RVUIIdChangeBrushState) \
    X(218, RVUIIdBrushReset) \
    X(219, RVUIIdChangeBrushSize) \
    X(220, RVUIIdChangeBrushOpacity) \
    X(221, RVUIIdChangeBrushSoftnes) \
    X(222, RVUIIdResetEffectParameter) \
    X(223, RVUIIdWindowOrderFront) \
    X(224, RVUIIdChangeRadialGradientSize) \
    X(225, RVUIIdChangeRadialGradientFeather) \
    X(226, RVUIIdChangeRadialGradientRotate) \
    X(227, RVUIIdChangeRadialGradientHeight) \
    X(228, RVUIIdChangeRadialGradientWidth) \
    X(229, RVUIIdRadialGradientMoveLeft) \
    X(230, RVUIIdRadialGradientMoveRight) \
    X(231, RVUIIdRadialGradientMoveUp) \
    X(232, RVUIIdRadialGradientMoveDown) \
    X(233, RVUIIdChangeGradientSize) \
    X(234, RVUIIdChangeGradientRotate) \
    X(235, RVUIIdGradientMoveLeft) \
    X(236, RVUIIdGradientMoveRight) \
    X(237, RVUIIdGradientMoveUp) \
    X(238, RVUIIdGradientMoveDown) \
    X(239, RVUIIdApplyPreset) \
    X(240, RVUIIdApplyPresetGroup) \
    X(241, RVUIIdChangePresetAmount) \
    X(242, RVUIIdResetPresetAmount) \
    X(243, RVUIIdChangeFilterTab) \
    X(244, RVUIIdPluginApply) \
    X(245, RVUIIdPluginCancel)

// Expands the list into enumerators with explicit values: X(134, RVUIIdUndo) becomes RVUIIdUndo =
// 134. Reordering the list changes no number, and the numbers needn't be consecutive: 203 is not
// used. The enum is unscoped with a 64-bit signed base, so a mark converts implicitly to the
// std::int64_t that the lookups take, and -1 fits as the value for a failed lookup. The compiler
// rejects a repeated name but accepts a repeated number, in which case the later name would
// replace the earlier one in uiIdDict.
enum RVUIMark : std::int64_t {
// The trailing comma lets the entries follow one another without a separator in the list.
#define RV_UI_MARK_ENUMERATOR(value, name) name = value,
    RV_UI_MARK_LIST(RV_UI_MARK_ENUMERATOR)
#undef RV_UI_MARK_ENUMERATOR
};

// The progress rule: no identifier and in no table, so no rule can address it.
inline constexpr std::int64_t RVUIMarkProgressRule = 246;

// A holder for static builder functions. The tables are returned by value, so a caller that looks
// things up repeatedly should keep its own copy, as RVUserInterfaceService does.
class RVUIConst {
public:
    // Deleted because there is no state to construct.
    RVUIConst() = delete;
    // Each call builds a new table.
    static QMap<std::int64_t, QString> uiIdDict();
    // Mode number to mode name, from the list in RVModes.h. The UI rules use these names as keys
    // inside each command's entry.
    static QMap<std::uint64_t, QString> modeDict();
    // Character code → whole modifier mask → mark.
    static QMap<std::uint16_t, QMap<std::uint64_t, std::int64_t>> hotKeyDict();
};
