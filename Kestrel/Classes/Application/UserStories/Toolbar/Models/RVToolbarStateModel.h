#pragma once
// Whether the panel lets the user edit (the panel header's add-filters button follows it). One per
// panel.
#include "RVClasses/RVAbstractModel.h"

class RVToolbarStateModel;

class RVToolbarStateModelObservingProtocol : public virtual RVAbstractModelObservingProtocol {
public:
    virtual void editingEnabledStateDidChange(RVToolbarStateModel*) {}
};

class RVToolbarStateModel : public RVAbstractModel {
public:
    bool editingEnabled() const { return m_editingEnabled; }
    void setEditingEnabled(bool enabled)
    {
        if (enabled == m_editingEnabled)
            return;
        m_editingEnabled = enabled;
        notifyObserversWithSelector(&RVToolbarStateModelObservingProtocol::editingEnabledStateDidChange);
    }

private:
    bool m_editingEnabled = false;
};
