/*
 * Edits the two parameters of a white balance effect through sliders, a preset menu and a pipette.
 * setViewModel looks the parameters up and rebinds the controls, while viewDidLoad builds the
 * widgets and fills them from what is bound by then, so either can come first. Slider moves,
 * preset choices and successful picks write the parameters, store a preset name on the effect and
 * finish in validateCollectionMenuWithIndex, which brings the button and menu into line. Slider
 * and parameter scales can differ, and valueMapper converts between them.
 */
#include "Controllers/RVWhiteBalanceEditor/RVColorTemperatureEffectViewController.h"

#include "Controllers/CustomEffectViewControllers/Toning/RVToningEditorKit.h"
#include "Controllers/RVFiltersVCFactory/RVFiltersVCFactory.h"
#include "Controllers/RVParamViewController/RVContinuousParamViewController.h"
#include "Controllers/RVWhiteBalanceEditor/RVTemperatureValueMapper.h"

#include "Application/Document/Model/RVDocument.h"
#include "Application/Commands/RVKeyEventService.h"
#include "Common/Controls/RVButton.h"
#include "Common/Controls/RVCorvaneSliderView.h"
#include "Common/Menus/RVASuperMenu.h"
#include "Common/Menus/RVMenuStyles.h"
#include "Service/Protocols/RVAppStateProtocol.h"
#include "Service/Settings/RVFilterSettings.h"

#include "RVCore/Protocols/RVEffectParameterProtocol.h"
#include "RVCore/Protocols/RVEffectPresetProtocol.h"
#include "RVCore/Protocols/RVHistoryManagerProtocol.h"
#include "RVCore/Protocols/RVImageEffectProtocol.h"
#include "RVCore/Protocols/RVImageProcessorProtocol.h"
#include "RVCore/Protocols/RVImageProtocol.h"
#include "RVCore/Protocols/RVLayerProtocol.h"
#include "RVCore/RVCoreNotifications.h"
#include "RVCore/RVImageEffectID.h"
#include "RVCore/RVVeskService.h"
#include "RVFoundation/RVLog.h"
#include "RVServices/RVSLocalization.h"
#include "RVClasses/RVTCropDescription.h"

#include "vesk/QtImage.h"
#include "vesk/WhiteBalancePick.h"

#include <QApplication>
#include <QHBoxLayout>
#include <QTimer>
#include <QVBoxLayout>

#include <cmath>
#include <cstdio>

namespace {
const QString kCustom = QStringLiteral("Custom");
const QString kSeparator = QStringLiteral("separator");

// Whole-word identifier match over the effect's parameters, first one wins.
RVEffectParameterPtr parameterForIdentifier(const RVImageEffectPtr& effect, const QString& identifier)
{
    if (!effect)
        return nullptr;
    for (const auto& p : effect->parameters())
        if (p && p->identifier() == identifier)
            return p;
    return nullptr;
}

// Keeps NaN and infinity out of the position arithmetic below, where one bad bound would spoil the
// whole list.
float finiteOr(double v, float fallback) { return std::isfinite(v) ? float(v) : fallback; }
} // namespace

RVColorTemperatureEffectViewController::RVColorTemperatureEffectViewController(QObject* parent)
    : RVSegmentModeEffectViewController(parent)
{
}

RVColorTemperatureEffectViewController::~RVColorTemperatureEffectViewController() = default;

void RVColorTemperatureEffectViewController::registerEditor()
{
    // Both identifiers share this editor; each call of the maker creates a new controller.
    for (const QString& id : {RVImageEffectID::whiteBalance(), RVImageEffectID::rawWhiteBalance()})
        RVFiltersVCFactory::registerEditor(id, [] { return new RVColorTemperatureEffectViewController; });
}

std::shared_ptr<RVFilterSettingsProtocol> RVColorTemperatureEffectViewController::makeEffectSettings() const
{
    return std::make_shared<RVBoundFilterSettings<RVPipetSettings>>();
}

