// The view commands: zoom, compare, single view, full screen and the window.
#include "RVCommandRowHelpers.h"

#include "Application/Document/Model/RVDocument.h"

#include <QWidget>

using namespace RVCommandRowHelpers;

namespace {

// Builds a zoom row that passes its type on to zoomWithType. The lambda holds the number by value
// because it runs long after this call has returned. When no rule is given, enabled stays empty,
// and the validator then uses its answer for marks without a rule.
RVCommand zoomType(RVUIMark mark, int type, RVCommand::Rule enabled = {})
{
    return {.mark = mark, .run = act([type](auto&, RVAppStateProtocol& s) { s.zoomWithType(type); }), .enabled = std::move(enabled)};
}

// Percent rows carry no rule of their own, so the zoom limits tested for zooming in and out are
// not asked here.
RVCommand zoomPercent(RVUIMark mark, int percent)
{
    return {.mark = mark, .run = act([percent](auto&, RVAppStateProtocol& s) { s.zoomWithPercent(percent); })};
}

} // namespace

namespace RVCommandRows {

// Key-down and key-up set quick compare outright, so a repeated key-down leaves it on, while
// RVUIIdQuickCompare flips it.
QList<RVCommand> view()
{
    return {
        zoomType(RVUIIdZoomIn, 0, whenState([](RVAppStateProtocol& s) { return s.isZoomInAvailable(); })),
        zoomType(RVUIIdZoomOut, 1, whenState([](RVAppStateProtocol& s) { return s.isZoomOutAvailable(); })),
        zoomType(RVUIIdZoomOriginalSize, 2),
        zoomType(RVUIIdZoomFit, 3),
        zoomPercent(RVUIIdZoom25, 25),
        zoomPercent(RVUIIdZoom50, 50),
        zoomPercent(RVUIIdZoom100, 100),
        zoomPercent(RVUIIdZoom200, 200),
        zoomPercent(RVUIIdZoom300, 300),
        zoomPercent(RVUIIdZoom600, 600),
        zoomPercent(RVUIIdZoom1200, 1200),
        {.mark = RVUIIdZoomToggle, .run = act([](auto&, RVAppStateProtocol& s) {
             // The toggle has two stops: from fit to screen it goes to 100 percent, and from any
             // other zoom, 100 percent included, it goes to fit. Type 3 is the one the
             // RVUIIdZoomFit row passes, so the two must change together.
             if (s.isFitToScreen())
                 s.zoomWithPercent(100);
             else
                 s.zoomWithType(3);
         })},
        {.mark = RVUIIdSingleViewMode, .run = act([](auto&, RVAppStateProtocol& s) { s.setSingleViewMode(!s.isSingleViewMode()); }),
         .checked = whenState([](RVAppStateProtocol& s) { return s.isSingleViewMode(); })},
        {.mark = RVUIIdQuickCompareKeyDown, .run = act([](auto&, RVAppStateProtocol& s) { s.setQuickCompareEnabled(true); })},
        {.mark = RVUIIdQuickCompareKeyUp, .run = act([](auto&, RVAppStateProtocol& s) { s.setQuickCompareEnabled(false); })},
        {.mark = RVUIIdQuickCompare, .run = act([](auto&, RVAppStateProtocol& s) { s.setQuickCompareEnabled(!s.quickCompareEnabled()); })},
        {.mark = RVUIIdToggleCompare, .run = act([](auto&, RVAppStateProtocol& s) { s.setCompareEnabled(!s.compareEnabled()); })},
        {.mark = RVUIIdToggleFullScreen,
         .run = act([](auto&, RVAppStateProtocol& s) {
             // Without a window the command does nothing. The direction comes from the window
             // itself, not from a stored flag, so it stays right when full screen was left by
             // other means.
             if (QWidget* window = s.currentWindow())
                 window->isFullScreen() ? window->showNormal() : window->showFullScreen();
         }),
         .enabled = RVCommandRules::always, .title = titled("Toggle Full Screen")},
        {.mark = RVUIIdToggleFullScreenPreview,
         .run = react([](auto&, RVUIReaction& r) { r.reactionRVUIIdToggleFullScreenPreview(); }),
         .enabled = RVCommandRules::always, .title = titled("Toggle Full Screen Preview")},
        {.mark = RVUIIdWindowOrderFront, .run = act([](const RVCommandContext& c, RVAppStateProtocol&) {
             for (QWidget* window : c.document.windowControllers()) {
                 // Showing comes first, since a hidden window cannot become the active one. With
                 // several windows, the last in the list is activated last.
                 window->show();
                 window->raise();
                 window->activateWindow();
             }
         })},
    };
}

} // namespace RVCommandRows
