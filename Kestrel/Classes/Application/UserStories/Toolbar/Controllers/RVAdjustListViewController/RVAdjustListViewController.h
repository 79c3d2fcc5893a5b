#pragma once
// The filter list of the panel: the active layer's filters, first sublayer on top, in a pool of
// row controllers that are made once and re-pointed whenever the filters change (rows without a
// filter or with a hidden one take no height). The pool holds at least 49 filter rows after the
// workspace row and grows when a layer has more filters, so every filter has a row. Rows can be
// dragged to reorder the filters in the engine; refreshes are coalesced to one per 0.1 s and
// always run on the main thread.
#include "Models/RVToolbarStateModel.h"
#include "Service/Protocols/RVInjectableProtocols.h"

#include "Common/Controllers/RVViewController.h"
#include "RVCore/Protocols/RVCoreTypes.h"
#include "RVFoundation/RVScheduler.h"
#include "RVServices/Views/RVSOutlineView.h"

#include <QList>
#include <QPointer>

class RVFilterViewController;
class RVOutlineFooterViewController;
class RVLensTransformSlot;

class RVAdjustListViewController : public RVViewController,
                                   public RVAdjustListProtocol,
                                   public RVSOutlineViewDataSource,
                                   public RVSOutlineViewDelegate {
    Q_OBJECT
public:
    // The pool of rows grows to the most filters a layer has shown, a row made when a filter first
    // needs it, and never shrinks (rows without a filter are hidden).
    static constexpr double kReconfigureDelay = 0.1;
    static inline const QString kDevelopIdentifier = QStringLiteral("DevelopAdjustmentLayer");

    explicit RVAdjustListViewController(QObject* parent = nullptr);
    ~RVAdjustListViewController() override;

    void setMainModel(const std::shared_ptr<RVMainModelProtocol>& model) override;
    void imageProcessorDidChange() override;

    std::shared_ptr<RVToolbarStateModel> toolbarStateModel() const { return m_toolbarStateModel; }
    void setToolbarStateModel(const std::shared_ptr<RVToolbarStateModel>& model) { m_toolbarStateModel = model; }

    static bool workspacesExist() { return true; }
    bool itemDraggingEnabled() const { return true; }
    RVLayerList filtersArray() const;
    RVSOutlineView* outlineView();
    QList<RVFilterViewController*> filterRows() const { return m_filterRows; }
    // The rows shown now, top to bottom, each with the filter it shows.
    QList<RVFilterViewController*> visibleRows() const;
    int reconfigurationCount() const { return m_reconfigurations; }
    // The last row: the active layer's filters amount, shown while it has visible filters.
    RVOutlineFooterViewController* footerController() { view(); return m_footer; }
    // The lens and transform editor's slot above the rows (modes 1007 and 1008).
    RVLensTransformSlot* lensTransformSlot() { view(); return m_lensSlot; }

    void scheduleReconfigureOutlineView();
    void reconfigureOutlineView();

    // RVSOutlineViewDataSource / RVSOutlineViewDelegate
    int numberOfChildrenOfItem(RVSOutlineView* view, const QVariant& item) override;
    QVariant child(RVSOutlineView* view, int index, const QVariant& item) override;
    QWidget* viewForItem(RVSOutlineView* view, const QVariant& item) override;
    double heightOfRowByItem(RVSOutlineView* view, const QVariant& item, QWidget* row) override;
    bool canDragItem(RVSOutlineView* view, const QVariant& item) override;
    bool moveItem(RVSOutlineView* view, const QVariant& item, const QVariant& parent, int fromIndex, int toIndex) override;
    // The reorder itself, in pool indexes; false when either end is no filter.
    bool didDropItemFromIndex(int from, int to);
    bool isItemDragable(int poolIndex) const;
    // A click on the list's row `index` (workspace row first, footer last). In a mask mode a
    // filter's row makes it the edited layer; any other row leaves the masking tool.
    void didSelectItemAtIndex(int index);

protected:
    QWidget* loadView() override;
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    // Presses anywhere in a row (its controls included) reach the list.
    void watchRowClicks();
    void removeObservers();
    void addObservers();
    void onMain(std::function<void()> task);
    void ensurePool(int filters);
    void relayout();
    void logShownRows();
    void logShownEditorControls();
    // After a filter was added the list ends on it.
    void scrollToBottomIfPending();
    int poolFilterRowCount() const { return int(m_filterRows.size()); }

    std::shared_ptr<RVToolbarStateModel> m_toolbarStateModel;
    QPointer<RVSOutlineView> m_outline;
    QPointer<QWidget> m_headerContainer;
    QPointer<QWidget> m_workspaceRow;
    QList<RVFilterViewController*> m_filterRows;
    RVViewController* m_header = nullptr;
    RVViewController* m_workspace = nullptr;   // the workspace selector in the workspace row
    RVOutlineFooterViewController* m_footer = nullptr;
    RVLensTransformSlot* m_lensSlot = nullptr;
    std::unique_ptr<class RVOverlayPixelsPresenter> m_overlayPixels;
    RVOneShotTimer m_reconfigureTimer;
    std::vector<RVObserverRegistration> m_observations;
    int m_reconfigurations = 0;
    bool m_relayoutPending = false;
    bool m_scrollToBottomPending = false;
    bool m_controlsLogPending = false;
    std::shared_ptr<bool> m_alive = std::make_shared<bool>(true);
};
