#pragma once
// The model behind a window's looks panel: the document, the layer whose look the panel shows and
// the UUID of the look marked as applied. It turns the engine's, the document's and the
// application state's notifications into calls of its observer.
#include "RVCore/Protocols/RVCoreTypes.h"
#include "RVFoundation/RVNotificationCenter.h"
#include "Service/Protocols/RVInjectableProtocols.h"

#include <QString>

#include <memory>
#include <vector>

class RVMainModelProtocol;
class RVAppStateProtocol;

class RVPresetViewModelObserving {
public:
    virtual ~RVPresetViewModelObserving() = default;
    virtual void presetPanelVisibilityChanged() {}
    virtual void processorImageDidLoad() {}
    virtual void processorDidUpdate() {}
    virtual void processorDidChangeActiveLayer() {}
    virtual void historyStateDidRestore() {}
    // `validateGroup`: the document asked, while the look was set, that its group be shown.
    virtual void layerPresetDidChange(bool validateGroup) { (void)validateGroup; }
    virtual void layerPresetAmountDidChange() {}
    virtual void selectPresetByIndex(int64_t index) { (void)index; }
    virtual void selectPresetByGroupID(const QString& identifier) { (void)identifier; }
    virtual void showGroupsPopover() {}
    virtual void leftOrRightArrowDidPress(bool left) { (void)left; }
    virtual void presetAmountStep(double step) { (void)step; }
    virtual void presetAmountReset() {}
    virtual void createNewPreset() {}
};

class RVPresetViewModel : public RVPresetViewModelProtocol {
public:
    RVPresetViewModel() = default;
    ~RVPresetViewModel() override = default;

    void setObserver(RVPresetViewModelObserving* observer) { m_observer = observer; }
    std::shared_ptr<RVMainModelProtocol> mainModel() const { return m_mainModel.lock(); }
    void setMainModel(const std::shared_ptr<RVMainModelProtocol>& document);
    RVLayerPtr activeLayer() const { return m_activeLayer.lock(); }
    void setActiveLayer(const RVLayerPtr& layer);

    RVImageProcessorPtr imageProcessor() const;
    bool isAnimating() const;
    bool isPresetsVisible() const;
    bool isNeedValidatePresetGroup() const;
    // The window has just left the onboarding screen with a user level chosen.
    bool isFromOnboarding() const;
    bool shouldUpdateThumbnails() const;
    bool allowThumbnailUpdating() const { return isPresetsVisible() && shouldUpdateThumbnails(); }

    QString selectedPresetUUID() const { return m_selectedPresetUUID; }
    void selectPreset(const RVPresetModelPtr& preset);
    void setSelectedPresetUUID(const QString& uuid) { m_selectedPresetUUID = uuid; }

    // Mark 154: lets the current mode's rules leave a tool first.
    void reactionPresetSelect();
    // A new adjustment layer above the active one (the layers panel's add action).
    void reactionOverlayPresetButton();

private:
    void bind();
    std::shared_ptr<RVAppStateProtocol> appState() const;

    std::weak_ptr<RVMainModelProtocol> m_mainModel;
    std::weak_ptr<RVLayerProtocol> m_activeLayer;
    QString m_selectedPresetUUID;
    RVPresetViewModelObserving* m_observer = nullptr;
    std::vector<RVObserverRegistration> m_registrations;
    std::vector<RVObserverRegistration> m_layerRegistrations;
    std::shared_ptr<int> m_alive = std::make_shared<int>(0);
};
