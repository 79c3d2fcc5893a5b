#pragma once
// The base of the tool option bars and touch-bar controllers: a services view controller whose
// view model forwards command marks to the document's command executor.
#include "RVServices/Views/RVAbstractViewController.h"
#include "Service/Protocols/RVUIReactionProtocol.h"

#include <cstdint>
#include <memory>

class RVCorAbstractViewModel : public RVAbstractViewModel {
    Q_OBJECT
public:
    using RVAbstractViewModel::RVAbstractViewModel;
    std::shared_ptr<RVUIReactionProtocol> reaction() const { return m_reaction.lock(); }
    // Whoever makes the view model gives it the main model's reaction.
    void setReaction(const std::shared_ptr<RVUIReactionProtocol>& reaction) { m_reaction = reaction; }
    // Runs the mark through the reaction; nothing once the reaction is gone.
    void reactionWithMark(std::int64_t mark);

private:
    std::weak_ptr<RVUIReactionProtocol> m_reaction;
};

class RVCorAbstractViewController : public RVAbstractViewController {
    Q_OBJECT
public:
    using RVAbstractViewController::RVAbstractViewController;
    std::shared_ptr<RVCorAbstractViewModel> corViewModel() const
    {
        return std::dynamic_pointer_cast<RVCorAbstractViewModel>(viewModel());
    }
    // The action of its controls, once the control's identifier is mapped to a mark (-1: none).
    void onReaction(std::int64_t mark);
};
