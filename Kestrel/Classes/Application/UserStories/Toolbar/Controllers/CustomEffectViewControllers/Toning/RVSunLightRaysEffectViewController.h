#pragma once
// The sun rays editor: the filter's parameter list and the button that shows the sun on the canvas
// to be dragged into place (mode 1009).
#include "Controllers/CustomEffectViewControllers/Toning/RVParameterRows.h"
#include "Controllers/RVCustomEffectViewController/RVSegmentModeEffectViewController.h"

class QVBoxLayout;

class RVSunLightRaysEffectViewController : public RVSegmentModeEffectViewController {
    Q_OBJECT
public:
    explicit RVSunLightRaysEffectViewController(QObject* parent = nullptr);

    std::uint64_t modeForEffect() const override;
    std::shared_ptr<RVFilterSettingsProtocol> makeEffectSettings() const override;
    QString effectSettingsPropertyName() const override { return QStringLiteral("sunLightRaysSettings"); }
    // The list's height plus room for the button; the list keeps its own height.
    static constexpr int kButtonRoom = 29;
    QSize preferredContentSize() override { return QSize(0, m_rows.height() + kButtonRoom); }
    int listHeight() const { return m_rows.height(); }

protected:
    void viewDidLoad() override;
    void configureEffectItems() override;

private:
    RVParameterRows m_rows;
    QPointer<QVBoxLayout> m_column;
};
