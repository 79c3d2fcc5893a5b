#pragma once
// The tool area of a filter row: one editor per effect of the filter (its own effects first, then
// those of its sublayers, depth first). While the filter is off the area is dimmed and a click on
// it switches the filter on; a right click or Control-click asks for the filter menu.
#include "Controllers/RVAdjustViewController/RVAdjustViewModel.h"

#include "RVServices/Views/RVSViewController.h"

#include <QList>
#include <QPointer>
#include <QVBoxLayout>

class QGraphicsOpacityEffect;

class RVAdjustViewController : public RVSViewController, public RVAdjustViewModelObserving {
    Q_OBJECT
public:
    static constexpr int kBottomSpace = 5;
    static constexpr int kDefaultTopMargin = 5;

    explicit RVAdjustViewController(QObject* parent = nullptr);
    ~RVAdjustViewController() override;

    std::shared_ptr<RVAdjustViewModel> viewModel() const { return m_viewModel; }
    void setViewModel(const std::shared_ptr<RVAdjustViewModel>& viewModel);
    RVLayerPtr layer() const { return m_layer.lock(); }
    void setLayer(const RVLayerPtr& layer);

    static QList<RVImageEffectPtr> childsForLayer(const RVLayerPtr& layer);
    QList<RVSViewController*> editors() const { return m_editors; }
    // The develop and dodge-and-burn filters get one editor for the whole layer.
    bool currentLayerNeedsSpecialController() const;
    static bool isFullWidthIdentifier(const QString& identifier);
    // The owner under which this area borrows editors: made once per controller.
    QString reuseIdentifier();
    int topMargin() const { return m_topMargin; }
    int preferredHeight();
    bool isDisabledLookShown() const;
    // Called back when the rows' height changed.
    void setHeightChanged(std::function<void()> block) { m_heightChanged = std::move(block); }

    void configOutlineView();

    void handleChangesWith(RVAbstractModel* model) override;
    void adjustViewModelNeedsReload(RVAdjustViewModel*) override { configOutlineView(); }

protected:
    QWidget* loadView() override;
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    void validateDisabledLook();

    std::shared_ptr<RVAdjustViewModel> m_viewModel;
    std::weak_ptr<RVLayerProtocol> m_layer;
    const void* m_layerIdentity = nullptr;
    QList<RVSViewController*> m_editors;
    QString m_reuseIdentifier;
    int m_topMargin = kDefaultTopMargin;
    QPointer<QVBoxLayout> m_outer;
    QPointer<QWidget> m_list;
    QPointer<QVBoxLayout> m_layout;
    QPointer<QWidget> m_disabledView;
    QGraphicsOpacityEffect* m_opacity = nullptr;
    std::function<void()> m_heightChanged;
};
