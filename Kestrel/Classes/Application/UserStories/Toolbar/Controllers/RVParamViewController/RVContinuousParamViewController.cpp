/*
 * Binds a slider to a parameter in both directions. Slider changes pass through writeVisibleValue,
 * which maps them to the parameter's range and writes them inside a continuous-change bracket;
 * parameter notifications map the value back and refresh the slider. The event filter records
 * whether the mouse is down, which decides if the bracket stays open between writes. endDrag is
 * the common end of a drag and also clears the clipping state in the document's overlay pixels
 * manager.
 */
#include "Controllers/RVParamViewController/RVContinuousParamViewController.h"

#include "Common/Controls/RVCorvaneSliderView.h"
#include "Service/Protocols/RVAppStateProtocol.h"
#include "Service/Services/RVKeyboardListener.h"
#include "Service/Services/RVOverlayPixelsManager.h"
#include "RVCore/Protocols/RVEffectParameterProtocol.h"
#include "Controllers/RVAdjustViewController/RVEffectViewModel.h"
#include "Controllers/RVParamViewController/RVParamNumberFormatter.h"

#include "RVFoundation/RVLog.h"

#include <QEvent>
#include <QVBoxLayout>

#include <cmath>

namespace {
// Linear mapping; an empty or non-finite source range answers the target minimum.
double mapped(double x, double oldMin, double oldMax, double newMin, double newMax)
{
    // For example, 0.5 in -1..1 mapped to -100..100 gives 1.5 * 200 / 2 - 100 = 50. Input outside
    // the source range is extrapolated, not clamped.
    const double span = oldMax - oldMin;
    if (!std::isfinite(x) || !std::isfinite(span) || span == 0.0)
        return newMin;
    const double out = (x - oldMin) * (newMax - newMin) / span + newMin;
    return std::isfinite(out) ? out : newMin;
}
} // namespace

RVContinuousParamViewController::RVContinuousParamViewController(const RVEffectParameterPtr& parameter, QObject* parent)
    : RVParamViewController(parameter, QStringLiteral("RVContinuousParamViewController"), parent)
{
    // Loads the view at once so that the slider exists from construction on; a virtual call made
    // here cannot reach overrides of a subclass.
    view();
}

RVContinuousParamViewController::~RVContinuousParamViewController()
{
    // Without this, a controller destroyed during a drag would leave the parameter in continuous
    // change and the overlay flag set.
    endDrag();
}

QFont RVContinuousParamViewController::sliderFont()
{
    // Built on the first call, not at program start, because a QFont needs the QGuiApplication to
    // exist.
    static const QFont font = [] {
        QFont f(QStringLiteral("SF UI Text"));
        f.setPixelSize(11);
        return f;
    }();
    return font;
}

QWidget* RVContinuousParamViewController::loadView()
{
    auto* view = new QWidget;
    view->setObjectName(nibName());
    auto* layout = new QVBoxLayout(view);
    layout->setContentsMargins(8, 0, 8, 0);
    m_slider = new RVCorvaneSliderView(view);
    m_slider->setObjectName(QStringLiteral("sliderView"));
    // An event filter runs before the slider's own handling, so m_pressed is already set when a
    // press makes the slider report a value.
    m_slider->installEventFilter(this);
    layout->addWidget(m_slider);
    view->setFixedHeight(kPreferredHeight);
    return view;
}

void RVContinuousParamViewController::viewDidLoad()
{
    configureSlider();
}

double RVContinuousParamViewController::visibleMin() const
{
    const auto p = parameter();
    return p ? p->visibleMin() : 0.0;
}

double RVContinuousParamViewController::visibleMax() const
{
    const auto p = parameter();
    return p ? p->visibleMax() : 0.0;
}

double RVContinuousParamViewController::visibleParamValueFromValue(double value) const
{
    const auto p = parameter();
    if (!p)
        return 0.0;
    return mapped(value, p->minValue(), p->maxValue(), visibleMin(), visibleMax());
}

double RVContinuousParamViewController::paramValueFromVisibleValue(double visibleValue) const
{
    const auto p = parameter();
    if (!p)
        return 0.0;
    return mapped(visibleValue, visibleMin(), visibleMax(), p->minValue(), p->maxValue());
}

void RVContinuousParamViewController::setHandleBlackPixels(bool handle)
{
    if (handle == m_handleBlackPixels)
        return;
    m_handleBlackPixels = handle;
    configureSliderValueBlocks();
}

void RVContinuousParamViewController::setHandleWhitePixels(bool handle)
{
    if (handle == m_handleWhitePixels)
        return;
    m_handleWhitePixels = handle;
    configureSliderValueBlocks();
}

void RVContinuousParamViewController::setHighlightedCallback(std::function<void(bool)> block)
{
    // The block is moved into the base class, so the slider must be given the stored copy and not
    // the emptied argument.
    RVParamViewController::setHighlightedCallback(std::move(block));
    if (m_slider)
        m_slider->setHighlightedCallback(highlightedCallback());
}

