#pragma once
// The panel of the lens correction (mode 1007) and transform (mode 1008) modes: the rows of the
// active image layer's lens correction or of its transform, one page per mode, with a title and a
// reset. Pressing the Distortion slider, or any transform slider, shows the canvas grid.
#include "Controllers/RVCustomEffectViewController/RVCustomEffectViewController.h"

#include "RVFoundation/RVNotificationCenter.h"

#include <QList>
#include <QPointer>

#include <QLabel>
class RVParamViewController;


class RVLensAndTransformAdjustVC : public RVCustomEffectViewController {
    Q_OBJECT
public:
    explicit RVLensAndTransformAdjustVC(QObject* parent = nullptr);
    ~RVLensAndTransformAdjustVC() override;

    void setViewModel(const std::shared_ptr<RVEffectViewModel>& viewModel) override;
    // Tall enough for the taller of the two pages, so that switching between the modes moves
    // nothing around it.
    QSize preferredContentSize() override;

    QWidget* adjustersContainer() { view(); return m_adjustersContainer; }
    QLabel* titleLabel() { view(); return m_titleLabel; }
    QWidget* lensContainer() const { return m_lensContainer; }
    QWidget* transformContainer() const { return m_transformContainer; }
    const QList<QPointer<RVParamViewController>>& lensVCs() const { return m_lensVCs; }
    const QList<QPointer<RVParamViewController>>& transformVCs() const { return m_transformVCs; }

    // The lens correction effect of the view model's layer (or of one of its sublayers).
    RVImageEffectPtr lensCorrectionEffect() const;
    QList<RVEffectParameterPtr> lensParams() const;
    // The view model's effect: the develop layer's transform.
    QList<RVEffectParameterPtr> transformParams() const;

    void validateViewToShow();
    void validateTitleLabel();
    void showLensController();
    void showTransformController();
    void resetButtonClicked();
    void reset();

protected:
    void viewDidLoad() override;

private:
    void configureControllers();
    void configureRows(QList<QPointer<RVParamViewController>>& rows, const QList<RVEffectParameterPtr>& params, bool lens);
    void configureContainers();
    static void configureParamsContainer(QWidget* page, const QList<QPointer<RVParamViewController>>& rows);
    void showPage(QWidget* page);
    std::uint64_t mode(bool target) const;
    void postHighlighted(bool highlighted);

    QPointer<QWidget> m_adjustersContainer;
    QPointer<QLabel> m_titleLabel;
    QPointer<QWidget> m_resetButton;
    QPointer<QWidget> m_lensContainer, m_transformContainer;
    QList<QPointer<RVParamViewController>> m_lensVCs, m_transformVCs;
    RVObserverRegistration m_transitObservation;
};
