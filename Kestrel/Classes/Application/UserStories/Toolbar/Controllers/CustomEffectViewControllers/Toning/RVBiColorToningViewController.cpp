/*
 * Connects the bi-colour controls to the effect's parameters in both directions. A user action
 * writes parameters through setParameter() or a scaling helper and then calls updateUI(), which
 * reads them back into the wells, sliders, switches, strip and menu mark. configureView()
 * refreshes the parameter dictionary that all of this depends on, so it has to run again when the
 * effect changes. Colours travel as hue, saturation and brightness fractions scaled to each
 * parameter's maximum. A colour dialog shared by all editors of this kind reports to one editor
 * and one side at a time.
 */
#include "Controllers/CustomEffectViewControllers/Toning/RVBiColorToningViewController.h"

#include "Controllers/CustomEffectViewControllers/Toning/GradientView.h"
#include "Controllers/CustomEffectViewControllers/Toning/RVBiColorPresets.h"
#include "Controllers/CustomEffectViewControllers/Toning/RVToningEditorKit.h"

#include "Common/Controls/RVButton.h"
#include "Common/Controls/RVCorvaneSliderView.h"
#include "Common/Menus/RVASuperMenu.h"
#include "Common/Menus/RVMenuStyles.h"
#include "Service/Protocols/RVModes.h"
#include "Service/Settings/RVFilterSettings.h"

#include "RVCore/Protocols/RVEffectParameterProtocol.h"
#include "RVCore/Protocols/RVImageEffectProtocol.h"
#include "RVServices/Views/RVSuperMenuView.h"
#include "RVFoundation/RVLog.h"
#include "RVServices/RVSLocalization.h"

#include <QApplication>
#include <QColorDialog>
#include <QHBoxLayout>
#include <QLabel>
#include <QMouseEvent>
#include <QPainter>
#include <QTimer>
#include <QVBoxLayout>

#include <cmath>

namespace {
using namespace RVToningEditorKit;

// One colour panel for the whole application, bound to the editor that opened it last.
QPointer<QColorDialog>& sharedColorPanel()
{
    // The guarded pointer turns null if the dialog is destroyed, and openColorPanel() then makes a
    // new one.
    static QPointer<QColorDialog> panel;
    return panel;
}

// A colour well: a swatch that reports clicks.
class ColorWell : public QWidget {
public:
    explicit ColorWell(std::function<void()> pressed, QWidget* parent)
        : QWidget(parent), m_pressed(std::move(pressed))
    {
        setFixedSize(44, 18);
        setAutoFillBackground(true);
        setCursor(Qt::PointingHandCursor);
    }
    // The palette is the well's only storage: setColor() writes the Window role, the automatic
    // background fill paints it, and this reads it back.
    QColor color() const { return palette().color(QPalette::Window); }
    void setColor(const QColor& color)
    {
        QPalette p = palette();
        p.setColor(QPalette::Window, color);
        setPalette(p);
    }

protected:
    void mouseReleaseEvent(QMouseEvent* event) override
    {
        // A click counts when the left button is released inside the swatch, so dragging off
        // before the release cancels it.
        if (event->button() == Qt::LeftButton && rect().contains(event->position().toPoint()) && m_pressed)
            m_pressed();
    }

private:
    std::function<void()> m_pressed;
};

QIcon pairImage(const QColor& top, const QColor& bottom)
{
    QPixmap pixmap(60, 14);
    pixmap.fill(Qt::transparent);
    QPainter painter(&pixmap);
    GradientView::draw(painter, QRectF(pixmap.rect()), top, bottom, 1, 2, QColor(30, 30, 30));
    return QIcon(pixmap);
}

RVButton* switchButton(const QString& title, QWidget* parent)
{
    auto* button = new RVButton(parent);
    button->setText(title);
    // Qt must not toggle the button by itself on a click: its pushed state is set by updateUI()
    // from the stored parameter.
    button->setCheckable(false);
    return button;
}
} // namespace

RVBiColorToningViewController::RVBiColorToningViewController(QObject* parent)
    : RVSegmentModeEffectViewController(parent)
{
}

