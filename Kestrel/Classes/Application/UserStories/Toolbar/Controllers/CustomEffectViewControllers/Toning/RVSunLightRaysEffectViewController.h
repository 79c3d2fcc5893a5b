#pragma once
// The sun rays editor: the button shows the sun on the canvas to be dragged into place (mode 1009).
#include "Controllers/CustomEffectViewControllers/Toning/RVPlaceOnCanvasEditor.h"

class RVSunLightRaysEffectViewController : public RVPlaceOnCanvasEditor {
    Q_OBJECT
public:
    explicit RVSunLightRaysEffectViewController(QObject* parent = nullptr);

    std::uint64_t modeForEffect() const override;
    std::shared_ptr<RVFilterSettingsProtocol> makeEffectSettings() const override;
    QString effectSettingsPropertyName() const override { return QStringLiteral("sunLightRaysSettings"); }
};
