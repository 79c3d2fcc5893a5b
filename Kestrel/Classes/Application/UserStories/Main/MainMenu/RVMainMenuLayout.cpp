/*
 * Builds the menu bar's contents as plain data, without creating a widget or running a command.
 * Small helpers each fill one kind of row (separator, action, command, submenu, tool), and
 * wrappers such as replay, redo and checkable take a finished row by value and return it with one
 * more field set, so they can be nested. The single public function strings these rows into menus.
 * A row made here is tied to its behaviour only by its action value, its identifier and its tag,
 * so those must agree with what the controller uses.
 */
#include "RVMainMenuLayout.h"

#include "RVMainMenuController.h"

namespace RVMainMenuLayout {

namespace {

using namespace RVMainMenuTag;

// An Item with every field at its default has an empty title, and the empty title is what marks a
// separator. A real item must therefore never be given an empty title.
Item separator() { return {}; }

// Makes a row that is run through the controller's action table. The identifier stays empty, so
// the row does not also name a command. Key and tag are optional; a row that needs a tag but no
// key passes {} for the key, as New Tab does.
Item action(const QString& title, RVMenuAction name, const QKeySequence& key = {}, qint64 tag = 0)
{
    Item item;
    item.title = title;
    item.action = name;
    item.key = key;
    // Zero means the row has no tag of its own. Rows that share one action value need distinct
    // tags, since the tag is then the only thing besides the title that tells them apart.
    item.tag = tag;
    return item;
}

// A key the window's key handling serves; the menu shows it and replays it when chosen.
Item replay(const QString& title, RVMenuAction name, const QKeySequence& key)
{
    Item item = action(title, name, key);
    item.keyShownOnly = true;
    return item;
}

// The counterpart of action() for commands of the document: it sets the identifier and leaves the
// action at None. The identifier is plain text that the compiler cannot check, so a misspelled one
// still builds.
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
    // The main key stays in place beside this one, so Redo carries both Ctrl+Shift+Z and Ctrl+Y.
    item.alternateKey = alternate;
    return item;
}

// Only makes the row able to show a check mark; whether it is checked is not stored in the table.
// It works on any finished row: checkable(replay(...)) for Compare keeps the ";" key and its
// shown-only flag and adds the mark.
Item checkable(Item item)
{
    item.checkable = true;
    return item;
}

// Makes the parent row of a submenu. With the default None the parent has no entry of its own in
// mind, as for Open Recent; Open In, Share and Current Layer pass an action so that the parent row
// itself is tied to the action table.
Item submenu(const QString& title, qint64 tag, RVMenuAction name = RVMenuAction::None)
{
    Item item;
    item.title = title;
    item.tag = tag;
    item.action = name;
    // No row in this table lists children, so the submenu list stays empty and this flag is the
    // only thing that distinguishes the row from an ordinary item.
    item.hasSubmenu = true;
    return item;
}

// Every tool row has the same action, so the mode travels in the tag as mode + 600: Masking Brush
// is mode 1 and gets 601, Radial Mask is mode 10 and gets 610. The controller's inverse function
// subtracts 600 again. Mode 0 would give 600, which is already the tag of the Tools menu.
Item tool(const QString& title, std::uint64_t mode, const QKeySequence& key)
{
    // The tag comes from the controller's own conversion instead of a literal, which keeps both
    // directions of the mapping in one place.
    Item item = checkable(action(title, RVMenuAction::Tool, key,
                                 RVMainMenuController::toolSubmenuItemTagForOptionSegmentMode(mode)));
    item.keyShownOnly = true;   // the tool keys are the window's own
    return item;
}

} // namespace