RVBiColorToningViewController::~RVBiColorToningViewController()
{
    // The panel may still send its colours here.
    if (QColorDialog* panel = sharedColorPanel()) {
        // The connection would otherwise last until the QObject base is destroyed, after this
        // class's members are gone. Cutting it first keeps a colour change from reaching a
        // half-destroyed editor.
        QObject::disconnect(panel, nullptr, this, nullptr);
        panel->close();
    }
}

std::uint64_t RVBiColorToningViewController::modeForEffect() const
{
    return RVModeBiColor;
}

std::shared_ptr<RVFilterSettingsProtocol> RVBiColorToningViewController::makeEffectSettings() const
{
    return std::make_shared<RVBiColorSettings>();
}

// Builds the controls once, top to bottom, and fills them at the end. The menu has to exist before
// configureView(), because updateUI() finishes by marking a preset row and selectMenuItemWithTag()
// does nothing without a menu.
void RVBiColorToningViewController::viewDidLoad()
{
    RVSegmentModeEffectViewController::viewDidLoad();
    QWidget* content = contentView();
    auto* column = new QVBoxLayout(content);
    column->setContentsMargins(8, 4, 8, 4);
    column->setSpacing(3);

    auto* presetRow = new QHBoxLayout;
    m_presetButton = new RVButton(content);
    m_presetButton->setText(RVSLocalization::localizedStringForKey(QStringLiteral("Presets"), QStringLiteral("Bi-colour presets button")));
    QObject::connect(m_presetButton, &QAbstractButton::clicked, this, [this] { presetButtonPressed(); });
    m_presetView = new GradientView(content);
    m_presetView->setFixedHeight(18);
    presetRow->addWidget(m_presetButton);
    presetRow->addWidget(m_presetView, 1);
    column->addLayout(presetRow);

    auto* colorRow = new QHBoxLayout;
    m_topColorCheckbox = switchButton(RVSLocalization::localizedStringForKey(QStringLiteral("Top"), QStringLiteral("Bi-colour top colour switch")), content);
    m_bottomColorCheckbox =
        switchButton(RVSLocalization::localizedStringForKey(QStringLiteral("Bottom"), QStringLiteral("Bi-colour bottom colour switch")), content);
    QObject::connect(m_topColorCheckbox, &QAbstractButton::clicked, this, [this] {
        // The handler asks for the opposite of the state now shown; updateUI() then sets the
        // button from the parameter.
        topColorCheckboxPressed(!m_topColorCheckbox->pushed());
    });
    QObject::connect(m_bottomColorCheckbox, &QAbstractButton::clicked, this, [this] {
        bottomColorCheckboxPressed(!m_bottomColorCheckbox->pushed());
    });
    // The header knows the wells only as QWidget, since their class is local here. These two
    // assignments are what make the static_casts in topColor(), bottomColor() and updateUI()
    // valid.
    m_topColorButton = new ColorWell([this] { topColorButtonPressed(); }, content);
    m_bottomColorButton = new ColorWell([this] { bottomColorButtonPressed(); }, content);
    colorRow->addWidget(m_topColorCheckbox);
    colorRow->addWidget(m_topColorButton);
    colorRow->addStretch(1);
    colorRow->addWidget(m_bottomColorCheckbox);
    colorRow->addWidget(m_bottomColorButton);
    column->addLayout(colorRow);

    m_amountSlider = new RVCorvaneSliderView(content);
    m_amountSlider->setTitle(QStringLiteral("Amount"));
    m_blendSlider = new RVCorvaneSliderView(content);
    m_blendSlider->setTitle(QStringLiteral("Blend"));
    column->addWidget(m_amountSlider);
    column->addWidget(m_blendSlider);
    if (RVAbstractButton* operation = operationButton()) {
        operation->setParent(content);
        operation->setText(RVSLocalization::localizedStringForKey(QStringLiteral("Adjust Gradient"), QStringLiteral("Bi-colour gradient button")));
        column->addWidget(operation);
    }
    column->addStretch(1);
    setupPresetsMenu();
    configureView();
}

void RVBiColorToningViewController::configureEffectItems()
{
    RVSegmentModeEffectViewController::configureEffectItems();
    configureView();
}

