/*
 * Gathers the styling, popover, menu and link helpers shared by the panels. They keep no state
 * between calls apart from the UI properties, which are loaded once. The bright-style functions
 * start from default settings, change some values and hand the result to the menu or item given.
 * The slider popover is wired to its controller, anchor view and close handler before it is
 * presented. openLink() checks an address with isWebLink() before passing it to the desktop, and
 * falls back on showLinkFailure() when the caller gives no failure handler.
 */
#include "Common/Helpers/GXCommon.h"
#include "Common/Helpers/RVDesktopLaunch.h"

#include "Common/Menus/RVASuperMenu.h"
#include "Common/Menus/RVMenuStyles.h"
#include "Common/Menus/RVSingleSliderPopoverController.h"

#include "RVFoundation/RVBundle.h"
#include "RVFoundation/RVLog.h"
#include "RVServices/RVSApplication.h"
#include "RVServices/RVSLocalization.h"
#include "RVServices/Views/RVAbstractButton.h"
#include "RVServices/Views/RVAbstractScroller.h"

#include <QCoreApplication>
#include <QMessageBox>
#include <QApplication>
#include <QDesktopServices>
#include <QStandardPaths>
#include <QDir>
#include <QMenu>
#include <QMenuBar>
#include <QPointer>

const RVUIProperties& GXCommon::uiProperties()
{
    // A function-local static is built on the first call, even when threads race for it, and later
    // calls return the same object.
    static const RVUIProperties properties = RVUIProperties::fromBundle();
    return properties;
}

QString GXCommon::messageTextForAlertType(std::uint64_t type)
{
    if (type != RVAlertTypeImageBelowMinimumSize)
        return {};
    return RVSLocalization::localizedStringForKey(QStringLiteral("Incorrect image size"));
}

QString GXCommon::informativeTextForAlertType(std::uint64_t type)
{
    if (type != RVAlertTypeImageBelowMinimumSize)
        return {};
    return RVSLocalization::localizedStringForKey(QStringLiteral("The minimum image size is 50x50 pixels."));
}

void GXCommon::setupPopoverController(RVSuperPopoverController* popover, const RVSuperMenuSettings& settings)
{
    if (!popover)
        return;
    popover->applyMenuSettings(settings);
}

void GXCommon::setupPopoverController(RVSuperPopoverController* popover)
{
    setupPopoverController(popover, RVSuperMenuSettingsApplicationStyle::popoverWithDarkStyleSettings());
}

RVSuperMenuItemSettings GXCommon::menuItemSettingsWithBrightStyle()
{
    auto rgb = [](int r, int g, int b) { return QColor::fromRgbF(r / 255.0f, g / 255.0f, b / 255.0f, 1); };
    RVSuperMenuItemSettings s = RVSuperMenuItemSettings::defaultSettings();
    s.onStateColor = rgb(226, 111, 0);
    s.offStateColor = rgb(28, 28, 28);
    s.highlightColor = rgb(225, 225, 225);
    s.selectionColor = rgb(89, 129, 182);
    s.disabledStateAlpha = 0.6;
    s.separatorColor = rgb(195, 195, 195);
    s.separatorLineWidth = 2;
    s.leftMargin = 21;
    s.rightMargin = 33;
    s.separatorHeight = 4;
    return s;
}

void GXCommon::setupMenuWithBrightStyle(RVSuperMenu* menu)
{
    if (!menu)
        return;
    RVSuperMenuSettings s = RVSuperMenuSettings::defaultSettings();
    s.cornerRadius = 4;
    s.arrowSize = QSizeF(20, 7);
    s.color = QColor::fromRgbF(221 / 255.0f, 221 / 255.0f, 221 / 255.0f, 1);
    s.borderColor = Qt::transparent;
    s.borderWidth = 0;
    s.shadow = {0, -3, 6, 0};
    s.blurBackground = false;
    s.contentEdgeInsets = {0, 0, 0, 0};
    s.topMargin = 4;
    s.bottomMargin = 4;
    // Menu and single items take their values from the one function, so an item styled by
    // setupMenuItemWithBrightStyle() matches its neighbours.
    s.itemSettings = menuItemSettingsWithBrightStyle();
    menu->setSettings(s);
}

