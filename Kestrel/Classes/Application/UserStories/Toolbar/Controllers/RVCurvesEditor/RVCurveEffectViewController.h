#pragma once
// The editor of the curves filter: one tone curve per channel (RGB, red, green, blue) in a curve
// view laid over the histogram of the processed picture, a button per channel, and every edit
// written into the channel's parameter as its optional data. The curves follow the parameters when
// they change elsewhere (reset, undo, redo).
#include "Controllers/RVCurvesEditor/RVCurveView.h"
#include "Controllers/RVCurvesEditor/RVToneCurve.h"
#include "Controllers/RVEffectViewController/RVEffectViewController.h"

#include "Histogram/RVHistogramView.h"
#include "RVFoundation/RVNotificationCenter.h"

#include <QPointer>

class RVButton;

class RVCurveEffectViewController : public RVEffectViewController {
    Q_OBJECT
public:
    static constexpr int kPreferredHeight = 258;

    explicit RVCurveEffectViewController(QObject* parent = nullptr);
    ~RVCurveEffectViewController() override;

    void setViewModel(const std::shared_ptr<RVEffectViewModel>& viewModel) override;

    RVCurveView* curveView() { view(); return m_curveView; }
    RVHistogramView* histogramView() { view(); return m_histogramView; }
    QList<RVButton*> channelButtons() { view(); return m_buttons; }
    QList<RVToneCurvePtr> curves() const { return m_curves; }
    int sourceCurveIndex() const { return m_sourceCurveIndex; }

    static QColor colorForCurveAtIndex(int index);

    // The curve view's action: the edited curve goes into the selected channel's parameter.
    void curveChanged(RVCurveView* view);
    // A channel button's action.
    void changeCurve(RVButton* sender);

    void effectViewModelEffectParameterDidChange(RVEffectViewModel* model, const QVariantMap& info) override;
    void effectViewModelEffectPresetDidChange(RVEffectViewModel*) override { rebuildCurves(); }
    void effectViewModelEffectDidResetParams(RVEffectViewModel*) override { rebuildCurves(); }

protected:
    QWidget* loadView() override;
    void viewDidLoad() override;
    // The rows of the generic editor are not shown.
    void configureEffectItems() override {}

private:
    void rebuildCurves();
    void validateSourceCurve();
    void validateSelectedCurve();
    void imageDidChange();
    void curveInteraction(bool began);
    RVEffectParameterPtr parameterAtIndex(int index) const;

    QPointer<RVCurveView> m_curveView;
    QPointer<RVHistogramView> m_histogramView;
    QList<RVButton*> m_buttons;
    QList<RVToneCurvePtr> m_curves;
    int m_sourceCurveIndex = 0;
    RVImageEffectPtr m_effect;
    RVEffectParameterPtr m_interacting;
    RVObserverRegistration m_thumbnailObservation;
    const void* m_thumbnailSender = nullptr;
};