// The mapper's second argument gives the direction: true turns a parameter value into a slider
// value, false turns a slider value back. An empty mapper means that both scales are the same, so
// callers test it before calling. A maximum of 10000 gets the mapper, a maximum of 100 does not.
RVColorTemperatureEffectViewController::ValueMapper RVColorTemperatureEffectViewController::valueMapper() const
{
    // A parameter in Kelvin is shown on the slider's -100..100 scale.
    if (m_temperatureParameter && m_temperatureParameter->maxValue() > 100)
        return &RVTemperatureValueMapper::mapValue;
    return {};
}

// ---- Binding ------------------------------------------------------------------------------------

void RVColorTemperatureEffectViewController::setViewModel(const std::shared_ptr<RVEffectViewModel>& viewModel)
{
    m_hotSpotObservation = {};
    // Closes a drag still open on the old effect's parameter before the binding moves away;
    // otherwise that parameter would stay in continuous change.
    sliderReleased();
    RVSegmentModeEffectViewController::setViewModel(viewModel);
    const RVImageEffectPtr effect = viewModel ? viewModel->effect() : nullptr;
    // Both become null without an effect, and configureView then leaves the sliders alone.
    m_temperatureParameter = parameterForIdentifier(effect, QStringLiteral("Temperature"));
    m_tintParameter = parameterForIdentifier(effect, QStringLiteral("Tint"));
    // The preset menu lists this effect's presets.
    m_collectionMenu.reset();
    configureView();
    observeHotSpot();
    addObservers();
    configureCollectionMenu();
    // Where the preset button and the pipette are, for whoever drives the editor from outside.
    QPointer<RVColorTemperatureEffectViewController> self(this);
    // Passing this as context cancels the timer if the controller goes first. The inner callback
    // can run much later, on a scroll, so it tests the guarded pointer again.
    QTimer::singleShot(300, this, [self] {
        if (self && self->isViewLoaded())
            RVToningEditorKit::logNowAndOnScroll(self->view(), [self] {
                if (self)
                    RVToningEditorKit::logControls(QStringLiteral("White Balance"), {{QStringLiteral("preset"), self->m_collectionButton},
                                                                                    {QStringLiteral("pipette"), self->operationButton()}});
            });
    });
}

void RVColorTemperatureEffectViewController::observeHotSpot()
{
    const RVImageEffectPtr effect = viewModel() ? viewModel()->effect() : nullptr;
    if (!effect)
        return;
    QPointer<RVColorTemperatureEffectViewController> self(this);
    // Filtered by the effect as sender, so a pick meant for another effect's editor does not
    // arrive here.
    m_hotSpotObservation = RVNotificationCenter::defaultCenter().observe(
        kRVPipetHotSpotNotification, effect.get(), [self](const RVNotification& n) {
            if (self)
                self->validateHotSpot(n);
        });
}

void RVColorTemperatureEffectViewController::addObservers()
{
    // Dropped before the model is checked, so a call without a main model leaves neither
    // subscription behind. With one, the assignments below replace them and repeated calls do not
    // pile up.
    m_pipetSwitchObservation = {};
    m_sublayersObservation = {};
    const auto model = mainModel();
    if (!model)
        return;
    QPointer<RVColorTemperatureEffectViewController> self(this);
    auto& center = RVNotificationCenter::defaultCenter();
    m_pipetSwitchObservation = center.observe(RVKeyEventService::kPipetSwitchNotification, model->notificationSender(),
                                              [self](const RVNotification&) {
                                                  if (self)
                                                      self->pipetSwitchHandler();
                                              });
    // Hiding a filter is posted by the filter itself, so every layer is heard and the handler
    // looks at the active layer's develop filter.
    m_sublayersObservation = center.observe(RVLayerDidChangeSublayersNotification, nullptr, [self](const RVNotification&) {
        if (self)
            self->activeLayerDidChangeSublayers();
    });
}