void GXCommon::setupMenuItemWithBrightStyle(RVSuperMenuItem* item)
{
    if (item)
        item->setSettings(menuItemSettingsWithBrightStyle());
}

QMargins GXCommon::scrollerInsetsForKind(std::uint64_t kind)
{
    // QMargins(left, top, right, bottom)
    switch (kind) {
    // Vertical kinds inset the right edge and horizontal ones the bottom; applyScroller() has to
    // split the kinds the same way.
    case 1: return QMargins(0, 0, -2, 0);
    case 2: return QMargins(0, 0, 0, 7);
    case 3: return QMargins(0, 0, 0, -2);
    default: return QMargins(0, 0, 7, 0);
    }
}

void GXCommon::applyScroller(std::uint64_t kind, QAbstractScrollArea* scrollView)
{
    RVAbstractScroller scroller;
    scroller.cornerRadius = 5;
    scroller.knobColor = QColor::fromRgbF(1, 1, 1, 0.2f);
    scroller.scrollerWidth = 3.0f;
    scroller.knobSlotWidth = 3.0f;
    // Kinds other than 2 and 3 go vertical, matching the default case above: kind 9 gets a right
    // inset of 7.
    if (kind == 2 || kind == 3)
        scroller.installAsHorizontalScroller(scrollView, scrollerInsetsForKind(kind));
    else
        scroller.installAsVerticalScroller(scrollView, scrollerInsetsForKind(kind));
}

RVSingleSliderPopoverController* GXCommon::createAndPresentSingleSliderPopover(
    QWidget* view, GXSliderValues values, std::optional<double> initialValue, double additionalTopOffset,
    std::function<void(double)> valueDidChange, std::function<void(double)> valueDidEndChanging,
    std::function<void()> popoverDidClose)
{
    if (!view)
        return nullptr;
    auto* slider = new RVSingleSliderPopoverController;
    slider->minValue = double(values.minimum);
    slider->maxValue = double(values.maximum);
    slider->defaultValue = double(values.defaultValue);
    slider->fillFromValue = double(values.minimum);
    slider->initialValue = initialValue;
    slider->valueDidChangeBlock = std::move(valueDidChange);
    slider->valueDidEndChangingBlock = std::move(valueDidEndChanging);
    slider->width = 127;

    // The popover lives while shown, and at most as long as the view it points at.
    auto* popover = new RVASuperPopoverController(slider, view->window());
    popover->setParent(view);
    setupPopoverController(popover, RVSuperMenuSettingsApplicationStyle::applicationToolBarStyle());
    // Adjusts the tool-bar style just applied, so it has to come after it. The shorter overload
    // passes -10, giving a top offset of -10 + 10 = 0.
    popover->style().offsetsFromPositionView = {7, 4, additionalTopOffset + 10, 4};
    popover->setBlocksMouseMoveEventsForOtherWindows(false);
    popover->setShowsArrowCursor(false);
    popover->style().contentEdgeInsets = {7, 11, 8, 11};
    popover->style().borderWidth = 0;
    popover->style().borderColor = Qt::transparent;
    popover->layout().dataSource = slider;
    // The view or the popover may be gone when the callback runs, so it holds guarded pointers
    // that then read null.
    QPointer<QWidget> anchor(view);
    QPointer<RVASuperPopoverController> guard(popover);
    popover->setCloseCallback([anchor, guard, close = std::move(popoverDidClose)] {
        if (auto* button = qobject_cast<RVAbstractButton*>(anchor.data()))
            button->setPushed(false);
        if (close)
            close();
        // Tested after close(), as the handler may itself have destroyed the popover. Deletion is
        // deferred because the popover may still be busy with this very callback.
        if (guard)
            guard->deleteLater();
    });
    popover->presentPopover(QRectF(view->rect()), view, RVPopoverArrowPreferBelow, true);
    return slider;
}

bool GXCommon::pluginsMenuAvailable()
{
    return RVSApplication::launchMode() == RVLaunchModeStandalone;
}

