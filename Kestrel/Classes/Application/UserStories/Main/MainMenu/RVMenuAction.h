#pragma once
// The menu bar's items that are no command of the document's command table (no reaction mark):
// each is one value here and one object of RVMainMenuController's action table, its enabled rule
// and its handler together.
#include <QAction>
#include <QByteArray>

#include <functional>
#include <memory>

class RVAppStateService;
class RVDocument;
class RVMainMenuController;

enum class RVMenuAction {
    None,   // a submenu or separator, or an item the menu fills itself
    About, CheckForUpdates, InstallPlugins, DebugWindow, Quit,
    Open, OpenRecentDocument, ClearRecentDocuments, NewTab, BatchProcessing, ImportLookPack,
    Save, SaveAs, Export, OpenIn, Share, Print, Close,
    AddAdjustment, ResetAdjustments, RemoveAdjustments, SaveAsLook,
    NewAdjustmentLayer, NewImageLayer, NewOriginalImageLayer, NewStampedLayer, MergeVisibleLayers,
    MergeAllLayers, CurrentLayer, RasterizeLayer,
    Tool, RotateLeft, RotateRight, FlipHorizontal, FlipVertical,
    Compare, ShowClipping, FullScreenPreview, ImageInfo,
    Histogram, Layers, SideToolbar, Presets, AllToolbars, TabBar,
    FixLensDistortion, RemoveChromaticAberration, Defringe,
    OpenPlugin,
    UserGuide, VideoTutorials, Blog, GettingStarted, HDRProduct, Account,
};

// What an item's rule and handler are given: the item, the front document and its state, and
// whether a progress sheet shows or the window shows no picture being edited (no document, a
// progress sheet, the open-image, onboarding or HDR-merge screen).
struct RVMenuActionContext {
    RVMainMenuController& menu;
    QAction* item;
    std::shared_ptr<RVDocument> document;
    std::shared_ptr<RVAppStateService> state;
    bool progress = false;
    bool reduced = false;
};

struct RVMenuActionCommand {
    // Empty: enabled while a picture is edited, as long as the item's menu is not the Layers menu
    // in a tool mode.
    std::function<bool(const RVMenuActionContext&)> enabled = {};
    // Runs the item; empty for an item whose menu runs it.
    std::function<void(const RVMenuActionContext&)> run = {};
};
