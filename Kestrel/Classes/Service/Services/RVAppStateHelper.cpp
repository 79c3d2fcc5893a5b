/*
 * Holds the panel choices as one dictionary, read from the property list on first use, answered
 * from memory afterwards and written back whole on each change.
 */
#include "RVAppStateHelper.h"

#include "RVFoundation/RVSharedContainer.h"
#include "RVFoundation/RVLog.h"
#include "RVFoundation/RVPropertyList.h"
#include "RVFoundation/RVUserDefaults.h"

#include <QDir>

QString RVAppStateHelper::panelsPlistPath()
{
    return QDir(RVSharedContainer::containerDirectory()).filePath(QStringLiteral("panels.plist"));
}

QVariantMap RVAppStateHelper::savedPanelsState()
{
    if (!m_savedPanelsState)
        m_savedPanelsState = RVPropertyList::readDictionary(panelsPlistPath());
    return *m_savedPanelsState;
}

// Replaces only the copy in memory; the file follows with the next setPanelState, which writes
// this dictionary plus its own key.
void RVAppStateHelper::setSavedPanelsState(const QVariantMap& state)
{
    m_savedPanelsState = state;
}

bool RVAppStateHelper::panelStateForKey(const QString& key)
{
    const QVariantMap state = savedPanelsState();
    const auto it = state.constFind(key);
    if (it != state.constEnd())
        return it->toBool();
    RVUserDefaults& defaults = RVUserDefaults::standard();
    if (defaults.contains(key))
        return defaults.boolForKey(key);
    return true;
}

bool RVAppStateHelper::singleViewModeValue()
{
    // Without this write an absent key would fall through to the user default and then to true,
    // starting single view switched on.
    if (!savedPanelsState().contains(kRVSingleViewModeKey))
        setPanelState(false, kRVSingleViewModeKey);
    return panelStateForKey(kRVSingleViewModeKey);
}

void RVAppStateHelper::setPanelState(bool state, const QString& key)
{
    QVariantMap updated = savedPanelsState();
    updated.insert(key, state);
    // The copy in memory changes before the write, so after a failed write the choice still holds
    // for this run.
    m_savedPanelsState = updated;
    QString error;
    if (!RVPropertyList::writeFile(panelsPlistPath(), updated, RVPropertyListFormat::Xml, &error))
        RV_LOG_ERROR(QStringLiteral("could not write %1: %2").arg(panelsPlistPath(), error));
}
