#pragma once
// The menu bar of a document window. Every item is either a command item, carrying an "RVUI…"
// identifier that the document's validator decides and its reaction runs, or an item with an
// RVMenuAction, whose rule and handler are one row of the action table (RVMainMenuActions.cpp).
// Menus are re-derived from the current document each time one opens; a key equivalent is
// validated again when it is typed, so a shortcut never runs what its menu would show disabled.
#include "RVMenuAction.h"

#include <QAction>
#include <QMenuBar>
#include <QObject>
#include <QPointer>

#include <cstdint>
#include <functional>
#include <memory>


class QMenu;

class QWidget;
class RVCorShareModel;
class RVDocument;
class RVAppStateService;

// Tags of the menus (on their menu-bar items) and of the items the controller works with. A tag is
// the action's data().
namespace RVMainMenuTag {
inline constexpr qint64 kApplication = 100;
inline constexpr qint64 kFile = 200;
inline constexpr qint64 kExport = 210;   // "Open In", filled by the share model
inline constexpr qint64 kShare = 211;    // "Share", filled by the share model
inline constexpr qint64 kLayers = 400;
inline constexpr qint64 kHDRBrackets = 465;
inline constexpr qint64 kCurrentLayer = 470;
inline constexpr qint64 kTools = 600;
inline constexpr qint64 kMask = 700;
inline constexpr qint64 kView = 800;
inline constexpr qint64 kBackground = 805;
inline constexpr qint64 kBackgroundSeparator = 806;
inline constexpr qint64 kBackgroundAnchor = 807;
inline constexpr qint64 kShowHistogram = 810;
inline constexpr qint64 kShowLayers = 811;
inline constexpr qint64 kShowSideToolbar = 812;
inline constexpr qint64 kShowPresets = 813;
inline constexpr qint64 kShowAllToolbars = 814;
inline constexpr qint64 kLens = 900;
inline constexpr qint64 kLensFilter = 910;
inline constexpr qint64 kTransformFilter = 920;
inline constexpr qint64 kPlugins = 1300;
inline constexpr qint64 kOnboardingDisabled = 201610261822;
inline constexpr qint64 kAccountFirst = 1200;
inline constexpr qint64 kAccountLast = 1208;
} // namespace RVMainMenuTag

// Item properties: "rvIdentifier" (QString) names a command of the command table, "rvAction"
// (an RVMenuAction) an item of the controller's action table.
namespace RVMainMenuItem {
QString identifier(const QAction* item);
RVMenuAction action(const QAction* item);
qint64 tag(const QAction* item);
void setIdentifier(QAction* item, const QString& identifier);
void setAction(QAction* item, RVMenuAction action);
void setTag(QAction* item, qint64 tag);
} // namespace RVMainMenuItem

class RVMainMenuController : public QObject {
    Q_OBJECT
public:
    using DocumentProvider = std::function<std::shared_ptr<RVDocument>()>;
    explicit RVMainMenuController(DocumentProvider currentDocument, QObject* parent = nullptr);
    ~RVMainMenuController() override;

    // Builds the menus into `bar` and configures them for the launch mode (once).
    void awakeFromNib(QMenuBar* bar);
    QMenuBar* menuBar() const { return m_bar; }
    // The submenu of the menu-bar item tagged `tag`, or null.
    QMenu* menuWithTag(qint64 tag) const;
    // The first item tagged `tag` in `menu` or its submenus, or null.
    static QAction* itemWithTag(const QMenu* menu, qint64 tag);

    void menuNeedsUpdate(QMenu* menu);
    // Decides the item: sets its enabled, hidden, title and state; answers enabled.
    bool validateMenuItem(QAction* item);
    // Runs the item when it validates.
    void perform(QAction* item);

    static std::uint64_t optionSegmentModeForToolSubmenuItemTag(qint64 tag) { return std::uint64_t(tag) - 600; }
    static qint64 toolSubmenuItemTagForOptionSegmentMode(std::uint64_t mode) { return qint64(mode + 600); }
    static void removeMenuItemForPSPluginMode(QAction* item, QMenu* menu);

    QAction* lensDistortionItem() const { return m_lensDistortionItem; }
    QAction* chromaticAberrationItem() const { return m_chromaticAberrationItem; }
    QAction* defringeItem() const { return m_defringeItem; }

    // Hooks for what leaves the process or blocks: links, the About window, the debug window.
    struct Hooks {
        std::function<void(const QString& url)> openLink;
        std::function<void()> showAbout;
        std::function<void(const std::shared_ptr<RVDocument>&)> showDebugWindow;
        std::function<void()> openDocument;
        std::function<void()> quit;
        // Stands in for the look-pack open panel (tests); empty: the panel.
        std::function<QString(QWidget* window, const QString& folder)> chooseLookPack;
    };
    static Hooks standardHooks();
    void setHooks(Hooks hooks) { m_hooks = std::move(hooks); }

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    std::shared_ptr<RVDocument> document() const;
    std::shared_ptr<RVAppStateService> appState() const;
    // The model of the File menu's "Open In" and "Share" submenus, made on first use.
    RVCorShareModel* shareModel();
    void build();
    void connectMenu(QMenu* menu);
    void configureFileMenuForPluginMode();
    void configurePluginsMenuAvailability();
    bool handlingUI(QAction* item);
    bool validModeForFiltersMenu() const;
    bool validModeForViewMenu() const;
    bool isCurrentMode(std::initializer_list<std::int32_t> modes) const;
    void updateViewMenu(QMenu* menu);
    void updateToolsMenu(QMenu* menu);
    void updateMaskMenu(QMenu* menu);
    void updateLensMenu(QMenu* menu);
    void updateLayersMenu(QMenu* menu);
    void updatePluginsMenu(QMenu* menu);
    void updateOpenRecentMenu(QMenu* menu);
    void addBackgroundSubMenuIfNeeded(QMenu* menu);
    void onToolSubmenuItemClick(QAction* item);
    RVMenuActionContext actionContext(QAction* item);
    // The rule of an item without one of its own.
    bool defaultItemEnabled(const RVMenuActionContext& context) const;
    // The action table (RVMainMenuActions.cpp); an action without a row has neither rule nor handler.
    static const RVMenuActionCommand& actionCommand(RVMenuAction action);

    DocumentProvider m_currentDocument;
    Hooks m_hooks;
    QPointer<RVCorShareModel> m_shareModel;
    QPointer<QMenuBar> m_bar;
    QPointer<QAction> m_lensDistortionItem;
    QPointer<QAction> m_chromaticAberrationItem;
    QPointer<QAction> m_defringeItem;
    // Items out of their menus are kept alive here.
    std::vector<std::unique_ptr<QAction>> m_detached;
};
