#pragma once
// The panel store: which panels are visible, kept in "panels.plist" of the shared container so that
// the editor and its photo-library extension remember the same choice across launches.
#include <QString>
#include <QVariantMap>

#include <optional>

inline const QString RVPresetVisibilityKey = QStringLiteral("RVPresetVisibilityKey");
inline const QString RVAdjusterVisibilityKey = QStringLiteral("RVAdjusterVisibilityKey");
inline const QString kRVLayersVisibilityKey = QStringLiteral("kRVLayersVisibilityKey");
inline const QString kRVHistogramVisibilityKey = QStringLiteral("kRVHistogramVisibilityKey");
inline const QString RVShowImageInfoKey = QStringLiteral("RVShowImageInfoKey");
inline const QString kRVSingleViewModeKey = QStringLiteral("kRVSingleViewModeKey");

class RVAppStateHelper {
public:
    bool presetVisibilityValue() { return panelStateForKey(RVPresetVisibilityKey); }
    bool adjusterVisibilityValue() { return panelStateForKey(RVAdjusterVisibilityKey); }
    bool layersVisibilityValue() { return panelStateForKey(kRVLayersVisibilityKey); }
    bool histogramVisibilityValue() { return panelStateForKey(kRVHistogramVisibilityKey); }
    bool imageInfoVisibilityValue() { return panelStateForKey(RVShowImageInfoKey); }
    // Single-view mode starts off: an absent key is written as false first.
    bool singleViewModeValue();

    void updatePresetVisibilityValue(bool v) { setPanelState(v, RVPresetVisibilityKey); }
    void updateAdjusterVisibilityValue(bool v) { setPanelState(v, RVAdjusterVisibilityKey); }
    void updateLayersVisibilityValue(bool v) { setPanelState(v, kRVLayersVisibilityKey); }
    void updatehistogramVisibilityValue(bool v) { setPanelState(v, kRVHistogramVisibilityKey); }
    void updateImageInfoVisibilityValue(bool v) { setPanelState(v, RVShowImageInfoKey); }
    void updateSingleViewModeValue(bool v) { setPanelState(v, kRVSingleViewModeKey); }

    // The stored value, else the user default of the same key, else true.
    bool panelStateForKey(const QString& key);
    // Rewrites the whole file.
    void setPanelState(bool state, const QString& key);

    static QString panelsPlistPath();
    QVariantMap savedPanelsState();
    void setSavedPanelsState(const QVariantMap& state);

private:
    std::optional<QVariantMap> m_savedPanelsState;
};