void RVColorTemperatureEffectViewController::viewDidLoad()
{
    RVSegmentModeEffectViewController::viewDidLoad();
    QWidget* content = contentView();
    auto* column = new QVBoxLayout(content);
    column->setContentsMargins(8, kMargin, 8, kMargin);
    column->setSpacing(kSpacing);
    auto* top = new QHBoxLayout;
    top->setContentsMargins(2, 0, 0, 0);
    m_collectionButton = new RVButton(content);
    m_collectionButton->setObjectName(QStringLiteral("collectionButton"));
    m_collectionButton->setMinimumWidth(120);
    m_collectionButton->setFixedHeight(kButtonRowHeight);
    connect(m_collectionButton, &QAbstractButton::clicked, this, [this] { onCollectionButton(); });
    top->addWidget(m_collectionButton);
    top->addStretch(1);
    // The pipette's own face: the base's button has none.
    RVAbstractButton* pipette = operationButton();
    pipette->setParent(content);
    pipette->setText(RVSLocalization::localizedStringForKey(QStringLiteral("Pipette"), QStringLiteral("White balance pipette")));
    pipette->setToolTip(RVSLocalization::localizedStringForKey(QStringLiteral("Click a grey in the picture to make it neutral (W)"),
                                                               QStringLiteral("White balance pipette")));
    top->addWidget(pipette);
    column->addLayout(top);
    m_temperatureSlider = new RVCorvaneSliderView(content);
    m_temperatureSlider->setObjectName(QStringLiteral("temperatureSlider"));
    m_tintSlider = new RVCorvaneSliderView(content);
    m_tintSlider->setObjectName(QStringLiteral("tintSlider"));
    // Each slider as tall as its title and read-out need above the track, so that neither runs
    // into the row above.
    for (RVCorvaneSliderView* slider : {m_temperatureSlider.data(), m_tintSlider.data()}) {
        slider->setFixedHeight(slider->titledHeight());
        column->addWidget(slider);
    }
    // Covers a view model that was bound before the view existed: its calls to configureView
    // returned early then.
    configureView();
    validateSelectedPreset();
}

QSize RVColorTemperatureEffectViewController::preferredContentSize()
{
    // Forces the view to load, since the slider heights can be read only after viewDidLoad has
    // created the sliders.
    view();
    const int sliders = m_temperatureSlider && m_tintSlider
        ? m_temperatureSlider->titledHeight() + m_tintSlider->titledHeight()
        : 0;
    // Mirrors the column built in viewDidLoad: a margin above and below, the button row, two
    // sliders and the two gaps between these three rows. A row added there has to be added here as
    // well.
    return QSize(0, 2 * kMargin + kButtonRowHeight + 2 * kSpacing + sliders);
}

// ---- Sliders ------------------------------------------------------------------------------------

double RVColorTemperatureEffectViewController::sliderValueOf(const RVEffectParameterPtr& parameter) const
{
    if (!parameter)
        return 0;
    // Only the temperature is ever mapped; the tint is shown in its own units.
    const ValueMapper mapper = parameter == m_temperatureParameter ? valueMapper() : ValueMapper{};
    return mapper ? mapper(parameter->value(), true) : parameter->value();
}

void RVColorTemperatureEffectViewController::configureSlider(RVCorvaneSliderView* slider, const RVEffectParameterPtr& parameter)
{
    if (!slider || !parameter)
        return;
    const ValueMapper mapper = parameter == m_temperatureParameter ? valueMapper() : ValueMapper{};
    slider->setTitle(parameter->name());
    if (mapper) {
        // With a mapper the slider works on the mapped scale, so the default has to be converted
        // as well. Without one the parameter's own range is used unchanged.
        slider->setMinValue(-100);
        slider->setMaxValue(100);
        slider->setDefaultValue(mapper(parameter->defaultValue(), true));
    } else {
        slider->setMinValue(parameter->minValue());
        slider->setMaxValue(parameter->maxValue());
        slider->setDefaultValue(parameter->defaultValue());
    }
    slider->setValue(sliderValueOf(parameter));
    slider->setTitleFont(RVContinuousParamViewController::sliderFont());
    slider->setValueFont(RVContinuousParamViewController::sliderFont());
    QPointer<RVColorTemperatureEffectViewController> self(this);
    // The slider's block holds the parameter weakly, so a slider that outlasts an effect neither
    // keeps its parameter alive nor writes to it once it is gone.
    std::weak_ptr<RVEffectParameterProtocol> weak = parameter;
    slider->setSliderDidChangeValueBlock([self, weak](double v) {
        if (const auto p = weak.lock(); p && self)
            self->sliderMoved(p, v);
    });
    slider->setSliderDidEndChangingValueBlock([self](double) {
        if (self)
            self->sliderReleased();
    });
}

