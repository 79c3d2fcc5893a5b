#pragma once
// The editor of the photo filter: the controls of "Amount", "Hue" and "Saturation", and a push
// button for "PreserveLuminosity" (written 10 for on, 0 for off; shown pushed for any value above 0).
#include "Controllers/RVCustomEffectViewController/RVCustomEffectViewController.h"
#include "Controllers/RVCustomEffectViewController/RVRowsAndButtonColumn.h"

#include <QPointer>

class RVButton;

class RVPhotoFilterViewController : public RVCustomEffectViewController {
    Q_OBJECT
public:
    explicit RVPhotoFilterViewController(QObject* parent = nullptr);
    ~RVPhotoFilterViewController() override;

    RVButton* preserveLuminocityButton() const { return m_preserveLuminocityButton; }
    QSize preferredContentSize() override;

    void effectViewModelEffectParameterDidChange(RVEffectViewModel*, const QVariantMap& info) override;
    void effectViewModelEffectDidResetParams(RVEffectViewModel*) override { configureLuminocityButton(); }
    void effectViewModelEffectPresetDidChange(RVEffectViewModel*) override { configureLuminocityButton(); }

protected:
    void viewDidLoad() override;
    void configureEffectItems() override;

private:
    void configureView();
    void configureLuminocityButton();
    void preserveLuminocityAction();

    RVRowsAndButtonColumn m_column;
    QPointer<RVButton> m_preserveLuminocityButton;
};