// Rebinds the editor to the current effect, both at the end of viewDidLoad() and whenever the
// effect items are configured. Before the view is loaded there are no sliders and the call
// returns; viewDidLoad() makes up for it.
void RVBiColorToningViewController::configureView()
{
    if (!m_amountSlider)
        return;
    // The dictionary comes first, because parameter() reads from it: binding the sliders earlier
    // would tie them to the previous effect's parameters.
    m_parametersDictionary = parametersOf(viewModel() ? viewModel()->effect() : nullptr);
    bindSlider(m_amountSlider, parameter(QStringLiteral("Amount")));
    bindSlider(m_blendSlider, parameter(QStringLiteral("Blend")));
    updateUI();
    QPointer<RVBiColorToningViewController> self(this);
    QTimer::singleShot(300, this, [self] {
        if (self)
            RVToningEditorKit::logNowAndOnScroll(self->view(), [self] {
                // The timer is dropped with its context object, but this inner callback is handed
                // on to another function, so it checks the editor for itself.
                if (self)
                    self->logControls();
            });
    });
}

// Makes one row per preset, plus a separator where a group begins. Rows without a group name show
// just their colour image, and "Custom" shows just its name, as its invalid colours give an empty
// icon.
void RVBiColorToningViewController::setupPresetsMenu()
{
    m_presetsMenu = std::make_unique<RVASuperMenu>();
    m_presetsMenu->setSettings(RVSuperMenuSettingsApplicationStyle::applicationStyle());
    for (const RVBiColorPreset& preset : RVBiColorPresets::all()) {
        if (preset.separatorBefore) {
            RVSuperMenuItem* separator = RVAppStyleMenuItem::separatorItem();
            separator->setTag(-1);   // never taken for the "Custom" row's tag 0
            m_presetsMenu->addItem(separator);
        }
        const QString title = preset.title.isEmpty() ? QString()
                                                     : RVSLocalization::localizedStringForKey(preset.title, QStringLiteral("Bi-colour preset group"));
        // The row keeps the tag by value, so its action does not depend on the preset entry or on
        // the row's position.
        const int tag = preset.tag;
        auto* item = new RVAppStyleMenuItem(title, [this, tag](RVSuperMenuItem*) { presetChoosen(tag); },
                                            preset.top.isValid() ? pairImage(preset.top, preset.bottom) : QIcon());
        item->setTag(tag);
        m_presetsMenu->addItem(item);
    }
    // "Custom" is marked until updateUI() reads the stored preset.
    selectMenuItemWithTag(0);
}

void RVBiColorToningViewController::presetButtonPressed()
{
    if (!m_presetsMenu || !m_presetButton)
        return;
    m_presetsMenu->show(m_presetButton);
    // Where the rows are, for the on-screen tests.
    QTimer::singleShot(300, this, [this] {
        QStringList rows;
        for (QWidget* top : QApplication::topLevelWidgets())
            for (RVSuperMenuView* view : top->findChildren<RVSuperMenuView*>())
                if (view->isVisible())
                    for (const RVBiColorPreset& preset : RVBiColorPresets::all())
                        if (RVSuperMenuItem* item = m_presetsMenu->itemWithTag(preset.tag)) {
                            // The row's rectangle is relative to the menu view, so its corner is
                            // mapped to screen coordinates while width and height are logged
                            // unchanged.
                            const QRect r = view->rectForItem(item);
                            const QPoint at = view->mapToGlobal(r.topLeft());
                            rows << QStringLiteral("%1 [%2,%3 %4x%5]").arg(preset.tag).arg(at.x()).arg(at.y()).arg(r.width()).arg(r.height());
                        }
        RV_LOG_DEBUG(QStringLiteral("bi-colour preset rows: ") + rows.join(QStringLiteral("; ")));
    });
}

void RVBiColorToningViewController::setParameter(const QString& identifier, double value)
{
    // An effect lacking this parameter is left as it is, without an error.
    if (const RVEffectParameterPtr p = parameter(identifier))
        p->setValue(value);
}

