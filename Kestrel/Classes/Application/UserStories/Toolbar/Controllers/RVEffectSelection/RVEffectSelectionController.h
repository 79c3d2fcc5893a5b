#pragma once
// The filter catalogue beside the adjustment panel: a category menu, a search field and the rows
// of the chosen category. Typing shows the results in "All"; Escape or Command-L hides it.
#include "Controllers/RVEffectSelection/RVEffectSelectionCellController.h"
#include "Controllers/RVEffectSelection/RVFiltersCatalogModel.h"
#include "Controllers/RVEffectSelection/RVFiltersCatalogTooltip.h"

#include "Common/Controllers/RVViewController.h"
#include "Common/Controls/RVButton.h"
#include "Common/Controls/RVSearchField.h"
#include "Service/Services/RVCorDebugModel.h"

#include <QHash>
#include <QPointer>
#include <QScrollArea>

#include <memory>

#include <QVBoxLayout>
class RVASuperMenu;
class RVEffectSelectionCellController;

class RVEffectSelectionController : public RVViewController,
                                    public RVSearchFieldControllerDelegate,
                                    public RVCorDebugModelObservingProtocol {
    Q_OBJECT
public:
    explicit RVEffectSelectionController(QObject* parent = nullptr);
    ~RVEffectSelectionController() override;

    void setMainModel(const std::shared_ptr<RVMainModelProtocol>& model) override;
    RVNotificationObserverList notificationObserversForMainModel() override;

    RVFiltersCatalogModel& model() { return m_model; }
    std::uint64_t selectedFiltersCategory() const { return m_selectedFiltersCategory; }
    void selectFiltersCategory(std::uint64_t category);
    void validateCategoriesAndReload();
    void applySearchStringIfExists();
    QString searchText();

    RVSearchFieldController* searchFieldController() { view(); return m_searchFieldController; }
    RVButton* groupsMenuBtn() { view(); return m_groupsMenuBtn; }
    RVASuperMenu* groupsMenu();
    // The rows on show: filter rows by identifier, in order.
    QList<RVEffectSelectionCellController*> visibleCells() const { return m_visibleCells; }
    RVEffectSelectionCellController* effectSelectionCellControllForLayerIdentifier(const QString& identifier);

    void searchFieldTextDidChange(RVSearchField*) override;
    bool searchFieldDoCommandBySelector(RVSearchField*, const QString& command) override;
    void debugModelDidChangeShowDevelopFiltersFlag(RVCorDebugModel*) override;

    // Called by the rows.
    void setFavoriteItems(const QVariantList& items);
    // A row was highlighted or let go: the tooltip follows the highlighted row.
    void cellSelectionDidChange(RVEffectSelectionCellController* cell, bool selected);
    RVEffectSelectionCellController* selectedCell() const { return m_selectedCell; }
    RVFiltersCatalogTooltip* tooltip() { view(); return m_tooltip; }
    bool isFavorite(const QString& identifier) const;

protected:
    QWidget* loadView() override;
    void viewDidLoad() override;
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    void reloadTable();
    void logShownRows();
    void refreshLayerState();
    void hideCatalogue();
    void validateGroupsMenuWithIndex(std::uint64_t category);
    void tuneTooltipForSelectedCell();
    // The row under the pointer after a scroll; none lets the highlighted row go.
    void adjustmentLayerCellSelectionHandler();

    RVFiltersCatalogModel m_model;
    std::uint64_t m_selectedFiltersCategory = 0;
    QVariantList m_favorites;
    QPointer<RVSearchFieldController> m_searchFieldController;
    QPointer<RVButton> m_groupsMenuBtn;
    QPointer<QScrollArea> m_scroll;
    QPointer<QWidget> m_table;
    QPointer<QVBoxLayout> m_tableLayout;
    std::unique_ptr<RVASuperMenu> m_groupsMenu;
    QHash<QString, RVEffectSelectionCellController*> m_cellControllers;
    QList<RVEffectSelectionCellController*> m_visibleCells;
    QList<QObject*> m_headers;
    std::weak_ptr<RVCorDebugModel> m_debugModel;
    bool m_wasVisible = false;
    QPointer<RVFiltersCatalogTooltip> m_tooltip;
    QPointer<RVEffectSelectionCellController> m_selectedCell;
    QHash<QString, QVariantMap> m_shownRecords;   // the record of each row on show, by identifier
};
