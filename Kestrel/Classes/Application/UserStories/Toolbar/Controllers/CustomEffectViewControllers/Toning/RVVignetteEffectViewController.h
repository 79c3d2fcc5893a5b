#pragma once
// The vignette editor: style, amount, size, roundness, feather, inner light and crop mode rows, and
// the button that lets one click on the canvas place the vignette's centre (mode 1001).
#include "Controllers/RVCustomEffectViewController/RVSegmentModeEffectViewController.h"

#include "RVFoundation/RVNotificationCenter.h"

#include <QPointF>
#include <QPointer>

class RVContainer;

class RVVignetteEffectViewController : public RVSegmentModeEffectViewController {
    Q_OBJECT
public:
    explicit RVVignetteEffectViewController(QObject* parent = nullptr);

    std::uint64_t modeForEffect() const override;
    std::shared_ptr<RVFilterSettingsProtocol> makeEffectSettings() const override;
    QString effectSettingsPropertyName() const override { return QStringLiteral("vignetteSettings"); }
    QSize preferredContentSize() override;

    void setViewModel(const std::shared_ptr<RVEffectViewModel>& viewModel) override;
    void configureView();
    // The tuned settings' offset becomes the centre: one named step, then the mode ends.
    void validateOffset(QPointF offset);

    // Container of each parameter row, by identifier.
    static const QList<std::pair<const char*, const char*>>& containerTable();
    RVContainer* containerFor(const QString& identifier) const;

protected:
    void viewDidLoad() override;

private:
    QList<QPointer<RVContainer>> m_containers;
    RVObserverRegistration m_offsetObservation;
};

