// The commands that post a notification for a canvas control or a panel to answer: the radial and
// linear gradient controls and the looks.
#include "RVCommandRowHelpers.h"
#include "RVUIReactionObjects.h"

#include "RVFoundation/RVNotificationCenter.h"

#include <QPointF>

using namespace RVCommandRowHelpers;
using namespace RVUIReactionObjects;
namespace N = RVUIReactionNotification;

namespace {

// The name is copied into the handler because the row outlives this call. The post has a null
// sender, so it is not tied to one window. The handler ignores the state, yet act still makes the
// command answer false when there is none.
RVCommand step(RVUIMark mark, const QString& name)
{
    return {.mark = mark, .run = act([name](const RVCommandContext& c, RVAppStateProtocol&) {
                RVNotificationCenter::defaultCenter().post(name, nullptr, {{N::kStepKey, numberOr(c.object, 1)}});
            })};
}

// The gradient controls subtract the displacement from the mask's position.
RVCommand move(RVUIMark mark, const QString& name, double x, double y)
{
    // x and y give the direction and s the distance. Left is (1, 0): with s = 10 the post carries
    // QPointF(10, 0), and a mask at x = 100 ends at 90 once the control subtracts it.
    return {.mark = mark, .run = act([name, x, y](const RVCommandContext& c, RVAppStateProtocol&) {
                const double s = numberOr(c.object, 1);
                RVNotificationCenter::defaultCenter().post(name, nullptr, {{N::kMoveMaskKey, QPointF(x * s, y * s)}});
            })};
}

} // namespace

namespace RVCommandRows {

QList<RVCommand> notifications()
{
    // The four moves of a control share one notification and differ only in their vector, while
    // each step row has a notification name of its own.
    return {
        step(RVUIIdChangeRadialGradientSize, N::kChangeRadialGradientSize),
        step(RVUIIdChangeRadialGradientFeather, N::kChangeRadialGradientFeather),
        step(RVUIIdChangeRadialGradientRotate, N::kChangeRadialGradientRotate),
        step(RVUIIdChangeRadialGradientHeight, N::kChangeRadialGradientHeight),
        step(RVUIIdChangeRadialGradientWidth, N::kChangeRadialGradientWidth),
        move(RVUIIdRadialGradientMoveLeft, N::kRadialGradientMoveMask, 1, 0),
        move(RVUIIdRadialGradientMoveRight, N::kRadialGradientMoveMask, -1, 0),
        move(RVUIIdRadialGradientMoveUp, N::kRadialGradientMoveMask, 0, -1),
        move(RVUIIdRadialGradientMoveDown, N::kRadialGradientMoveMask, 0, 1),
        step(RVUIIdChangeGradientSize, N::kChangeGradientSize),
        step(RVUIIdChangeGradientRotate, N::kChangeGradientRotate),
        move(RVUIIdGradientMoveLeft, N::kGradientMoveMask, 1, 0),
        move(RVUIIdGradientMoveRight, N::kGradientMoveMask, -1, 0),
        move(RVUIIdGradientMoveUp, N::kGradientMoveMask, 0, -1),
        move(RVUIIdGradientMoveDown, N::kGradientMoveMask, 0, 1),
        // Sent by the window's application state, so that only that window's looks panel answers.
        {.mark = RVUIIdApplyPreset, .run = act([](const RVCommandContext& c, RVAppStateProtocol& s) {
             // An object that fails the check posts nothing, but the command still answers true,
             // since act returns true whenever its body has run.
             if (isNumber(c.object))
                 RVNotificationCenter::defaultCenter().post(N::kSelectPresetByIndex, s.notificationSender(), {{N::kPresetIndexKey, c.object}});
         })},
        {.mark = RVUIIdApplyPresetGroup, .run = act([](const RVCommandContext& c, RVAppStateProtocol& s) {
             // The type must be QString itself; a number that could be converted to text is not
             // accepted as a group ID.
             if (c.object.typeId() == QMetaType::QString)
                 RVNotificationCenter::defaultCenter().post(N::kSelectPresetGroupByID, s.notificationSender(), {{N::kPresetGroupIDKey, c.object}});
         })},
        {.mark = RVUIIdChangePresetAmount, .run = act([](const RVCommandContext& c, RVAppStateProtocol& s) {
             // The amount travels under kStepKey, the key the gradient steps use too, so a
             // listener has to tell them apart by notification name.
             if (isNumber(c.object))
                 RVNotificationCenter::defaultCenter().post(N::kPresetAmountDidChange, s.notificationSender(), {{N::kStepKey, c.object}});
         })},
        {.mark = RVUIIdResetPresetAmount,
         .run = act([](auto&, RVAppStateProtocol& s) { RVNotificationCenter::defaultCenter().post(N::kPresetAmountDidReset, s.notificationSender()); })},
    };
}

} // namespace RVCommandRows