// Converts the slider value to the parameter's scale, writes it and marks the preset as custom.
// The mouse state tells a drag from a single step: a drag opens a continuous change that
// sliderReleased closes, while a step made with no button down, such as by keyboard, is opened and
// closed around its one write.
void RVColorTemperatureEffectViewController::sliderMoved(const RVEffectParameterPtr& parameter, double sliderValue)
{
    const ValueMapper mapper = parameter == m_temperatureParameter ? valueMapper() : ValueMapper{};
    const double value = mapper ? mapper(sliderValue, false) : sliderValue;
    // A drag is one undo step, written when the button is let go.
    const bool dragging = QApplication::mouseButtons() != Qt::NoButton;
    // True on the first move of a drag, and when the drag belongs to the other parameter. The
    // earlier change is closed first, so at most one stays open through m_dragged; further moves
    // on the same slider skip this.
    if (dragging && m_dragged != parameter) {
        sliderReleased();
        m_dragged = parameter;
        parameter->setInContinuousChange(true);
    }
    if (!dragging)
        parameter->setInContinuousChange(true);
    parameter->setValue(value);
    if (!dragging)
        parameter->setInContinuousChange(false);
    if (const RVImageEffectPtr effect = viewModel() ? viewModel()->effect() : nullptr)
        effect->setSelectedPresetId(kCustom);
    // Passing -1 means no preset matches. Values that happen to sit at the defaults still select
    // the first item.
    validateCollectionMenuWithIndex(-1);
}

void RVColorTemperatureEffectViewController::sliderReleased()
{
    // The exchange empties m_dragged before the call, so a second release, or one without a drag,
    // does nothing.
    if (const auto p = std::exchange(m_dragged, nullptr))
        p->setInContinuousChange(false);
}

void RVColorTemperatureEffectViewController::configureView()
{
    // Needs both parameters: an effect that has only one of them leaves both sliders as they were.
    if (!isViewLoaded() || !m_temperatureParameter || !m_tintParameter)
        return;
    configureSlider(m_temperatureSlider, m_temperatureParameter);
    configureSlider(m_tintSlider, m_tintParameter);
}

// Refreshes both sliders from their parameters without asking which one changed, so values written
// by a preset or the pipette show up as well.
void RVColorTemperatureEffectViewController::effectViewModelEffectParameterDidChange(RVEffectViewModel*, const QVariantMap&)
{
    if (!isViewLoaded())
        return;
    if (m_temperatureParameter)
        m_temperatureSlider->setValue(sliderValueOf(m_temperatureParameter));
    if (m_tintParameter)
        m_tintSlider->setValue(sliderValueOf(m_tintParameter));
}

// Places the colours of a gradient along a track from 0 to 1 so that the colour at defaultIndex
// stands at the default value. Colours before it share the stretch below the default evenly, later
// ones the stretch above. With range 0 to 100, default 25, five colours and defaultIndex 2, the
// default falls at 0.25 and the positions are 0, 0.125, 0.25, 0.625 and 1.
QList<double> RVColorTemperatureEffectViewController::colorLocations(double defaultValue, double minimumValue,
                                                                     double maximumValue, int colourCount,
                                                                     int defaultIndex, const ValueMapper& mapper)
{
    QList<double> positions;
    if (colourCount <= 0)
        return positions;
    if (colourCount == 1)
        return {0.0};
    const float d = finiteOr(defaultValue, 0), m = finiteOr(minimumValue, 0), M = finiteOr(maximumValue, 0);
    const int n = colourCount;
    // An index outside the list is pulled to the nearest end, which keeps the shares below within
    // 0 to 1.
    const int k = std::clamp(defaultIndex, 0, n - 1);
    // An empty range has no default to stand at: the colours spread evenly.
    if (!(M > m)) {
        for (int i = 0; i < n; ++i)
            positions << double(float(i) / float(n - 1));
        return positions;
    }
    // A default colour that is the last one leaves nothing above it: it sits at the default.
    auto aboveShare = [&](int i) { return n - 1 - k > 0 ? float(i - k) / float(n - 1 - k) : 0.0f; };
    // With k at 0 no colour lies below the default, and the test avoids a division by zero.
    auto belowShare = [&](int i) { return k > 0 ? float(i) / float(k) : 0.0f; };
    for (int i = 0; i < n; ++i) {
        float position;
        if (mapper) {
            // Interpolates in parameter units first and maps afterwards, because the mapping need
            // not be linear. The mapped value then goes from the -100 to 100 scale to 0 to 1: -100
            // gives 0, 0 gives 0.5 and 100 gives 1.
            const float v = i < k ? m + (d - m) * belowShare(i) : d + (M - d) * aboveShare(i);
            position = (float(mapper(v, true)) + 100.0f) / 200.0f;
        } else {
            // A default outside its range is held at the nearer end of the track.
            const float p = std::clamp((d - m) / (M - m), 0.0f, 1.0f);
            position = i < k ? p * belowShare(i) : p + (1 - p) * aboveShare(i);
        }
        // A mapper may return something that is not finite, which becomes 0 so that each colour
        // still has a usable position.
        positions << double(std::isfinite(position) ? std::clamp(position, 0.0f, 1.0f) : 0.0f);
    }
    return positions;
}

