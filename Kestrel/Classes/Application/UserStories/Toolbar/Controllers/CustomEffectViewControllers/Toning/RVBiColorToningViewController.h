#pragma once
// The bi-colour toning editor: a menu of colour pairs, two colour wells (each opening the colour
// panel) with their switches, amount and blend sliders, a strip previewing the pair, and the
// button that tunes the gradient on the canvas (mode 1002). Every control reads and writes the
// effect's parameters; the editor keeps no values of its own.
#include "Controllers/RVCustomEffectViewController/RVSegmentModeEffectViewController.h"
#include "Common/Controls/RVButton.h"
#include "Common/Controls/RVCorvaneSliderView.h"

#include <QHash>
#include <QPointer>

#include <memory>

class GradientView;
class QColorDialog;
class RVASuperMenu;

class RVBiColorToningViewController : public RVSegmentModeEffectViewController {
    Q_OBJECT
public:
    explicit RVBiColorToningViewController(QObject* parent = nullptr);
    ~RVBiColorToningViewController() override;

    std::uint64_t modeForEffect() const override;
    std::shared_ptr<RVFilterSettingsProtocol> makeEffectSettings() const override;
    QString effectSettingsPropertyName() const override { return QStringLiteral("biColorSettings"); }
    QSize preferredContentSize() override { return QSize(0, 153 + 30); }

    void configureView();
    void updateUI();
    void effectViewModelEffectParameterDidChange(RVEffectViewModel*, const QVariantMap&) override { updateUI(); }
    void effectViewModelEffectDidResetParams(RVEffectViewModel*) override { updateUI(); }

    // Menu and colour actions; `tag` as in RVBiColorPresets.
    void presetButtonPressed();
    void presetChoosen(int tag);
    void topColorButtonPressed();
    void bottomColorButtonPressed();
    void topColorChanged(const QColor& color);
    void bottomColorChanged(const QColor& color);
    void topColorCheckboxPressed(bool pushed);
    void bottomColorCheckboxPressed(bool pushed);
    void selectMenuItemWithTag(int tag);

    // The tag of the row marked as chosen (-1 when none).
    int chosenMenuTag() const;
    RVASuperMenu* presetsMenu() const { return m_presetsMenu.get(); }
    QColor topColor() const;
    QColor bottomColor() const;
    RVButton* topColorCheckbox() const { return m_topColorCheckbox; }
    RVButton* bottomColorCheckbox() const { return m_bottomColorCheckbox; }

protected:
    void configureEffectItems() override;
    void viewDidLoad() override;

private:
    void setupPresetsMenu();
    void storeColor(const QColor& color, const QString& side);
    void setParameter(const QString& identifier, double value);
    RVEffectParameterPtr parameter(const QString& identifier) const { return m_parametersDictionary.value(identifier); }
    void openColorPanel(const QColor& color, bool top);
    void logControls();

    QPointer<RVCorvaneSliderView> m_amountSlider, m_blendSlider;
    QPointer<QWidget> m_topColorButton, m_bottomColorButton;
    QPointer<RVButton> m_topColorCheckbox, m_bottomColorCheckbox, m_presetButton;
    QPointer<GradientView> m_presetView;
    std::unique_ptr<RVASuperMenu> m_presetsMenu;
    QHash<QString, RVEffectParameterPtr> m_parametersDictionary;
};
