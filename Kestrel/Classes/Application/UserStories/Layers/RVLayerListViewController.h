#pragma once
// The layer list of the right panel: the image's layers top first on a fixed pool of 20 rows, the
// multi-selection, clicks and Shift-arrows turned into the active and edited layer, reordering by
// drag and drop, removal of the selection (never the base layer) and the layer context menu, with
// the panel header above the rows.
#include "RVLayerViewController.h"
#include "RVLayersListHeaderController.h"

#include "Application/DocumentActions/LayerMenu/RVLayerMenuController.h"
#include "Common/Controllers/RVViewController.h"
#include "Service/Protocols/RVInjectableProtocols.h"

#include <QList>
#include <QPointer>
#include <QVBoxLayout>

#include <memory>
#include <vector>

class QScrollArea;

class RVLayerListViewController : public RVViewController,
                                  public RVLayerListProtocol,
                                  public RVLayerSelectionSource,
                                  public RVLayerViewControllerDelegate {
    Q_OBJECT
public:
    static constexpr int kRowCount = 20;

    explicit RVLayerListViewController(QObject* parent = nullptr);
    ~RVLayerListViewController() override;

    void setMainModel(const std::shared_ptr<RVMainModelProtocol>& model) override;
    RVNotificationObserverList notificationObserversForMainModel() override;
    void imageProcessorDidChange() override;

    // Row r shows layer index 19 − r (both ways).
    static int convertIndex(int index) { return kRowCount - 1 - index; }
    QList<int> selectedLayerIdxs() const override { return m_selected; }
    void setSelectedLayerIdxs(const QList<int>& indexes);
    int lastClickedLayerIdx() const { return m_lastClicked; }

    void reload() override;
    void removeSelectedLayers();
    void removeLayer(const RVLayerPtr& layer);
    // Selection rules of a click on a row with the given keys.
    void selectRow(int row, Qt::KeyboardModifiers modifiers);
    // Shift-Up (true) or Shift-Down.
    void extendSelection(bool up);
    // Moves the layer of row `from` to the place of row `to`; rows that map to no layer, and the
    // bottom layer, are left alone.
    void dropRow(int from, int to);
    bool isRowDraggable(int row) const;
    // The menu of a row, or of the selection when it holds several layers.
    QMenu* menuForRow(int row, QWidget* parent = nullptr);

    // The row of that place, made when it was not yet; null outside the pool.
    RVLayerViewController* row(int index) { view(); return index >= 0 && index < kRowCount ? madeRow(index) : nullptr; }
    RVLayersListHeaderController* header() { view(); return m_header; }
    std::shared_ptr<RVLayerMenuController> menuController();

    // RVLayerViewControllerDelegate
    void layerViewControllerShowMenu(RVLayerViewController* row, const QPoint& globalPosition) override;
    void layerViewControllerClicked(RVLayerViewController* row, Qt::KeyboardModifiers modifiers) override;
    void layerViewControllerStartsDrag(RVLayerViewController* row) override;

protected:
    QWidget* loadView() override;
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    RVLayerViewController* madeRow(int r);
    RVImageProcessorPtr processor() const;
    int activeIndex() const;
    void setActiveIndex(int index);
    void validateLayerList();
    void validateOutlineView();
    void validateEditedLayer();
    void sendMark(std::int64_t mark);
    int rowAt(const QPoint& globalPosition) const;
    void logShownRows();

    QList<QPointer<RVLayerViewController>> m_rows;
    QPointer<QWidget> m_rowsView;
    QPointer<QVBoxLayout> m_rowsLayout;
    QPointer<QScrollArea> m_scroll;
    QPointer<RVLayersListHeaderController> m_header;
    QList<int> m_selected;
    int m_lastClicked = 0;
    std::vector<std::shared_ptr<RVLayerViewModel>> m_viewModels;
    std::weak_ptr<RVLayerProtocol> m_editedLayer;
    RVObserverRegistration m_initialLayerUpdate;
    RVObserverRegistration m_editedName;
    bool m_logPending = false;
    std::shared_ptr<bool> m_alive = std::make_shared<bool>(true);
};
