#pragma once
// The graduated filters' editor: the button tunes the gradient on the canvas with the top/bottom bar (mode 1005).
#include "Controllers/CustomEffectViewControllers/Toning/RVPlaceOnCanvasEditor.h"

class RVAdjustableGradientEffectViewController : public RVPlaceOnCanvasEditor {
    Q_OBJECT
public:
    explicit RVAdjustableGradientEffectViewController(QObject* parent = nullptr);

    std::uint64_t modeForEffect() const override;
    std::shared_ptr<RVFilterSettingsProtocol> makeEffectSettings() const override;
    QString effectSettingsPropertyName() const override { return QStringLiteral("adjustableGradientSettings"); }
};
