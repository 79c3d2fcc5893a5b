#pragma once
// The dodge and burn editor: the tone layer's amount slider and the button that enters mode 1003,
// in which strokes on the canvas lighten and darken the picture. The editor keeps its settings for
// its whole life, so each state's size, strength and softness survive leaving the mode.
#include "Controllers/RVCustomEffectViewController/RVSegmentModeEffectViewController.h"

#include "Service/Settings/RVFilterSettings.h"

#include <QPointer>

class QVBoxLayout;
#include "RVLayerAmountViewController.h"

using RVBoundDodgeBurnSettings = RVBoundFilterSettings<RVDodgeBurnSettings>;

class RVDodgeBurnViewController : public RVSegmentModeEffectViewController {
    Q_OBJECT
public:
    explicit RVDodgeBurnViewController(QObject* parent = nullptr);
    ~RVDodgeBurnViewController() override;

    std::uint64_t modeForEffect() const override;
    // The editor's own settings, made on first use.
    std::shared_ptr<RVFilterSettingsProtocol> makeEffectSettings() const override { return settings(); }
    QString effectSettingsPropertyName() const override { return QStringLiteral("dodgeBurnSettings"); }
    QSize preferredContentSize() override { return QSize(0, 60); }

    std::shared_ptr<RVBoundDodgeBurnSettings> settings() const;
    // The tone layer: the first sublayer of the filter layer.
    RVLayerPtr dodgeBurnLayer() const { return m_dodgeBurnLayer; }
    RVLayerAmountViewController* amountViewController() const { return m_amountViewController; }

    void setViewModel(const std::shared_ptr<RVEffectViewModel>& viewModel) override;
    // Undo and redo while painting keep the mode open.
    void historyCurrentLevelDidChange(const RVNotification&) override {}

protected:
    void viewDidLoad() override;

private:
    void configureView();

    mutable std::shared_ptr<RVBoundDodgeBurnSettings> m_settings;
    RVLayerPtr m_dodgeBurnLayer;
    QPointer<RVLayerAmountViewController> m_amountViewController;
    QPointer<QVBoxLayout> m_column;
};
