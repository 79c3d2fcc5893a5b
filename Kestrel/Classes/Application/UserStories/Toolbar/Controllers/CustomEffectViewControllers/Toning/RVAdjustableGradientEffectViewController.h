#pragma once
// The graduated filters' editor: the filter's parameter list and the button that tunes the gradient
// on the canvas with the top/bottom bar (mode 1005).
#include "Controllers/CustomEffectViewControllers/Toning/RVParameterRows.h"
#include "Controllers/RVCustomEffectViewController/RVSegmentModeEffectViewController.h"

class QVBoxLayout;

class RVAdjustableGradientEffectViewController : public RVSegmentModeEffectViewController {
    Q_OBJECT
public:
    explicit RVAdjustableGradientEffectViewController(QObject* parent = nullptr);

    std::uint64_t modeForEffect() const override;
    std::shared_ptr<RVFilterSettingsProtocol> makeEffectSettings() const override;
    QString effectSettingsPropertyName() const override { return QStringLiteral("adjustableGradientSettings"); }
    // The list's height plus room for the button; the list keeps its own height.
    static constexpr int kButtonRoom = 40;
    QSize preferredContentSize() override { return QSize(0, m_rows.height() + kButtonRoom); }
    int listHeight() const { return m_rows.height(); }

protected:
    void viewDidLoad() override;
    void configureEffectItems() override;

private:
    RVParameterRows m_rows;
    QPointer<QVBoxLayout> m_column;
};