// ---- Presets ------------------------------------------------------------------------------------

RVASuperMenu* RVColorTemperatureEffectViewController::collectionMenu()
{
    if (m_collectionMenu)
        return m_collectionMenu.get();
    m_collectionMenu = std::make_unique<RVASuperMenu>();
    m_collectionMenu->setSettings(RVSuperMenuSettingsApplicationStyle::applicationStyle());
    QPointer<RVButton> button = m_collectionButton;
    m_collectionMenu->setCloseCallback([button] {
        if (button)
            button->setPushed(false);
    });
    const RVImageEffectPtr effect = viewModel() ? viewModel()->effect() : nullptr;
    const auto presets = effect ? effect->presets() : QList<RVEffectPresetPtr>();
    for (int i = 0; i < presets.size(); ++i) {
        if (presets[i]->name() == kSeparator) {
            // A separator takes up an item too, so item i always belongs to preset i.
            // validateCollectionMenuWithIndex relies on that when it ticks by preset index.
            m_collectionMenu->addItem(RVAppStyleMenuItem::separatorItem());
            continue;
        }
        m_collectionMenu->addItem(RVAppStyleMenuItem::itemWithTitle(presets[i]->name(), [this, i](RVSuperMenuItem*) {
            collectionSelected(i);
        }));
    }
    return m_collectionMenu.get();
}

void RVColorTemperatureEffectViewController::onCollectionButton()
{
    view();
    if (!m_collectionButton)
        return;
    // Pushed for as long as the menu is open; the menu's close callback releases it.
    m_collectionButton->setPushed(true);
    collectionMenu()->show(m_collectionButton);
}

void RVColorTemperatureEffectViewController::collectionSelected(int index)
{
    const RVImageEffectPtr effect = viewModel() ? viewModel()->effect() : nullptr;
    const auto presets = effect ? effect->presets() : QList<RVEffectPresetPtr>();
    // The index was captured when the menu was built, so it is checked against the presets the
    // effect has now.
    if (index < 0 || index >= presets.size())
        return;
    const RVEffectPresetPtr preset = presets[index];
    // The undo step is registered before any value is touched, and choosing the preset that is
    // already selected adds none.
    if (effect->selectedPresetId() != preset->name())
        if (const auto doc = document())
            if (const RVHistoryManagerPtr history = doc->historyManager())
                history->registerHistoryWithActionName(tr("White Balance: %1").arg(preset->name()));
    // The first preset stands for the defaults, so it resets the two parameters and its stored
    // values are not read.
    if (index == 0) {
        effect->resetParamsWithIdentifiers({QStringLiteral("Temperature"), QStringLiteral("Tint")});
    } else {
        const QVariantMap values = preset->values();
        // A preset has to supply both values, and both parameters must exist, before either is
        // written. If not, the values stay put but the preset is still marked as selected.
        if (values.contains(QStringLiteral("Temperature")) && values.contains(QStringLiteral("Tint")) && m_temperatureParameter
            && m_tintParameter) {
            double t = float(values.value(QStringLiteral("Temperature")).toDouble());
            // The preset's temperature is on the slider's scale, so for a Kelvin parameter it is
            // converted back before being written.
            if (const ValueMapper mapper = valueMapper())
                t = mapper(t, false);
            m_temperatureParameter->setValue(t);
            m_tintParameter->setValue(RVVeskService::percentsTint(values.value(QStringLiteral("Tint")).toDouble(), true));
        }
    }
    effect->setSelectedPresetId(preset->name());
    validateCollectionMenuWithIndex(index);
}

