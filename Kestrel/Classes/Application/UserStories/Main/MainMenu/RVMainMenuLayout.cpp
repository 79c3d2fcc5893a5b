#include "RVMainMenuLayout.h"

#include "RVMainMenuController.h"

namespace RVMainMenuLayout {

namespace {

using namespace RVMainMenuTag;

Item separator() { return {}; }

Item action(const QString& title, const QByteArray& name, const QKeySequence& key = {}, qint64 tag = 0)
{
    Item item;
    item.title = title;
    item.action = name;
    item.key = key;
    item.tag = tag;
    return item;
}

// A key the window's key handling serves; the menu shows it and replays it when chosen.
Item replay(const QString& title, const QByteArray& name, const QKeySequence& key)
{
    Item item = action(title, name, key);
    item.keyShownOnly = true;
    return item;
}

Item command(const QString& title, const QString& identifier, const QKeySequence& key = {}, qint64 tag = 0)
{
    Item item;
    item.title = title;
    item.identifier = identifier;
    item.key = key;
    item.tag = tag;
    return item;
}

// Redo also answers Ctrl+Y, the redo key of desktop editors on this platform.
Item redo(Item item, const QKeySequence& alternate)
{
    item.alternateKey = alternate;
    return item;
}

Item checkable(Item item)
{
    item.checkable = true;
    return item;
}

Item submenu(const QString& title, qint64 tag, const QByteArray& name = {})
{
    Item item;
    item.title = title;
    item.tag = tag;
    item.action = name;
    item.hasSubmenu = true;
    return item;
}

Item tool(const QString& title, std::uint64_t mode, const QKeySequence& key)
{
    Item item = checkable(action(title, "onToolSubmenuItemClick:", key,
                                 RVMainMenuController::toolSubmenuItemTagForOptionSegmentMode(mode)));
    item.keyShownOnly = true;   // the tool keys are the window's own
    return item;
}

} // namespace

QList<Menu> menus()
{
    const QKeySequence::SequenceFormat text = QKeySequence::PortableText;
    auto key = [text](const char* k) { return QKeySequence(QString::fromLatin1(k), text); };
    return {
        {QStringLiteral("Corvane Varion"), kApplication, {
            action(QStringLiteral("About Corvane Varion"), "onAbout:"),
            separator(),
            action(QStringLiteral("Check for Updates..."), "checkForUpdates:"),
            action(QStringLiteral("Install Host Plug-ins..."), "installPlugins:"),
            separator(),
            action(QStringLiteral("Debug Window"), "onShowDebugWindow:"),
            separator(),
            action(QStringLiteral("Quit Corvane Varion"), "terminate:", key("Ctrl+Q")),
        }},
        {QStringLiteral("File"), kFile, {
            action(QStringLiteral("Open..."), "openDocument:", key("Ctrl+O")),
            submenu(QStringLiteral("Open Recent"), kOnboardingDisabled),
            action(QStringLiteral("New Tab"), "newWindowForTab:", {}, kOnboardingDisabled),
            replay(QStringLiteral("Batch Processing..."), "batchProcessingAction:", key("Ctrl+B")),
            action(QStringLiteral("Import Look Pack..."), "addCustomPresetAction:"),
            separator(),
            action(QStringLiteral("Save"), "saveDocument:", key("Ctrl+S")),
            action(QStringLiteral("Save As..."), "saveDocumentAs:", key("Ctrl+Shift+S")),
            action(QStringLiteral("Export..."), "exportToImage:"),
            submenu(QStringLiteral("Open In"), kExport, "openIn:"),
            submenu(QStringLiteral("Share"), kShare, "share:"),
            action(QStringLiteral("Print..."), "printDocument:", key("Ctrl+P")),
            separator(),
            action(QStringLiteral("Close"), "performClose:", key("Ctrl+W")),
        }},
        {QStringLiteral("Edit"), 300, {
            command(QStringLiteral("Undo"), QStringLiteral("RVUIIdUndo"), key("Ctrl+Z")),
            redo(command(QStringLiteral("Redo"), QStringLiteral("RVUIIdRedo"), key("Ctrl+Shift+Z")), key("Ctrl+Y")),
            separator(),
            action(QStringLiteral("Add Adjustment..."), "showEffectsPopover:"),
            action(QStringLiteral("Reset All Adjustments"), "resetFilters:"),
            action(QStringLiteral("Remove All Adjustments"), "deleteAllFilters:"),
            action(QStringLiteral("Save as Look..."), "createNewPreset:"),
            separator(),
            command(QStringLiteral("Show Looks Folder"), QStringLiteral("RVUIIdPresetsFolder")),
            command(QStringLiteral("Show Workspaces Folder"), QStringLiteral("RVUIIdWorkspacesFolder")),
        }},
        {QStringLiteral("Layers"), kLayers, {
            action(QStringLiteral("New Adjustment Layer"), "addAdjustmentLayerAction:"),
            action(QStringLiteral("New Image Layer..."), "addCustomTextureAction:"),
            action(QStringLiteral("New Original Image Layer"), "addOriginalImageLayer:"),
            submenu(QStringLiteral("New HDR Bracket Layer"), kHDRBrackets),
            separator(),
            action(QStringLiteral("New Stamped Layer"), "menuItemMergeToStampedLayerPressed:"),
            action(QStringLiteral("Merge Visible Layers"), "menuItemMergeVisibleLayersPressed:"),
            action(QStringLiteral("Merge All Layers"), "menuItemMergeAllLayersPressed:"),
            separator(),
            submenu(QStringLiteral("Current Layer"), kCurrentLayer, "currentLayer:"),
            action(QStringLiteral("Rasterize Layer"), "rasterizeLayer:"),
        }},
        {QStringLiteral("Tools"), kTools, {
            tool(QStringLiteral("Hand"), 2, {}),
            tool(QStringLiteral("Masking Brush"), 1, key("B")),
            tool(QStringLiteral("Gradient Mask"), 9, key("G")),
            tool(QStringLiteral("Radial Mask"), 10, key("R")),
            tool(QStringLiteral("Clone & Stamp"), 3, key("Ctrl+J")),
            tool(QStringLiteral("Free Transform"), 4, key("Ctrl+T")),
            tool(QStringLiteral("Erase"), 5, key("Ctrl+E")),
            tool(QStringLiteral("Denoise"), 6, key("Ctrl+D")),
            tool(QStringLiteral("Crop"), 7, key("C")),
            separator(),
            replay(QStringLiteral("Rotate Left"), "onRotateLeft:", key("Ctrl+[")),
            replay(QStringLiteral("Rotate Right"), "onRotateRight:", key("Ctrl+]")),
            action(QStringLiteral("Flip Horizontal"), "flipHorizontalItemClick:"),
            action(QStringLiteral("Flip Vertical"), "flipVerticalItemClick:"),
        }},
        {QStringLiteral("Mask"), kMask, {
            command(QStringLiteral("Show Mask"), QStringLiteral("RVUIIdMaskShow"), {}, 710),
            command(QStringLiteral("Create Luminosity Mask"), QStringLiteral("RVUIIdMaskCreateLuminosity"), {}, 711),
            command(QStringLiteral("Delete Mask"), QStringLiteral("RVUIIdMaskDelete"), {}, 712),
        }},
        {QStringLiteral("View"), kView, {
            command(QStringLiteral("Zoom In"), QStringLiteral("RVUIIdZoomIn"), key("Ctrl+=")),
            command(QStringLiteral("Zoom Out"), QStringLiteral("RVUIIdZoomOut"), key("Ctrl+-")),
            command(QStringLiteral("Fit to Screen"), QStringLiteral("RVUIIdZoomFit"), key("Ctrl+0")),
            command(QStringLiteral("Actual Size"), QStringLiteral("RVUIIdZoomOriginalSize"), key("Ctrl+1")),
            separator(),
            checkable(replay(QStringLiteral("Compare"), "onCompare:", key(";"))),
            checkable(command(QStringLiteral("Single View Mode"), QStringLiteral("RVUIIdSingleViewMode"))),
            checkable(replay(QStringLiteral("Show Clipping"), "onShowHideClipping:", key("J"))),
            replay(QStringLiteral("Full Screen Preview"), "onFullScreenPreview:", key("F")),
            action(QStringLiteral("Show Image Info"), "showAdditionalImageInfo:"),
            separator(),
            action(QStringLiteral("Show Histogram"), "onShowOrHideHisto:", {}, kShowHistogram),
            action(QStringLiteral("Show Layers"), "onShowOrHideLayers:", {}, kShowLayers),
            action(QStringLiteral("RVCustKeyShowSideToolbar"), "showOrHideLeftToolbar:", {}, kShowSideToolbar),
            action(QStringLiteral("RVCustKeyShowPresets"), "showOrHidePresets:", {}, kShowPresets),
            action(QStringLiteral("RVCustKeyShowAllToolbars"), "showOrHideAllToolbars:", {}, kShowAllToolbars),
            separator(),
            action(QStringLiteral("Show Tab Bar"), "toggleTabBar:"),
            command(QStringLiteral("Enter Full Screen"), QStringLiteral("RVUIIdToggleFullScreen"), {}, kBackgroundAnchor),
        }},
        {QStringLiteral("Lens"), kLens, {
            checkable(action(QStringLiteral("Fix Lens Distortion"), "onFixLensDistortion:")),
            checkable(action(QStringLiteral("Remove Chromatic Aberration"), "onRemoveChromaticAberration:")),
            checkable(action(QStringLiteral("Defringe"), "onDefringe:")),
            separator(),
            command(QStringLiteral("Lens Correction..."), QStringLiteral("RVUIIdSpecialFilterLensCorrection"), {}, kLensFilter),
            command(QStringLiteral("Transform..."), QStringLiteral("RVUIIdSpecialFilterTransform"), {}, kTransformFilter),
        }},
        {QStringLiteral("Plugins"), kPlugins, {
            action(QStringLiteral("Open Plugin..."), "openPlugin:"),
        }},
        {QStringLiteral("Help"), 1100, {
            action(QStringLiteral("User Guide"), "onUserGuide:"),
            action(QStringLiteral("Video Tutorials"), "onVideoTutorials:"),
            action(QStringLiteral("Blog"), "onRuvexBlog:"),
            separator(),
            action(QStringLiteral("Getting Started"), "onHelpLaunchScreen:"),
            action(QStringLiteral("HDR Editing"), "onQuentaHdr2017:"),
            separator(),
            action(QStringLiteral("Log In"), "maMenuItemPressed:", {}, 1201),
            action(QStringLiteral("Quick Access"), "maMenuItemPressed:", {}, 1203),
            action(QStringLiteral("My Software"), "maMenuItemPressed:", {}, 1204),
            action(QStringLiteral("Photo Contest"), "maMenuItemPressed:", {}, 1205),
            action(QStringLiteral("Exclusive Videos"), "maMenuItemPressed:", {}, 1206),
            action(QStringLiteral("Contact"), "maMenuItemPressed:", {}, 1207),
            action(QStringLiteral("Refer and Earn"), "maMenuItemPressed:", {}, 1208),
        }},
    };
}

} // namespace RVMainMenuLayout
