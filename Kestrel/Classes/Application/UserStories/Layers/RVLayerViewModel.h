#pragma once
// The model of one row of the layer list: one engine layer of the document, the questions the row
// asks to draw itself, its two hover flags and its two buttons. It forwards the engine's news about
// its layer and processor to its listener.
#include "RVClasses/RVAbstractModel.h"
#include "RVFoundation/RVNotificationCenter.h"
#include "RVCore/Protocols/RVCoreTypes.h"

#include <QVariantMap>

#include <memory>
#include <vector>

class QWidget;
class RVMainModelProtocol;
class RVLayerViewModel;

class RVLayerViewModelObservingProtocol : public virtual RVAbstractModelObservingProtocol {
public:
    virtual void viewModelDidChangeLayer(RVLayerViewModel* model) = 0;
    virtual void updateWithViewModel(RVLayerViewModel*) {}
    virtual void viewModelLayerEnableStateDidChange(RVLayerViewModel*) {}
    virtual void viewModelLayerDidChangeName(RVLayerViewModel*) {}
    virtual void viewModelLayerShouldBeRenamed(RVLayerViewModel*) {}
    virtual void viewModelLayerDidChangeContent(RVLayerViewModel*) {}
    virtual void viewModelSelectedLayerDidChange(RVLayerViewModel*) {}
    virtual void viewModelLayerMaskDidChange(RVLayerViewModel*, QVariantMap) {}
    virtual void viewModelCropDescriptionDidChange(RVLayerViewModel*) {}
    virtual void viewModelImageOrientationDidChange(RVLayerViewModel*) {}
    virtual void viewModelIsOverBrushButton(RVLayerViewModel*) {}
    virtual void viewModelIsOverLayerStateView(RVLayerViewModel*) {}
    virtual void viewModelNeedShowBrushToolPopover(RVLayerViewModel*, QWidget*) {}
};

class RVLayerViewModel : public RVAbstractModel {
public:
    // Null without a layer.
    static std::shared_ptr<RVLayerViewModel> make(const std::shared_ptr<RVMainModelProtocol>& document, const RVLayerPtr& layer);
    RVLayerViewModel(const std::shared_ptr<RVMainModelProtocol>& document, const RVLayerPtr& layer);

    std::shared_ptr<RVMainModelProtocol> mainModel() const { return m_document.lock(); }
    RVLayerPtr layer() const { return m_layer.lock(); }
    void setLayer(const RVLayerPtr& layer);
    RVImageProcessorPtr imageProcessor() const;

    bool isEnabled() const;
    bool isActivated() const;   // the active layer
    bool isSelected() const;    // in the multi-selection, or the active layer
    bool storedSelected() const { return m_selected; }
    void setSelected(bool selected);
    bool isEdited() const;
    bool isInitialLayer() const;
    bool isOverLayerStateView() const { return m_overStateView; }
    void setIsOverLayerStateView(bool over);
    bool isOverBrushButton() const { return m_overBrushButton; }
    void setIsOverBrushButton(bool over);

    void enableButtonClick();
    // `shiftUp`: the click ends with Shift held (opens nothing outside the masking modes).
    void brushButtonClick(QWidget* sender, bool shiftUp);

private:
    void observeLayer();

    std::weak_ptr<RVMainModelProtocol> m_document;
    std::weak_ptr<RVLayerProtocol> m_layer;
    bool m_selected = false;
    bool m_overStateView = false;
    bool m_overBrushButton = false;
    std::vector<RVObserverRegistration> m_processorObservations;
    std::vector<RVObserverRegistration> m_layerObservations;
};