// Compares whole units, so small fractions still count as the default. The temperature is first
// rounded to three decimals, which keeps a tiny error from dropping it a unit: 6499.9998 becomes
// 6500.000 and matches a default of 6500, while 6499.9 truncates to 6499 and does not.
bool RVColorTemperatureEffectViewController::isDefaultTemperatureAndTint(double temperature, double defaultTemperature,
                                                                         double tint, double defaultTint)
{
    if (!std::isfinite(temperature) || !std::isfinite(tint))
        return false;
    char text[64];
    std::snprintf(text, sizeof text, "%.3f", temperature);
    const float rounded = std::strtof(text, nullptr);
    return std::trunc(rounded) == std::trunc(defaultTemperature) && std::trunc(tint) == std::trunc(defaultTint);
}

bool RVColorTemperatureEffectViewController::isDefaultValue() const
{
    // With a parameter missing there is nothing to deviate, so the first preset is shown.
    if (!m_temperatureParameter || !m_tintParameter)
        return true;
    return isDefaultTemperatureAndTint(m_temperatureParameter->value(), m_temperatureParameter->defaultValue(),
                                       m_tintParameter->value(), m_tintParameter->defaultValue());
}

// Ticks one menu item and copies its title to the button. The values outrank the index: at the
// defaults item 0 is chosen whatever was passed. Otherwise -1 matches no item, so all are unticked
// and the button reads as custom, while 3 ticks item 3.
void RVColorTemperatureEffectViewController::validateCollectionMenuWithIndex(int index)
{
    view();
    const bool def = isDefaultValue();
    if (!def && index == -1 && m_collectionButton)
        m_collectionButton->setText(kCustom);
    const int on = def ? 0 : index;
    const auto& items = collectionMenu()->itemArray();
    for (int i = 0; i < items.size(); ++i) {
        items[i]->setState(i == on);
        if (i == on && m_collectionButton)
            m_collectionButton->setText(items[i]->title());
    }
    if (m_collectionButton)
        RV_LOG_DEBUG(QStringLiteral("white balance preset: ") + m_collectionButton->text());
}

void RVColorTemperatureEffectViewController::validateSelectedPreset()
{
    const RVImageEffectPtr effect = viewModel() ? viewModel()->effect() : nullptr;
    if (!effect)
        return;
    const QString selected = effect->selectedPresetId();
    // An effect with no preset recorded counts as the first one. A recorded name that is not in
    // the list, as after a slider move, gives -1, and with equal names the first wins.
    int index = 0;
    if (!selected.isEmpty()) {
        index = -1;
        const auto presets = effect->presets();
        for (int i = 0; i < presets.size(); ++i)
            if (presets[i]->name() == selected) {
                index = i;
                break;
            }
    }
    validateCollectionMenuWithIndex(index);
}

void RVColorTemperatureEffectViewController::configureCollectionMenu() { validateSelectedPreset(); }

void RVColorTemperatureEffectViewController::effectViewModelEffectPresetDidChange(RVEffectViewModel*)
{
    validateSelectedPreset();
}

void RVColorTemperatureEffectViewController::effectViewModelEffectDidResetParams(RVEffectViewModel*)
{
    const RVImageEffectPtr effect = viewModel() ? viewModel()->effect() : nullptr;
    const auto presets = effect ? effect->presets() : QList<RVEffectPresetPtr>();
    // Keeps the stored preset name in agreement with the reset values, so a later
    // validateSelectedPreset finds the first preset and not the former one.
    if (effect && !presets.isEmpty())
        effect->setSelectedPresetId(presets.first()->name());
    validateCollectionMenuWithIndex(0);
    configureView();
}