// Builds a fresh list on each call, so a caller may change its copy without affecting later ones.
// Some tags are bare numbers here, such as 710 to 712 in Mask. The Help rows tagged 1201 to 1208
// share the Account action and must stay within kAccountFirst and kAccountLast. Open Recent and
// New Tab carry the same tag, so a search that stops at the first match reaches only Open Recent.
QList<Menu> menus()
{
    // Portable text reads names such as "Ctrl" and "Shift" the same way in every language; the
    // native format would expect the key names as the platform and locale write them.
    const QKeySequence::SequenceFormat text = QKeySequence::PortableText;
    auto key = [text](const char* k) { return QKeySequence(QString::fromLatin1(k), text); };
    return {
        {QStringLiteral("Corvane Varion"), kApplication, {
            action(QStringLiteral("About Corvane Varion"), RVMenuAction::About),
            separator(),
            action(QStringLiteral("Check for Updates..."), RVMenuAction::CheckForUpdates),
            action(QStringLiteral("Install Host Plug-ins..."), RVMenuAction::InstallPlugins),
            separator(),
            action(QStringLiteral("Debug Window"), RVMenuAction::DebugWindow),
            separator(),
            action(QStringLiteral("Quit Corvane Varion"), RVMenuAction::Quit, key("Ctrl+Q")),
        }},
        {QStringLiteral("File"), kFile, {
            action(QStringLiteral("Open..."), RVMenuAction::Open, key("Ctrl+O")),
            submenu(QStringLiteral("Open Recent"), kOnboardingDisabled),
            action(QStringLiteral("New Tab"), RVMenuAction::NewTab, {}, kOnboardingDisabled),
            replay(QStringLiteral("Batch Processing..."), RVMenuAction::BatchProcessing, key("Ctrl+B")),
            action(QStringLiteral("Import Look Pack..."), RVMenuAction::ImportLookPack),
            separator(),
            action(QStringLiteral("Save"), RVMenuAction::Save, key("Ctrl+S")),
            action(QStringLiteral("Save As..."), RVMenuAction::SaveAs, key("Ctrl+Shift+S")),
            action(QStringLiteral("Export..."), RVMenuAction::Export),
            submenu(QStringLiteral("Open In"), kExport, RVMenuAction::OpenIn),
            submenu(QStringLiteral("Share"), kShare, RVMenuAction::Share),
            action(QStringLiteral("Print..."), RVMenuAction::Print, key("Ctrl+P")),
            separator(),
            action(QStringLiteral("Close"), RVMenuAction::Close, key("Ctrl+W")),
        }},
        {QStringLiteral("Edit"), 300, {
            command(QStringLiteral("Undo"), QStringLiteral("RVUIIdUndo"), key("Ctrl+Z")),
            redo(command(QStringLiteral("Redo"), QStringLiteral("RVUIIdRedo"), key("Ctrl+Shift+Z")), key("Ctrl+Y")),
            separator(),
            action(QStringLiteral("Add Adjustment..."), RVMenuAction::AddAdjustment),
            action(QStringLiteral("Reset All Adjustments"), RVMenuAction::ResetAdjustments),
            action(QStringLiteral("Remove All Adjustments"), RVMenuAction::RemoveAdjustments),
            action(QStringLiteral("Save as Look..."), RVMenuAction::SaveAsLook),
            separator(),
            command(QStringLiteral("Show Looks Folder"), QStringLiteral("RVUIIdPresetsFolder")),
            command(QStringLiteral("Show Workspaces Folder"), QStringLiteral("RVUIIdWorkspacesFolder")),
        }},
        {QStringLiteral("Layers"), kLayers, {
            action(QStringLiteral("New Adjustment Layer"), RVMenuAction::NewAdjustmentLayer),
            action(QStringLiteral("New Image Layer..."), RVMenuAction::NewImageLayer),
            action(QStringLiteral("New Original Image Layer"), RVMenuAction::NewOriginalImageLayer),
            submenu(QStringLiteral("New HDR Bracket Layer"), kHDRBrackets),
            separator(),
            action(QStringLiteral("New Stamped Layer"), RVMenuAction::NewStampedLayer),
            action(QStringLiteral("Merge Visible Layers"), RVMenuAction::MergeVisibleLayers),
            action(QStringLiteral("Merge All Layers"), RVMenuAction::MergeAllLayers),
            separator(),
            submenu(QStringLiteral("Current Layer"), kCurrentLayer, RVMenuAction::CurrentLayer),
            action(QStringLiteral("Rasterize Layer"), RVMenuAction::RasterizeLayer),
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
            replay(QStringLiteral("Rotate Left"), RVMenuAction::RotateLeft, key("Ctrl+[")),
            replay(QStringLiteral("Rotate Right"), RVMenuAction::RotateRight, key("Ctrl+]")),
            action(QStringLiteral("Flip Horizontal"), RVMenuAction::FlipHorizontal),
            action(QStringLiteral("Flip Vertical"), RVMenuAction::FlipVertical),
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
            checkable(replay(QStringLiteral("Compare"), RVMenuAction::Compare, key(";"))),
            checkable(command(QStringLiteral("Single View Mode"), QStringLiteral("RVUIIdSingleViewMode"))),
            checkable(replay(QStringLiteral("Show Clipping"), RVMenuAction::ShowClipping, key("J"))),
            replay(QStringLiteral("Full Screen Preview"), RVMenuAction::FullScreenPreview, key("F")),
            action(QStringLiteral("Show Image Info"), RVMenuAction::ImageInfo),
            separator(),
            action(QStringLiteral("Show Histogram"), RVMenuAction::Histogram, {}, kShowHistogram),
            action(QStringLiteral("Show Layers"), RVMenuAction::Layers, {}, kShowLayers),
            action(QStringLiteral("RVCustKeyShowSideToolbar"), RVMenuAction::SideToolbar, {}, kShowSideToolbar),
            action(QStringLiteral("RVCustKeyShowPresets"), RVMenuAction::Presets, {}, kShowPresets),
            action(QStringLiteral("RVCustKeyShowAllToolbars"), RVMenuAction::AllToolbars, {}, kShowAllToolbars),
            separator(),
            action(QStringLiteral("Show Tab Bar"), RVMenuAction::TabBar),
            command(QStringLiteral("Enter Full Screen"), QStringLiteral("RVUIIdToggleFullScreen"), {}, kBackgroundAnchor),
        }},
        {QStringLiteral("Lens"), kLens, {
            checkable(action(QStringLiteral("Fix Lens Distortion"), RVMenuAction::FixLensDistortion)),
            checkable(action(QStringLiteral("Remove Chromatic Aberration"), RVMenuAction::RemoveChromaticAberration)),
            checkable(action(QStringLiteral("Defringe"), RVMenuAction::Defringe)),
            separator(),
            command(QStringLiteral("Lens Correction..."), QStringLiteral("RVUIIdSpecialFilterLensCorrection"), {}, kLensFilter),
            command(QStringLiteral("Transform..."), QStringLiteral("RVUIIdSpecialFilterTransform"), {}, kTransformFilter),
        }},
        {QStringLiteral("Plugins"), kPlugins, {
            action(QStringLiteral("Open Plugin..."), RVMenuAction::OpenPlugin),
        }},
        {QStringLiteral("Help"), 1100, {
            action(QStringLiteral("User Guide"), RVMenuAction::UserGuide),
            action(QStringLiteral("Video Tutorials"), RVMenuAction::VideoTutorials),
            action(QStringLiteral("Blog"), RVMenuAction::Blog),
            separator(),
            action(QStringLiteral("Getting Started"), RVMenuAction::GettingStarted),
            action(QStringLiteral("HDR Editing"), RVMenuAction::HDRProduct),
            separator(),
            action(QStringLiteral("Log In"), RVMenuAction::Account, {}, 1201),
            action(QStringLiteral("Quick Access"), RVMenuAction::Account, {}, 1203),
            action(QStringLiteral("My Software"), RVMenuAction::Account, {}, 1204),
            action(QStringLiteral("Photo Contest"), RVMenuAction::Account, {}, 1205),
            action(QStringLiteral("Exclusive Videos"), RVMenuAction::Account, {}, 1206),
            action(QStringLiteral("Contact"), RVMenuAction::Account, {}, 1207),
            action(QStringLiteral("Refer and Earn"), RVMenuAction::Account, {}, 1208),
        }},
    };
}

} // namespace RVMainMenuLayout