// Applies a menu choice by storing the preset number and, for a real pair, copying its two colours
// into the six colour parameters. Those parameters can be edited afterwards, which storeColor()
// records by going back to "Custom".
void RVBiColorToningViewController::presetChoosen(int tag)
{
    // Tag 4 is stored as 40; updateUI() divides by ten to get the tag back.
    setParameter(QStringLiteral("Preset"), tag * 10.0);
    selectMenuItemWithTag(tag);
    const RVBiColorPreset* preset = RVBiColorPresets::withTag(tag);
    // "Custom" has no colours to copy, so choosing it changes the stored preset and the menu mark
    // and keeps the present colours.
    if (!preset || tag == 0 || !preset->top.isValid())
        return;
    const HSB top = hsbOf(preset->top), bottom = hsbOf(preset->bottom);
    // Parameters have their own ranges, so a fraction is stretched to the maximum: 0.5 becomes 180
    // where the maximum is 360, and 50 where it is 100. fractionOfMaximum() is used for the way
    // back in updateUI().
    auto scaled = [this](const QString& id, double fraction) {
        if (const RVEffectParameterPtr p = parameter(id))
            p->setValue(fraction * p->maxValue());
    };
    scaled(QStringLiteral("HueTop"), top.hue);
    scaled(QStringLiteral("SaturationTop"), top.saturation);
    scaled(QStringLiteral("LightnessTop"), top.brightness);
    scaled(QStringLiteral("HueBottom"), bottom.hue);
    scaled(QStringLiteral("SaturationBottom"), bottom.saturation);
    scaled(QStringLiteral("LightnessBottom"), bottom.brightness);
    // A preset is a pair, so a side that was switched off is switched on again.
    setParameter(QStringLiteral("TopColorEnabled"), 1);
    setParameter(QStringLiteral("BottomColorEnabled"), 1);
    updateUI();
}

// Shows the shared colour dialog for one side of this editor. The order matters: drop the old
// receiver, set the starting colour, then connect.
void RVBiColorToningViewController::openColorPanel(const QColor& color, bool top)
{
    QPointer<QColorDialog>& panel = sharedColorPanel();
    if (!panel) {
        panel = new QColorDialog;
        // Closing just hides the dialog, so the next well that is pressed reuses it.
        panel->setAttribute(Qt::WA_DeleteOnClose, false);
        // Without OK and Cancel, each colour change is applied at once through
        // currentColorChanged.
        panel->setOption(QColorDialog::NoButtons);
    }
    // The dialog may still report to another editor or to this editor's other side; left
    // connected, one pick would change both.
    QObject::disconnect(panel, &QColorDialog::currentColorChanged, nullptr, nullptr);
    // Set while nothing is connected: otherwise just opening the panel could store the colour as
    // an edit and turn a chosen preset into "Custom".
    panel->setCurrentColor(color);
    QObject::connect(panel, &QColorDialog::currentColorChanged, this,
                     [this, top](const QColor& c) { top ? topColorChanged(c) : bottomColorChanged(c); });
    panel->show();
    panel->raise();
    panel->activateWindow();
}

void RVBiColorToningViewController::topColorButtonPressed()
{
    openColorPanel(topColor(), true);
}

void RVBiColorToningViewController::bottomColorButtonPressed()
{
    openColorPanel(bottomColor(), false);
}

// Writes one side's colour; `side` completes the parameter names, so "Top" gives "HueTop",
// "SaturationTop" and "LightnessTop".
void RVBiColorToningViewController::storeColor(const QColor& color, const QString& side)
{
    const HSB hsb = hsbOf(color);
    auto scaled = [this](const QString& id, double fraction) {
        if (const RVEffectParameterPtr p = parameter(id))
            p->setValue(fraction * p->maxValue());
    };
    scaled(QStringLiteral("Hue") + side, hsb.hue);
    scaled(QStringLiteral("Saturation") + side, hsb.saturation);
    scaled(QStringLiteral("Lightness") + side, hsb.brightness);
    // The pair no longer matches a menu preset once a side is edited by hand, so the choice falls
    // back to "Custom".
    setParameter(QStringLiteral("Preset"), 0);
    selectMenuItemWithTag(0);
    updateUI();
}

void RVBiColorToningViewController::topColorChanged(const QColor& color)
{
    storeColor(color, QStringLiteral("Top"));
}

void RVBiColorToningViewController::bottomColorChanged(const QColor& color)
{
    storeColor(color, QStringLiteral("Bottom"));
}

void RVBiColorToningViewController::topColorCheckboxPressed(bool pushed)
{
    setParameter(QStringLiteral("TopColorEnabled"), pushed ? kSwitchOn : kSwitchOff);
    updateUI();
}

