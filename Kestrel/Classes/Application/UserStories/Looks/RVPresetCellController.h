/*
 * Declares the look cell and the listener interface it reports to. The cell shares ownership of
 * its view model but holds its listener as a plain pointer. State set from outside, such as
 * pushed, amount, favourite and index, goes through setters, while user actions travel the other
 * way through the listener, with the cell itself as the first argument so that one listener can
 * serve many cells.
 */
#pragma once
// One look of the looks strip: its thumbnail, its name and a favourite star; the applied look also
// shows a border and its amount slider. A user look offers a context menu (update, delete, rename,
// show, export).
#include "RVPresetCellViewModel.h"

#include <QFrame>
#include <QPointer>

#include <memory>

class QLabel;
class QMenu;
class QToolButton;
class RVCorvaneSliderView;
class RVPresetCellController;

// Every method has an empty body, so a listener overrides only the events it needs.
class RVPresetCellControllerDelegate {
public:
    virtual ~RVPresetCellControllerDelegate() = default;
    virtual void presetCellClicked(RVPresetCellController* cell) { (void)cell; }
    virtual void presetCellUpdateClicked(RVPresetCellController* cell) { (void)cell; }
    virtual void presetCellFavoriteDidClick(RVPresetCellController* cell, bool favorite) { (void)cell; (void)favorite; }
    virtual void presetCellOpacityDidChange(RVPresetCellController* cell, double value, bool lastChange)
    {
        (void)cell; (void)value; (void)lastChange;
    }
    virtual void presetCellDidChangeStore(RVPresetCellController* cell) { (void)cell; }
};

class RVPresetCellController : public QFrame {
    Q_OBJECT
public:
    // The values travel as the data of the menu's actions and as the argument of itemSelected.
    // Separator only marks a dividing line while the menu is built and does nothing when passed to
    // itemSelected.
    enum MenuTag { Separator = 0, ShowInFinder = 1, Delete = 2, Rename = 3, Export = 4, Update = 5 };

    explicit RVPresetCellController(QWidget* parent = nullptr);

    void setViewModel(std::shared_ptr<RVPresetCellViewModel> model);
    std::shared_ptr<RVPresetCellViewModel> viewModel() const { return m_viewModel; }
    void setPushed(bool pushed);
    bool pushed() const { return m_pushed; }
    void setAmount(double amount);
    double amount() const;
    void setIsFavorite(bool favorite);
    bool isFavorite() const { return m_favorite; }
    bool editable() const { return m_editable; }
    void setIndex(int index) { m_index = index; }
    int index() const { return m_index; }
    // Not owned. The delegate has to outlive the cell or be reset to null; the cell checks for
    // null before each call.
    void setDelegate(RVPresetCellControllerDelegate* delegate) { m_delegate = delegate; }

    QMenu* contextMenu();   // null for a look that is not the user's
    void itemSelected(int tag);
    QImage shownImage() const;

protected:
    void mousePressEvent(QMouseEvent* event) override;
    void contextMenuEvent(QContextMenuEvent* event) override;
    void enterEvent(QEnterEvent* event) override;
    void leaveEvent(QEvent* event) override;

private:
    void fill();
    void showImage();

    std::shared_ptr<RVPresetCellViewModel> m_viewModel;
    RVPresetCellControllerDelegate* m_delegate = nullptr;
    QLabel* m_image = nullptr;
    QLabel* m_name = nullptr;
    QToolButton* m_favoriteButton = nullptr;
    QToolButton* m_moreButton = nullptr;
    RVCorvaneSliderView* m_amount = nullptr;
    // Made at the first contextMenu call and owned by the cell as its parent.
    QPointer<QMenu> m_menu;
    bool m_pushed = false;
    bool m_favorite = false;
    bool m_editable = false;
    // Stays -1 until setIndex is called; the cell keeps it for its users and does not act on it.
    int m_index = -1;
};
