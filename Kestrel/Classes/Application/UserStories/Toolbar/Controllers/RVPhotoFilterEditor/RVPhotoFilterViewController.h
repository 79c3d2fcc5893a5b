#pragma once
// The editor of the photo filter: the controls of "Amount", "Hue" and "Saturation", and a push
// button for "PreserveLuminosity" (written 10 for on, 0 for off; shown pushed for any value above 0).
#include "Controllers/RVEffectViewController/RVEffectViewController.h"

#include <QPointer>

class RVButton;
class RVContainer;

class RVPhotoFilterViewController : public RVEffectViewController {
    Q_OBJECT
public:
    explicit RVPhotoFilterViewController(QObject* parent = nullptr);
    ~RVPhotoFilterViewController() override;

    // Makes the editor factory give this editor for "VESKPhotoFilterEffect".
    static void registerEditor();

    RVButton* preserveLuminocityButton() const { return m_preserveLuminocityButton; }
    RVSViewController* controllerForParamIdentifier(const QString& identifier) const;

    void effectViewModelEffectParameterDidChange(RVEffectViewModel*, const QVariantMap& info) override;
    void effectViewModelEffectDidResetParams(RVEffectViewModel*) override { configureLuminocityButton(); }
    void effectViewModelEffectPresetDidChange(RVEffectViewModel*) override { configureLuminocityButton(); }

protected:
    QWidget* loadView() override;
    void viewDidLoad() override;
    void configureEffectItems() override;

private:
    void configureView();
    void configureContainer(QWidget* container, const QString& identifier);
    void configureLuminocityButton();
    void preserveLuminocityAction();
    RVEffectParameterPtr parameter(const QString& identifier) const;

    QPointer<QWidget> m_amountContainer, m_hueContainer, m_saturationContainer;
    QPointer<RVButton> m_preserveLuminocityButton;
    QHash<QString, RVSViewController*> m_controls;
};
