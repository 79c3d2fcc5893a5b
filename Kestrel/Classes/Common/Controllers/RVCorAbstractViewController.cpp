/*
 * Passes a control's mark from controller to view model to reaction, dropping it when either is
 * absent.
 */
#include "Common/Controllers/RVCorAbstractViewController.h"

void RVCorAbstractViewModel::reactionWithMark(std::int64_t mark)
{
    if (auto target = m_reaction.lock())
        target->reactionMark(mark);
}

void RVCorAbstractViewController::onReaction(std::int64_t mark)
{
    if (auto model = corViewModel())
        model->reactionWithMark(mark);
}
