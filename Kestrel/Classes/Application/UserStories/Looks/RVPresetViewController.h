#pragma once
// The looks panel: the strip of looks of one group under the image, each a thumbnail of the open
// image with that look. One click applies a look to the active layer; the applied look's cell
// carries its amount slider. The group button opens the group picker; the settings button saves
// the current edit as a look, imports a look pack or overlays a look on a new layer.
#include "RVPresetCellController.h"
#include "RVPresetGroupView.h"
#include "RVPresetViewModel.h"
#include "Common/Controllers/RVViewController.h"
#include "RVCore/RVPresetService.h"
#include "Service/Looks/RVThumbnailManager.h"
#include "Service/Protocols/RVInjectableProtocols.h"

#include <QHash>
#include <QPointer>

#include <memory>

class QHBoxLayout;
class QLabel;
class QMenu;
class QScrollArea;
class QToolButton;
class RVASuperPopoverController;
class RVPresetGroupSelectionController;


class RVPresetViewController : public RVViewController,
                               public RVPresetViewProtocol,
                               public RVPresetViewModelObserving,
                               public RVThumbnailManagerDelegate,
                               public RVPresetCellControllerDelegate {
    Q_OBJECT
public:
    explicit RVPresetViewController(QObject* parent = nullptr);
    ~RVPresetViewController() override;

    void setMainModel(const std::shared_ptr<RVMainModelProtocol>& model) override;
    RVPresetViewModel* viewModel() const { return m_viewModel.get(); }

    int64_t presetGroupIndex() const { return m_presetGroupIndex; }
    void setPresetGroupIndex(int64_t index);
    const QList<RVPresetModelPtr>& presets() const { return m_presets; }
    const QList<RVPresetGroupPtr>& groups() const { return m_groups; }
    RVPresetCellController* cellAt(int index) const;
    void applyPresetAtIndex(int index);
    void reloadGroups();
    // The flows of the settings menu.
    void createPresetFromActiveLayer();
    void importPresetPack();
    void selectGroupByIdentifier(const QString& identifier);
    // Opens the group picker above the group button, or closes it when it is open.
    void groupAction();
    RVPresetGroupSelectionController* groupPicker() const;   // while open
    RVPresetGroupView* groupButton() const { return m_groupButton; }
    RVThumbnailManager* thumbnailManager() const { return m_thumbnailManager.get(); }

    // RVPresetViewModelObserving
    void presetPanelVisibilityChanged() override;
    void processorImageDidLoad() override;
    void processorDidUpdate() override;
    void processorDidChangeActiveLayer() override;
    void historyStateDidRestore() override;
    void layerPresetDidChange(bool validateGroup) override;
    void layerPresetAmountDidChange() override;
    void selectPresetByIndex(int64_t index) override;
    void selectPresetByGroupID(const QString& identifier) override;
    void showGroupsPopover() override;
    void leftOrRightArrowDidPress(bool left) override;
    void presetAmountStep(double step) override;
    void presetAmountReset() override;
    void createNewPreset() override;

    // RVThumbnailManagerDelegate
    bool thumbnailManagerShouldDiscardPreviousUpdate(RVThumbnailManager*) override;
    bool thumbnailManagerShouldBeginUpdate(RVThumbnailManager*) override;
    RVImageProcessorPtr thumbnailManagerWantsImageProcessor(RVThumbnailManager*) override;
    void thumbnailManagerDidUpdate(RVThumbnailManager*) override;

    // RVPresetCellControllerDelegate
    void presetCellClicked(RVPresetCellController* cell) override;
    void presetCellUpdateClicked(RVPresetCellController* cell) override;
    void presetCellFavoriteDidClick(RVPresetCellController* cell, bool favorite) override;
    void presetCellOpacityDidChange(RVPresetCellController* cell, double value, bool lastChange) override;
    void presetCellDidChangeStore(RVPresetCellController* cell) override;

protected:
    QWidget* loadView() override;
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    void rebuildList();
    void setPresets(const QList<RVPresetModelPtr>& presets);
    void fillCells();
    void markCells();
    void revalidateActiveLayer();
    void scrollToSelectedPreset();
    void refreshThumbnails(bool clearCache);
    void groupCountCheck();
    void openGetMorePresets();
    void renderGroupImage(const RVPresetGroupPtr& group, std::function<void(const QImage&)> deliver);
    void deleteGroupAtIndex(int64_t index);
    QString cacheKeyForPreset(const RVPresetModelPtr& preset) const;
    RVLayerPtr activeLayer() const;

    std::unique_ptr<RVPresetViewModel> m_viewModel;
    std::unique_ptr<RVThumbnailManager> m_thumbnailManager;
    QList<RVPresetModelPtr> m_presets;
    QList<RVPresetGroupPtr> m_groups;
    QHash<int, QPointer<RVPresetCellController>> m_cells;
    int64_t m_presetGroupIndex = -1;
    bool m_amountDragging = false;
    QPointer<QScrollArea> m_scroll;
    QPointer<QWidget> m_strip;
    QPointer<QHBoxLayout> m_stripLayout;
    QPointer<RVPresetGroupView> m_groupButton;
    QPointer<RVASuperPopoverController> m_groupsPopover;
    std::vector<std::shared_ptr<RVPresetCellViewModel>> m_groupImageModels;
    QPointer<QToolButton> m_settingsButton;
    QPointer<QLabel> m_alertTextField;
    std::vector<RVObserverRegistration> m_storeRegistrations;
};
