/*
 * Declares a zone cell, the bar that holds the cells, the controller that puts the bar and its
 * buttons into one strip, and the delegate that hears Apply and Cancel. Widgets are owned through
 * Qt's parent tree, so the pointers kept here only refer to them. The bar reports clicks through
 * its action, while the controller's accessors make the strip on demand.
 */
#pragma once
// The luminosity mask tool's interface: a bar of eleven brightness zones, 0 (black) to 10 (white),
// chosen one by one or all together, a show-mask toggle, and Apply and Cancel for a delegate.
#include "RVServices/Views/RVAbstractButton.h"

#include <QList>
#include <QPointer>
#include <QWidget>

#include <functional>

class RVLuminocityMaskCell : public QWidget {
    Q_OBJECT
public:
    static constexpr int kWidth = 24;
    explicit RVLuminocityMaskCell(QWidget* parent = nullptr);
    QSize sizeHint() const override { return QSize(kWidth, 24); }
    std::int64_t number() const { return m_number; }
    // Titles are white up to zone 5 and dark from 6; zones 0 and 1 have a border.
    void setNumber(std::int64_t number, std::int64_t count = 11);
    RVAbstractButton* button() const { return m_button; }

private:
    std::int64_t m_number = 0;
    // A child of the cell, deleted together with it.
    RVAbstractButton* m_button;
};

class RVLuminocityMaskNumbersBarView : public QWidget {
    Q_OBJECT
public:
    static constexpr int kZones = 11;
    static constexpr int kSpacing = 2;
    explicit RVLuminocityMaskNumbersBarView(QWidget* parent = nullptr);

    const QList<RVLuminocityMaskCell*>& cells() const { return m_cells; }
    void selectAll();
    QList<RVLuminocityMaskCell*> selectedCells() const;
    QList<RVLuminocityMaskCell*> unselectedCells() const;
    QList<std::int64_t> enabledNumbers() const;
    void setEnabledNumbers(const QList<std::int64_t>& numbers);
    // Called when a zone is pressed.
    std::function<void()> action;

private:
    void positionCells();
    // Children of the bar, in ascending zone order.
    QList<RVLuminocityMaskCell*> m_cells;
};

class RVLuminocityMaskToolController;

// Both methods do nothing by default, so a delegate overrides just the ones it needs.
class RVLuminocityMaskToolControllerDelegate {
public:
    virtual ~RVLuminocityMaskToolControllerDelegate() = default;
    virtual void luminocityMaskToolApplyButtonClicked(RVLuminocityMaskToolController*) {}
    virtual void luminocityMaskToolCancelButtonClicked(RVLuminocityMaskToolController*) {}
};

class RVLuminocityMaskToolController : public QObject {
    Q_OBJECT
public:
    explicit RVLuminocityMaskToolController(QObject* parent = nullptr);
    ~RVLuminocityMaskToolController() override;

    QWidget* view();
    bool showMaskEnabled() const { return m_showMaskEnabled; }
    void setShowMaskEnabled(bool enabled);
    // The delegate is not owned. It must outlive the controller or be reset to null before it goes
    // away.
    void setDelegate(RVLuminocityMaskToolControllerDelegate* delegate) { m_delegate = delegate; }

    void showMaskButtonClicekd();
    void applyButtonClicked();
    void cancelButtonClicked();
    void selectAllZonesClicked();
    // Calling view() first makes sure the bar has been created before its pointer is returned.
    RVLuminocityMaskNumbersBarView* numbersBarView() { view(); return m_numbersBarView; }
    RVAbstractButton* showMaskButton() { view(); return m_showMaskButton; }

private:
    // Kept apart from the button so that it holds before the strip is made and after it is
    // destroyed.
    bool m_showMaskEnabled = false;
    RVLuminocityMaskToolControllerDelegate* m_delegate = nullptr;
    QPointer<QWidget> m_view;
    QPointer<RVAbstractButton> m_showMaskButton;
    QPointer<RVLuminocityMaskNumbersBarView> m_numbersBarView;
};
