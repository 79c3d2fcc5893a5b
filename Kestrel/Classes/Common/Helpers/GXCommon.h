#pragma once
// The toolkit's stateless helpers called by class from every panel: UI properties, alert texts,
// popover and menu styling, the single-slider popover, value mapping, effect lookup on layers,
// the texture chooser, and a few paths and names.
#include "Common/Helpers/RVUIProperties.h"
#include "RVServices/Views/RVSuperMenuSettings.h"

#include <QString>
#include <QUrl>

#include <cstdint>
#include <functional>

class QAbstractScrollArea;
class QAction;
class QMenuBar;
class QWidget;
class RVSuperMenu;
class RVSuperMenuItem;
class RVSuperPopoverController;
class RVSingleSliderPopoverController;

struct GXSliderValues {
    std::int64_t minimum = 0;
    std::int64_t maximum = 0;
    std::int64_t defaultValue = 0;
};

enum : std::uint64_t { RVAlertTypeImageBelowMinimumSize = 0 };

class GXCommon {
public:
    GXCommon() = delete;

    // "UIProperties", read once on first use.
    static const RVUIProperties& uiProperties();
    static QVariant uiPropertiesObjectForKey(const QString& key) { return uiProperties().objectForKey(key); }
    static std::optional<QColor> uiPropertiesColorForKey(const QString& key) { return uiProperties().colorForKey(key); }
    static double uiPropertiesFloatForKey(const QString& key) { return uiProperties().floatForKey(key); }
    static bool uiPropertiesBoolForKey(const QString& key) { return uiProperties().boolForKey(key); }

    // Empty for types other than RVAlertTypeImageBelowMinimumSize.
    static QString messageTextForAlertType(std::uint64_t type);
    static QString informativeTextForAlertType(std::uint64_t type);

    static void setupPopoverController(RVSuperPopoverController* popover, const RVSuperMenuSettings& settings);
    static void setupPopoverController(RVSuperPopoverController* popover);
    static void setupMenuWithBrightStyle(RVSuperMenu* menu);
    static void setupMenuItemWithBrightStyle(RVSuperMenuItem* item);
    static RVSuperMenuItemSettings menuItemSettingsWithBrightStyle();
    // Kind 0 (and unknown kinds) and 1: vertical; 2 and 3: horizontal.
    static void applyScroller(std::uint64_t kind, QAbstractScrollArea* scrollView);
    static QMargins scrollerInsetsForKind(std::uint64_t kind);

    // The popover shows until closed; the returned controller moves the slider or closes it.
    static RVSingleSliderPopoverController* createAndPresentSingleSliderPopover(
        QWidget* view, GXSliderValues values, std::optional<double> initialValue,
        std::function<void(double)> valueDidChange, std::function<void()> popoverDidClose)
    {
        return createAndPresentSingleSliderPopover(view, values, initialValue, -10, std::move(valueDidChange), {},
                                                   std::move(popoverDidClose));
    }
    static RVSingleSliderPopoverController* createAndPresentSingleSliderPopover(
        QWidget* view, GXSliderValues values, std::optional<double> initialValue, double additionalTopOffset,
        std::function<void(double)> valueDidChange, std::function<void(double)> valueDidEndChanging,
        std::function<void()> popoverDidClose);

    static double slopeWithOldMin(double oldMin, double oldMax, double newMin, double newMax)
    {
        return (newMax - newMin) / (oldMax - oldMin);
    }
    static double mapValue(double value, double slope, double oldMin, double newMin)
    {
        return (value - oldMin) * slope + newMin;
    }
    static double mappedValue(double value, double oldMin, double oldMax, double newMin, double newMax)
    {
        return mapValue(value, slopeWithOldMin(oldMin, oldMax, newMin, newMax), oldMin, newMin);
    }

    // The other-plug-ins menu exists only in a standalone launch.
    static bool pluginsMenuAvailable();
    // The main-menu item whose submenu holds `item` at any depth; none for a detached menu.
    static QAction* rootMenuItemForMenuItem(const QAction* item, const QMenuBar* mainMenu);

    // The TIFF compression tool beside the executable.
    static QString tiffHelperLaunchPath();
    static QString sampleImageFolderPath();
    static QString applicationName() { return QStringLiteral("Corvane"); }
    // Opens a web link; anything but an https address with a host is ignored. Whether the system
    // opened the link (false for such text, or without a browser).
    // Opens a web address ("https" only) in the user's browser; false when nothing could be started.
    // `failed` runs later when the desktop found no browser for it; without one the user is told in
    // an alert.
    static bool openLink(const QString& url, std::function<void()> failed = {});
    // "The link could not be opened." over `window`, naming the address.
    static void showLinkFailure(QWidget* window, const QString& address);
    static bool isWebLink(const QString& text);

    // The custom texture the user picked and the validation accepted; empty otherwise.
    static QUrl selectCustomTexture(const QStringList& allowedExtensions);
};