void RVContinuousParamViewController::configureSlider()
{
    if (!m_slider)
        return;
    // Must come before the slider takes on another parameter, so that an open history step is
    // closed first, even when there is no new parameter.
    endDrag();
    const auto p = parameter();
    if (!p)
        return;
    m_slider->setNumberFormatter(RVParamNumberFormatter::formatterFor(p->numberFormat(), p->numberMultiplier()));
    m_slider->setTitle(p->name());
    m_slider->setMinValue(visibleMin());
    m_slider->setMaxValue(visibleMax());
    // The default is the parameter's own, not mapped.
    m_slider->setDefaultValue(p->defaultValue());
    m_slider->setValue(visibleParamValueFromValue(p->value()));
    m_slider->setTitleFont(sliderFont());
    m_slider->setValueFont(sliderFont());
    m_slider->setGradientColors(p->gradientColors());
    m_slider->setGradientColorsPositions({});
    m_slider->setHotkeyChangeStep(p->identifier() == u"Exposure" ? 1.0 : 0.0);
    m_slider->setHighlightedCallback(highlightedCallback());
    configureSliderValueBlocks();
}

void RVContinuousParamViewController::configureSliderValueBlocks()
{
    if (!m_slider)
        return;
    // The slider keeps these callbacks, so they hold a guarded pointer that turns null if the
    // controller is destroyed first.
    QPointer<RVContinuousParamViewController> self(this);
    m_slider->setSliderDidChangeValueBlock([self](double v) {
        if (self)
            self->writeVisibleValue(v);
    });
    m_slider->setSliderDidEndChangingValueBlock([self](double) {
        if (self)
            self->endDrag();
    });
}

void RVContinuousParamViewController::writeVisibleValue(double visibleValue)
{
    const auto p = parameter();
    if (!p)
        return;
    if (m_handleBlackPixels || m_handleWhitePixels)
        setClipping(true);
    const double value = paramValueFromVisibleValue(visibleValue);
    if (m_slider)
        RV_LOG_DEBUG(QStringLiteral("slider %1 reads %2").arg(p->name(), m_slider->displayedValueText()));
    // While the mouse is down, the first value opens the bracket and later ones reuse it: three
    // moves give one true, three setValue calls and one false from endDrag. A press that changes
    // nothing opens no bracket.
    if (m_pressed) {
        // One bracket for the whole drag: the history records one step at release.
        if (!m_inBracket) {
            m_inBracket = true;
            m_bracketParameter = p;
            p->setInContinuousChange(true);
        }
        p->setValue(value);
        return;
    }
    // With no button held, such as a change that does not come from the mouse, each value gets a
    // bracket of its own.
    p->setInContinuousChange(true);
    p->setValue(value);
    p->setInContinuousChange(false);
}

// May run more than once for a drag, from the slider's end callback and from the queued call after
// release; a second run finds m_inBracket false and does not close the bracket again.
void RVContinuousParamViewController::endDrag()
{
    m_pressed = false;
    if (m_inBracket) {
        m_inBracket = false;
        // Closes the bracket on the parameter that opened it, because parameter() may already
        // return a different one. The field is emptied before the call.
        if (const auto p = std::exchange(m_bracketParameter, nullptr))
            p->setInContinuousChange(false);
    }
    if (m_handleBlackPixels || m_handleWhitePixels)
        setClipping(false);
}

void RVContinuousParamViewController::setClipping(bool dragging)
{
    const auto model = mainModel();
    if (!model)
        return;
    const auto document = model;
    const auto state = document ? document->appState() : nullptr;
    if (!state)
        return;
    RVOverlayPixelsManager& manager = state->overlayPixelsManager();
    // Runs for each value written, but the keyboard is resynchronized only while neither flag is
    // set, which is at the start of a drag.
    if (dragging) {
        // An Option press the window's own key handling kept from the listener still counts.
        if (!manager.blackOverlaySliderIsDragging() && !manager.whiteOverlaySliderIsDragging())
            RVKeyboardListener::sharedInstance().resynchronize();
        // Black takes precedence when both handles are enabled, so one slider raises a single
        // flag.
        if (m_handleBlackPixels)
            manager.setBlackOverlaySliderIsDragging(true);
        else if (m_handleWhitePixels)
            manager.setWhiteOverlaySliderIsDragging(true);
        return;
    }
    manager.setWhiteOverlaySliderIsDragging(false);
    manager.setBlackOverlaySliderIsDragging(false);
}

bool RVContinuousParamViewController::eventFilter(QObject* watched, QEvent* event)
{
    if (watched == m_slider) {
        // Qt delivers the second press of a double click as MouseButtonDblClick, so a drag begun
        // that way has to count as a press too.
        if (event->type() == QEvent::MouseButtonPress || event->type() == QEvent::MouseButtonDblClick)
            m_pressed = true;
        else if (event->type() == QEvent::MouseButtonRelease) {
            // The slider reports the end itself; a release it did not track still closes the step.
            const bool result = RVParamViewController::eventFilter(watched, event);
            // The slider has not handled the release yet. Ending now would clear m_pressed, and a
            // last value reported on release would become a second history step. The queued call
            // runs afterwards and is dropped if the controller is destroyed.
            if (m_pressed || m_inBracket)
                QMetaObject::invokeMethod(this, [this] { endDrag(); }, Qt::QueuedConnection);
            return result;
        }
    }
    return RVParamViewController::eventFilter(watched, event);
}

void RVContinuousParamViewController::parameterValueDidChange(const RVNotification&)
{
    // Reads the parameter's current value, so the notification's content is not needed.
    if (m_slider && parameter())
        m_slider->setValue(visibleParamValueFromValue(parameter()->value()));
}

void RVContinuousParamViewController::parameterValueReset(const RVNotification& n)
{
    parameterValueDidChange(n);
}

void RVContinuousParamViewController::parameterDisable(const RVNotification& notification)
{
    if (m_slider)
        m_slider->setDisabled(notification.userInfo.value(kRVParameterUserInfo).toBool());
}