void RVBiColorToningViewController::bottomColorCheckboxPressed(bool pushed)
{
    setParameter(QStringLiteral("BottomColorEnabled"), pushed ? kSwitchOn : kSwitchOff);
    updateUI();
}

void RVBiColorToningViewController::selectMenuItemWithTag(int tag)
{
    if (!m_presetsMenu)
        return;
    // Every row is written, not just the match, so the earlier mark is cleared in the same pass.
    // The loop ends when itemAtIndex() returns null, and a tag with no row leaves nothing marked.
    for (int i = 0; RVSuperMenuItem* item = m_presetsMenu->itemAtIndex(i); ++i)
        item->setState(!item->isSeparatorItem() && item->tag() == tag);
}

int RVBiColorToningViewController::chosenMenuTag() const
{
    // Returns -1 for a missing menu as well as for one with no marked row; 0 would mean "Custom".
    if (!m_presetsMenu)
        return -1;
    for (int i = 0; RVSuperMenuItem* item = m_presetsMenu->itemAtIndex(i); ++i)
        if (!item->isSeparatorItem() && item->state())
            return int(item->tag());
    return -1;
}

QColor RVBiColorToningViewController::topColor() const
{
    // Gives the colour shown in the well, which is as recent as the last updateUI(), or an invalid
    // colour before the view is loaded.
    return m_topColorButton ? static_cast<ColorWell*>(m_topColorButton.data())->color() : QColor();
}

QColor RVBiColorToningViewController::bottomColor() const
{
    return m_bottomColorButton ? static_cast<ColorWell*>(m_bottomColorButton.data())->color() : QColor();
}

// Copies the parameters into the controls. The view model's change and reset callbacks lead here
// too, possibly before the view is loaded, which the first check covers.
void RVBiColorToningViewController::updateUI()
{
    if (!m_topColorButton)
        return;
    auto colorOf = [this](const QString& side) {
        return colorWithHSB(fractionOfMaximum(parameter(QStringLiteral("Hue") + side)),
                            fractionOfMaximum(parameter(QStringLiteral("Saturation") + side)),
                            fractionOfMaximum(parameter(QStringLiteral("Lightness") + side)));
    };
    static_cast<ColorWell*>(m_topColorButton.data())->setColor(colorOf(QStringLiteral("Top")));
    static_cast<ColorWell*>(m_bottomColorButton.data())->setColor(colorOf(QStringLiteral("Bottom")));
    // If the effect has no such parameter, the slider keeps its last position.
    if (const RVEffectParameterPtr p = parameter(QStringLiteral("Amount")))
        m_amountSlider->setValue(p->value());
    if (const RVEffectParameterPtr p = parameter(QStringLiteral("Blend")))
        m_blendSlider->setValue(p->value());
    const RVEffectParameterPtr topOn = parameter(QStringLiteral("TopColorEnabled"));
    const RVEffectParameterPtr bottomOn = parameter(QStringLiteral("BottomColorEnabled"));
    // A missing switch parameter is shown as off.
    m_topColorCheckbox->setPushed(topOn && switchOn(topOn->value()));
    m_bottomColorCheckbox->setPushed(bottomOn && switchOn(bottomOn->value()));
    // The strip takes its colours from the wells, so they must have been set above.
    m_presetView->setTopColor(topColor());
    m_presetView->setBottomColor(bottomColor());
    const RVEffectParameterPtr preset = parameter(QStringLiteral("Preset"));
    // The fraction is cut off before the integer division, so 40 and 45.9 both give tag 4. A
    // missing or non-finite value selects "Custom"; converting a NaN or infinity to int would be
    // undefined.
    selectMenuItemWithTag(preset && std::isfinite(preset->value()) ? int(std::trunc(preset->value())) / 10 : 0);
}

void RVBiColorToningViewController::logControls()
{
    RVToningEditorKit::logControls(QStringLiteral("Bi-Color"),
                                   {{QStringLiteral("presets"), m_presetButton}, {QStringLiteral("top"), m_topColorButton},
                                    {QStringLiteral("bottom"), m_bottomColorButton}, {QStringLiteral("operation"), operationButton()}});
}
