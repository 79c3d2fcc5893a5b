#pragma once
// The 31-point header of a filter row: the filter's name (orange "#FDB841" once it has changes;
// a click opens the filter menu), the expand, brush, enable and delete buttons as the view model
// shows them, and the mask thumbnail. A click on the background toggles the row.
#include "Application/UserStories/Option/Controllers/RVBrushToolSelectionController.h"
#include "Controllers/RVAdjustListHeaderController/RVAdjustListHeaderViewModel.h"
#include "Service/Protocols/RVInjectableProtocols.h"

#include "Common/Controllers/RVViewController.h"

#include <QColor>
#include <QLabel>
#include <QPointer>
#include <QPushButton>
#include <QToolButton>

class RVAdjustListHeaderController : public RVViewController,
                                     public RVAdjustListHeaderProtocol,
                                     public RVAdjustListHeaderViewModelObserving {
    Q_OBJECT
public:
    static constexpr int kHeight = 31;
    static QColor nameDefaultFontColor() { return QColor(Qt::white); }
    static QColor nameSelectedFontColor() { return QColor(QStringLiteral("#FDB841")); }

    explicit RVAdjustListHeaderController(QObject* parent = nullptr);
    ~RVAdjustListHeaderController() override;

    std::shared_ptr<RVAdjustListHeaderViewModel> viewModel() const { return m_viewModel; }
    void setViewModel(const std::shared_ptr<RVAdjustListHeaderViewModel>& viewModel);
    QString representedObjectIdentifier() const;
    virtual int preferredHeight() const { return kHeight; }

    QPushButton* nameButton() { view(); return m_nameButton; }
    QToolButton* expandButton() { view(); return m_expandButton; }
    QToolButton* brushButton() { view(); return m_brushButton; }
    QToolButton* enableButton() { view(); return m_enableButton; }
    QToolButton* deleteButton() { view(); return m_deleteButton; }
    QLabel* maskImageView() { view(); return m_maskImageView; }
    QColor nameColor() const { return m_nameColor; }

    void handleChangesWith(RVAbstractModel* model) override;
    void filterHeaderViewModelHasChanges(RVAdjustListHeaderViewModel*) override;
    void filterHeaderViewModelMaskScheduleUpdate(RVAdjustListHeaderViewModel*) override { updateMaskPreview(); }
    // The mask tools (Brush, Radial Mask, Gradient Mask, Luminosity) for this filter, at the brush button.
    void filterHeaderViewModelShowBrushMenu(RVAdjustListHeaderViewModel*) override;
    RVBrushToolSelectionController* brushTools() const { return m_brushTools; }

protected:
    QWidget* loadView() override;
    bool eventFilter(QObject* watched, QEvent* event) override;
    // The left clicks: on the name (the menu), the expand button and the background (the row toggles).
    virtual void setupGestureRecognizers();
    virtual void handleChangesOnMain();

private:
    void recolourName();
    void updateMaskPreview();

    std::shared_ptr<RVAdjustListHeaderViewModel> m_viewModel;
    QPointer<QPushButton> m_nameButton;
    QPointer<QToolButton> m_expandButton, m_brushButton, m_enableButton, m_deleteButton;
    QPointer<QLabel> m_maskImageView;
    QColor m_nameColor = nameDefaultFontColor();
    bool m_backgroundClickToggles = false;
    QPointer<RVBrushToolSelectionController> m_brushTools;
};