// ---- Pipette ------------------------------------------------------------------------------------

void RVColorTemperatureEffectViewController::validateHotSpot(const RVNotification&)
{
    const auto doc = document();
    const auto state = toolSettingsOf(doc ? doc->applicationState() : nullptr);
    const auto settings = state ? state->pipetSettings() : nullptr;
    const RVImageProcessorPtr processor = doc ? doc->imageProcessor() : nullptr;
    if (!settings || !processor)
        return;
    const QPointF point = settings->hotSpot();
    const QSizeF canvas = processor->canvasSize();
    // The far edges belong to the next pixel: outside.
    if (!(point.x() >= 0 && point.y() >= 0 && point.x() < canvas.width() && point.y() < canvas.height()))
        return;
    if (!pickWhiteBalanceAt(point, processor))
        RV_LOG_INFO(QStringLiteral("white balance pipette: no neutral setting for the picked colour"));
    // Whether or not the colour gave a setting, the pick ends the mode.
    closeOperation();
}

// Finds out whether the effect belongs to the active layer's develop filter, searching its effects
// and then its sublayers at any depth by object identity. It answers the develop layer itself, not
// the sublayer where the effect was found, because callers want to know whether the develop filter
// as a whole is hidden.
RVLayerPtr RVColorTemperatureEffectViewController::developLayerHoldingEffect(const RVLayerPtr& activeLayer,
                                                                            const RVImageEffectProtocol* effect)
{
    const RVLayerPtr develop = activeLayer && effect ? activeLayer->developLayer() : nullptr;
    if (!develop)
        return nullptr;
    // A std::function, because a lambda held in an auto variable could not call itself by name.
    std::function<bool(const RVLayerPtr&)> holds = [&](const RVLayerPtr& layer) {
        for (const auto& e : layer->effects())
            if (e.get() == effect)
                return true;
        for (const auto& sub : layer->subLayers())
            if (sub && holds(sub))
                return true;
        return false;
    };
    return holds(develop) ? develop : nullptr;
}

RVLayerPtr RVColorTemperatureEffectViewController::activeDevelopLayerWithEffect() const
{
    const auto doc = document();
    const RVImageProcessorPtr processor = doc ? doc->imageProcessor() : nullptr;
    const RVImageEffectPtr effect = viewModel() ? viewModel()->effect() : nullptr;
    return processor ? developLayerHoldingEffect(processor->activeLayer(), effect.get()) : nullptr;
}

void RVColorTemperatureEffectViewController::pipetSwitchHandler()
{
    // A standalone white balance filter has no hot key: only the develop filter's white balance
    // is switched, and only by the editor the user sees.
    if (!isViewLoaded() || !view()->isVisible())
        return;
    RVAbstractButton* button = operationButton();
    if (!button->buttonEnabled())
        return;
    const RVLayerPtr develop = activeDevelopLayerWithEffect();
    // Null for a standalone filter. A hidden develop filter does not take the pipette either.
    if (!develop || develop->hidden())
        return;
    // The button is flipped first, so onOperation receives it in its new state.
    button->setPushed(!button->pushed());
    onOperation(button);
}

// Switches the pipette off when the develop filter is hidden while picking is on. The notification
// comes from any layer, so the cheap test of the button goes before the search through the layers.
// A standalone effect has no develop layer here and keeps its pipette.
void RVColorTemperatureEffectViewController::activeLayerDidChangeSublayers()
{
    if (!isViewLoaded())
        return;
    RVAbstractButton* button = operationButton();
    if (!button->pushed())
        return;
    const RVLayerPtr develop = activeDevelopLayerWithEffect();
    if (!develop || !develop->hidden())
        return;
    button->setPushed(false);
    onOperation(button);
}

