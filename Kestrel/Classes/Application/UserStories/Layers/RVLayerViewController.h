#pragma once
// One row of the layer list: visibility button, the layer's picture (a settings mark for a layer
// without pixels), the mask thumbnail, the name (renamed in place) and the mask-tool button, all
// drawn from its view model. A row without a model is hidden.
#include "RVLayerViewModel.h"
#include "RVMaskPreviewController.h"

#include "Application/UserStories/Option/Controllers/RVBrushToolSelectionController.h"

#include <QLabel>
#include <QLineEdit>
#include <QPointer>
#include <QToolButton>

class RVLayerViewController;

class RVLayerViewControllerDelegate {
public:
    virtual ~RVLayerViewControllerDelegate() = default;
    virtual void layerViewControllerShowMenu(RVLayerViewController* row, const QPoint& globalPosition) = 0;
    virtual void layerViewControllerClicked(RVLayerViewController* row, Qt::KeyboardModifiers modifiers) = 0;
    virtual void layerViewControllerStartsDrag(RVLayerViewController* row) = 0;
};

class RVLayerViewController : public RVMaskPreviewController, public RVLayerViewModelObservingProtocol {
    Q_OBJECT
public:
    explicit RVLayerViewController(QObject* parent = nullptr);
    ~RVLayerViewController() override;

    std::shared_ptr<RVLayerViewModel> viewModel() const { return m_viewModel; }
    void setViewModel(const std::shared_ptr<RVLayerViewModel>& model);
    void setDelegate(RVLayerViewControllerDelegate* delegate) { m_delegate = delegate; }
    RVLayerPtr layer() const override { return m_viewModel ? m_viewModel->layer() : nullptr; }
    void updateMaskSelection() override;

    // Ends renaming: an empty name gives the old one back; another name goes to the layer.
    void endTextEditing();
    void startRenaming();
    // The size the layer's picture is asked at: 19 × 15, turned for orientations 5 to 8.
    QSize thumbnailFitSize() const { return fitSize(); }

    QToolButton* disableStateButton() { view(); return m_stateButton; }
    QToolButton* brushButton() { view(); return m_brushButton; }
    // The mask-tool menu last opened from the mask-tool button; none before.
    RVBrushToolSelectionController* brushTools() const { return m_brushTools; }
    QLineEdit* layerNameField() { view(); return m_nameField; }
    QLabel* thumbnailView() { view(); return m_thumbnail; }
    QLabel* settingsIcon() { view(); return m_settingsIcon; }
    int nameLeadingDistance() const { return m_nameLeading; }
    int nameTrailingDistance() const { return m_nameTrailing; }

    // RVLayerViewModelObservingProtocol
    void viewModelDidChangeLayer(RVLayerViewModel* model) override;
    void updateWithViewModel(RVLayerViewModel* model) override;
    void viewModelLayerEnableStateDidChange(RVLayerViewModel* model) override;
    void viewModelLayerDidChangeName(RVLayerViewModel* model) override;
    void viewModelLayerShouldBeRenamed(RVLayerViewModel* model) override;
    void viewModelLayerDidChangeContent(RVLayerViewModel* model) override;
    void viewModelSelectedLayerDidChange(RVLayerViewModel* model) override;
    void viewModelLayerMaskDidChange(RVLayerViewModel* model, QVariantMap info) override;
    void viewModelCropDescriptionDidChange(RVLayerViewModel* model) override;
    void viewModelImageOrientationDidChange(RVLayerViewModel* model) override;
    void viewModelIsOverBrushButton(RVLayerViewModel* model) override;
    void viewModelIsOverLayerStateView(RVLayerViewModel* model) override;
    void viewModelNeedShowBrushToolPopover(RVLayerViewModel* model, QWidget* sender) override;

protected:
    QWidget* loadView() override;
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    void validateState();
    void validateActiveLayer();
    void validateStateButton();
    void validateBrushButton();
    void validateMaskImageView();
    void validateBorder();
    void updateImageLayerPreview();

    std::shared_ptr<RVLayerViewModel> m_viewModel;
    RVLayerViewControllerDelegate* m_delegate = nullptr;
    QPointer<QWidget> m_background;
    QPointer<QToolButton> m_stateButton;
    QPointer<QToolButton> m_brushButton;
    QPointer<RVBrushToolSelectionController> m_brushTools;
    QPointer<QLabel> m_thumbnail;
    QPointer<QLabel> m_settingsIcon;
    QPointer<QLineEdit> m_nameField;
    QPointer<QWidget> m_nameSpacer;
    int m_nameLeading = 35;
    int m_nameTrailing = 34;
    std::uint64_t m_thumbnailRequest = 0;
    QPoint m_pressAt;
    bool m_pressed = false;
};
