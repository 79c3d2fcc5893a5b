/*
 * Keeps one shared nesting depth, the current settings and the hosts waiting for news of a change.
 * Outside a transaction a host is told at once; inside, it is queued once and told when the depth
 * returns to zero. The state has no lock, so calls belong on one thread.
 */
#include "RVLayerTransaction.h"

#include "RVLayer.h"

#include <algorithm>
#include <vector>

namespace {
struct TransactionState {
    int depth = 0;
    bool disableActions = false;
    double duration = 0.25;
    std::vector<RVLayerHost*> changedHosts;
};
TransactionState& state()
{
    static TransactionState s;
    return s;
}
} // namespace

void RVLayerTransaction::begin() { ++state().depth; }

void RVLayerTransaction::commit()
{
    auto& s = state();
    // A commit without a begin is ignored, which keeps the depth from going negative.
    if (s.depth == 0)
        return;
    if (--s.depth > 0)
        return;
    // Nested transactions share these settings; only the outermost commit restores the defaults.
    s.disableActions = false;
    s.duration = 0.25;
    // Taken out before the calls, since a host may note further changes and alter the list during
    // the loop.
    auto hosts = std::move(s.changedHosts);
    s.changedHosts.clear();
    for (RVLayerHost* host : hosts)
        host->layerTreeDidChange();
}

void RVLayerTransaction::setDisableActions(bool disable) { state().disableActions = disable; }
bool RVLayerTransaction::disableActions() { return state().disableActions; }
void RVLayerTransaction::setAnimationDuration(double seconds) { state().duration = seconds; }
double RVLayerTransaction::animationDuration() { return state().duration; }
bool RVLayerTransaction::isOpen() { return state().depth > 0; }

void RVLayerTransaction::noteChanged(RVLayerHost* host)
{
    if (!host)
        return;
    auto& s = state();
    if (s.depth == 0) {
        host->layerTreeDidChange();
        return;
    }
    if (std::find(s.changedHosts.begin(), s.changedHosts.end(), host) == s.changedHosts.end())
        s.changedHosts.push_back(host);
}

void RVLayerTransaction::forget(RVLayerHost* host)
{
    auto& hosts = state().changedHosts;
    hosts.erase(std::remove(hosts.begin(), hosts.end(), host), hosts.end());
}

void RunNoAnimationBlock(const std::function<void()>& block)
{
    RVLayerTransaction::begin();
    RVLayerTransaction::setDisableActions(true);
    RVLayerTransaction::setAnimationDuration(0);
    if (block)
        block();
    RVLayerTransaction::commit();
}