QRectF RVColorTemperatureEffectViewController::sampleRectForPoint(QPointF croppedPoint, const RVTCropDescription& crop,
                                                                  const QSizeF& imageSize)
{
    // Cropped-image coordinates into the image's, both with their origin at the bottom left: the
    // crop's origin, turned by the crop's rotation about the crop's centre.
    QPointF image = croppedPoint;
    // An identity or empty crop leaves the point as it is; the image then starts where the cropped
    // picture does.
    if (!crop.isIdentity() && !crop.cropRect().isEmpty()) {
        const QRectF r = crop.cropRect();
        const QPointF h(r.width() / 2, r.height() / 2), a = croppedPoint - h;
        const double c = std::cos(crop.rotation()), s = std::sin(crop.rotation());
        // The rotation is in radians. For a crop at (100, 50) of 40 by 20 turned by a quarter
        // turn, the point (30, 10) lies (10, 0) from the centre, turns to (0, 10) and lands at
        // (120, 70).
        image = r.topLeft() + h + QPointF(a.x() * c - a.y() * s, a.x() * s + a.y() * c);
    }
    const double half = kPipetSampleSide / 2.0;
    // Centres the square on the middle of the pixel hit, so an odd side covers whole pixels: with
    // a side of 3, x = 10.7 gives 9 to 12.
    const QRectF square(std::floor(image.x()) + 0.5 - half, std::floor(image.y()) + 0.5 - half, kPipetSampleSide,
                        kPipetSampleSide);
    // Near a border the square shrinks to the part inside the image. A point wholly outside gives
    // an empty rectangle, which pickWhiteBalanceAt refuses.
    return square.intersected(QRectF(QPointF(0, 0), imageSize));
}

// Samples the picture around the point, works out the temperature and tint that would make that
// colour neutral and writes them. False means that nothing was changed: a parameter, the sample or
// a solution was missing. True is also the answer when the colour needed no change.
bool RVColorTemperatureEffectViewController::pickWhiteBalanceAt(QPointF point, const RVImageProcessorPtr& processor)
{
    const RVImageEffectPtr effect = viewModel() ? viewModel()->effect() : nullptr;
    if (!effect || !m_temperatureParameter || !m_tintParameter)
        return false;
    const QRectF rect = sampleRectForPoint(point, processor->cropDescription(), processor->imageSize());
    if (rect.isEmpty())
        return false;
    // The few pixels under the pipette as the picture shows them now.
    RVImagePtr sample;
    // The callback captures a local by reference and the result is read on the next line, so it
    // has to run before this call returns.
    processor->processImageRect(rect, rect.size(), false, [&sample](const RVRenderResult& r) { sample = r.image; });
    const auto seen = sample ? vesk::meanLinearColor(vesk::fromQImage(sample->CGImage())) : std::nullopt;
    if (!seen)
        return false;
    // The current values go in along with the colour, because the sample was rendered with them in
    // force. The results are written straight to the parameters, so they are in parameter units
    // and bypass valueMapper.
    const auto neutral = vesk::neutralizingWhiteBalance(
        effect->identifier().toStdString(), {m_temperatureParameter->value(), m_tintParameter->value()}, *seen);
    if (!neutral)
        return false;
    // Both values are one undo step; a colour that is already neutral makes none.
    const auto same = [](double a, double b) { return std::abs(a - b) < 1e-6; };
    if (!same(neutral->temperature, m_temperatureParameter->value()) || !same(neutral->tint, m_tintParameter->value())) {
        const auto doc = document();
        const RVHistoryManagerPtr history = doc ? doc->historyManager() : nullptr;
        if (history) {
            history->registerHistoryWithActionName(tr("White Balance: %1").arg(kCustom));
            // Opened after the step is registered and closed after both writes. Without a history
            // the values are still written, only not grouped.
            history->beginContinuousChange();
        }
        m_temperatureParameter->setValue(neutral->temperature);
        m_tintParameter->setValue(neutral->tint);
        if (history)
            history->endContinuousChange();
    }
    // Done even when the values stayed the same, so a pick moves the effect off a named preset.
    // The button still shows the first preset if the values are at their defaults.
    effect->setSelectedPresetId(kCustom);
    validateCollectionMenuWithIndex(-1);
    RV_LOG_DEBUG(QStringLiteral("white balance pipette: temperature %1, tint %2")
                     .arg(neutral->temperature, 0, 'f', 2)
                     .arg(neutral->tint, 0, 'f', 2));
    return true;
}