QAction* GXCommon::rootMenuItemForMenuItem(const QAction* item, const QMenuBar* mainMenu)
{
    if (!item || !mainMenu)
        return nullptr;
    // The menu holding the item, then up through the menus that hold that one as a submenu.
    auto holder = [](const QAction* action) -> QMenu* {
        // An action lists the objects it was added to. A menu bar is not a QMenu, so an item
        // placed directly on the bar has no holder and the final result is null.
        for (QObject* widget : action->associatedObjects())
            if (auto* menu = qobject_cast<QMenu*>(widget))
                return menu;
        return nullptr;
    };
    QMenu* menu = holder(item);
    // For an item in Export within File, the first pass looks for Export on the bar, the second
    // finds File and returns its action. The null test matters: a bar action without a submenu
    // would equal a null menu. The limit of 64 ends the walk should menus hold each other in a
    // ring.
    for (int depth = 0; menu && depth < 64; ++depth) {
        for (QAction* top : mainMenu->actions())
            if (top->menu() == menu)
                return top;
        menu = holder(menu->menuAction());
    }
    return nullptr;
}

QString GXCommon::tiffHelperLaunchPath()
{
    // Only composes the path; whether the file exists is left to the caller.
    return QDir(QCoreApplication::applicationDirPath()).filePath(QStringLiteral("BSTiffZippingNA"));
}

QString GXCommon::sampleImageFolderPath()
{
    return QDir(RVBundle::resourcesPath()).filePath(QStringLiteral("Sample Image"));
}

bool GXCommon::isWebLink(const QString& text)
{
    const QUrl url(text, QUrl::StrictMode);
    // QUrl lower-cases the scheme, so capitals pass; http, file and an address without a host do
    // not.
    return url.isValid() && url.scheme() == QLatin1String("https") && !url.host().isEmpty();
}

void GXCommon::showLinkFailure(QWidget* window, const QString& address)
{
    auto* alert = new QMessageBox(window);
    alert->setObjectName(QStringLiteral("linkAlert"));
    // open() returns at once and nothing here keeps the pointer, so the box has to delete itself
    // on closing.
    alert->setAttribute(Qt::WA_DeleteOnClose);
    alert->setIcon(QMessageBox::Warning);
    alert->setText(RVSLocalization::localizedStringForKey(QStringLiteral("The link could not be opened.")));
    alert->setInformativeText(
        RVSLocalization::localizedStringForKey(QStringLiteral("No web browser is set up to open %1. You can copy the address into one."))
            .arg(address));
    alert->setTextInteractionFlags(Qt::TextSelectableByMouse);
    alert->addButton(RVSLocalization::localizedStringForKey(QStringLiteral("OK"), QStringLiteral("Title for OK button")),
                     QMessageBox::AcceptRole);
    alert->setStyleSheet(QStringLiteral("QMessageBox { background-color: #303033; border: 1px solid #55555a; }"
                                        "QLabel { color: #e0e0e0; }"
                                        "QPushButton { background-color: #008080; color: #f0f0f0; border: none;"
                                        " padding: 5px 18px; min-width: 60px; }"));
    // Without a window there is nothing for a window-modal box to block, so it blocks the whole
    // application.
    alert->setWindowModality(window ? Qt::WindowModal : Qt::ApplicationModal);
    alert->open();
    RV_LOG_INFO(QStringLiteral("link alert shown for %1").arg(address));
}

bool GXCommon::openLink(const QString& text, std::function<void()> failed)
{
    // Web addresses only: a link from a property list must not start a program or open a file.
    if (!isWebLink(text))
        return false;
    // The fully encoded form hands non-ASCII characters to the opener as plain ASCII.
    const QString normalized = QUrl(text, QUrl::StrictMode).toString(QUrl::FullyEncoded);
    // The active window is looked up when the failure arrives, since it may have changed by then.
    if (!failed)
        failed = [normalized] { showLinkFailure(QApplication::activeWindow(), normalized); };
    // The desktop's opener tells whether a browser took the address.
    const QString opener = QStandardPaths::findExecutable(QStringLiteral("xdg-open"));
    // True from the launcher does not yet mean that a browser took the address; that failure
    // arrives later through the handler.
    if (!opener.isEmpty())
        return RVDesktopLaunch::runLauncher(opener, {normalized}, std::move(failed));
    return QDesktopServices::openUrl(QUrl(normalized));
}
