/*
 * Finds a row's height by trying the known row types one after another with qobject_cast and
 * asking the first that matches. A new row type with its own preferredHeight needs a branch here,
 * or its view's size hint is used instead.
 */
#include "Controllers/RVEffectViewController/RVEffectRowHeight.h"

#include "Controllers/RVEffectParametersGroups/RVEffectParametersPopupMenuGroupsViewController.h"
#include "Controllers/RVEffectParametersGroups/RVEffectParametersTabGroupsViewController.h"
#include "Controllers/RVEffectParametersPresets/RVEffectParametersPresetsViewController.h"
#include "Controllers/RVEffectViewController/RVEffectTitleViewController.h"
#include "Controllers/RVParamViewController/RVEffectSeparatorViewController.h"
#include "Controllers/RVParamViewController/RVParamViewController.h"

int RVEffectRowHeight::of(RVSViewController* row)
{
    // A missing row adds nothing to a caller's sum.
    if (!row)
        return 0;
    int height = 0;
    if (auto* p = qobject_cast<RVParamViewController*>(row))
        height = p->preferredHeight();
    else if (auto* s = qobject_cast<RVEffectSeparatorViewController*>(row))
        height = s->preferredHeight();
    else if (auto* h = qobject_cast<RVParamHeaderViewController*>(row))
        height = h->preferredHeight();
    else if (auto* t = qobject_cast<RVEffectParametersTabGroupsViewController*>(row))
        height = t->preferredHeight();
    else if (auto* g = qobject_cast<RVEffectParametersPopupMenuGroupsViewController*>(row))
        height = g->preferredHeight();
    else if (auto* pr = qobject_cast<RVEffectParametersPresetsViewController*>(row))
        height = pr->preferredHeight();
    else if (auto* ti = qobject_cast<RVEffectTitleViewController*>(row))
        height = ti->preferredHeight();
    // A row of another type, or one that answers 0 or less, is measured by its view, which is
    // requested only in that case.
    return height > 0 ? height : row->view()->sizeHint().height();
}
