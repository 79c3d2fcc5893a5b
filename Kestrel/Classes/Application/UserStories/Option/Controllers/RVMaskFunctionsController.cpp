/*
 * Builds a row of mask buttons and two sliders and connects them to the mask of the layer being
 * edited. All four buttons go through one method, which performs a document reaction chosen by its
 * mark, while the sliders write density and feather straight into the mask. The mask is looked up
 * afresh from the main model at each use instead of being stored, so a change goes to the layer
 * edited at that moment. Loading the view and setting a model on a loaded view both refresh the
 * Paste button and the sliders.
 */
#include "RVMaskFunctionsController.h"

#include "RVOptionBarKit.h"

#include "Application/DocumentActions/RVDocumentMaskCommands.h"
#include "Application/DocumentActions/Reactions/RVDocumentReactions.h"
#include "Common/Controls/RVCorvaneSliderView.h"
#include "RVServices/RVSLocalization.h"

#include "RVCore/Protocols/RVImageProcessorProtocol.h"
#include "RVCore/Protocols/RVLayerProtocol.h"
#include "RVCore/Protocols/RVMaskProtocol.h"
#include "RVCore/RVCoreNotifications.h"

#include <cmath>

namespace {
// Follows document, processor, layer and mask, and gives null as soon as one of them is missing,
// so callers need a single check.
RVMaskPtr editedMask(const std::shared_ptr<RVMainModelProtocol>& document)
{
    const RVImageProcessorPtr processor = document ? document->imageProcessor() : nullptr;
    const RVLayerPtr layer = processor ? processor->editedLayer() : nullptr;
    return layer ? layer->mask() : nullptr;
}
} // namespace

void RVMaskFunctionsController::setMainModel(const std::shared_ptr<RVMainModelProtocol>& model)
{
    // The base class takes the model first because both refreshes below read it through
    // mainModel(). Before the view is loaded there is nothing to refresh, and viewDidLoad does the
    // same work later.
    RVViewController::setMainModel(model);
    if (isViewLoaded()) {
        validateBtnPaste();
        configureSliders();
    }
}

RVNotificationObserverList RVMaskFunctionsController::notificationObserversForMainModel()
{
    const auto model = mainModel();
    // Redrawn as soon as the engine finishes.
    return {RVNotificationObserver::instanceWithTarget(
        this, [this](const RVNotification&) { if (isViewLoaded()) view()->update(); },
        RVImageProcessorDidEndProcessingNotification, model ? model->imageProcessorSender() : nullptr)};
}

QWidget* RVMaskFunctionsController::loadView()
{
    QHBoxLayout* row = nullptr;
    QWidget* strip = RVOptionBarKit::makeStrip(nullptr, &row);
    strip->setObjectName(QStringLiteral("maskFunctions"));
    row->setContentsMargins(0, 0, 0, 0);
    struct Entry {
        const char* title;
        const char* name;
        void (RVMaskFunctionsController::*action)(RVAbstractButton*);
    };
    for (const Entry& e : {Entry{"Invert", "maskInvertButton", &RVMaskFunctionsController::btnInvertPressed},
                           Entry{"Fill", "maskFillButton", &RVMaskFunctionsController::btnFillPressed},
                           Entry{"Copy", "maskCopyButton", &RVMaskFunctionsController::btnCopyPressed},
                           Entry{"Paste", "maskPasteButton", &RVMaskFunctionsController::btnPastePressed}}) {
        RVAbstractButton* button = RVOptionBarKit::makeButton(QString::fromLatin1(e.title), QString::fromLatin1(e.name), strip);
        // The entry belongs to a temporary list that is gone after the loop, so the method pointer
        // is copied for the click handler to capture by value.
        const auto action = e.action;
        connect(button, &QAbstractButton::clicked, this, [this, button, action] { (this->*action)(button); });
        row->addWidget(button);
        // Paste is the one button remembered, because its enabled state depends on the layer and
        // is worked out again later.
        if (std::string_view(e.name) == "maskPasteButton")
            m_btnPaste = button;
    }
    auto* container = new QWidget(strip);
    container->setObjectName(QStringLiteral("featherDensidyContainer"));
    auto* sliders = new QHBoxLayout(container);
    sliders->setContentsMargins(0, 0, 0, 0);
    m_sliderViewDensity = new RVCorvaneSliderView(container);
    m_sliderViewDensity->setObjectName(QStringLiteral("sliderViewDensity"));
    m_sliderViewDensity->setTitle(RVSLocalization::localizedStringForKey(QStringLiteral("Density")));
    m_sliderViewDensity->setMinValue(0);
    m_sliderViewDensity->setMaxValue(100);
    m_sliderViewDensity->setDefaultValue(RVMaskProtocol::kDefaultDensity);
    m_sliderViewFeather = new RVCorvaneSliderView(container);
    m_sliderViewFeather->setObjectName(QStringLiteral("sliderViewFeather"));
    m_sliderViewFeather->setTitle(RVSLocalization::localizedStringForKey(QStringLiteral("Feather")));
    m_sliderViewFeather->setMinValue(0);
    m_sliderViewFeather->setMaxValue(10);
    // The default has to be on the slider's scale, so the mask's default feather is divided just
    // as its current value is in configureSliders().
    m_sliderViewFeather->setDefaultValue(RVMaskProtocol::kDefaultFeather / kFeatherScale);
    for (RVCorvaneSliderView* slider : {m_sliderViewDensity.data(), m_sliderViewFeather.data()}) {
        slider->setFixedWidth(110);
        sliders->addWidget(slider);
    }
    row->addWidget(container);
    return strip;
}

void RVMaskFunctionsController::viewDidLoad()
{
    validateBtnPaste();
    configureSliders();
}

// Runs one mask command for the edited layer. The button is disabled while the command is
// performed, then enabled and released even when there was no layer to work on. The sender may be
// null, in which case just the command runs.
void RVMaskFunctionsController::btnPressed(RVAbstractButton* sender, std::int64_t mark)
{
    const auto doc = mainModel();
    const RVImageProcessorPtr processor = doc ? doc->imageProcessor() : nullptr;
    if (sender)
        sender->setEnabled(false);
    if (processor && processor->editedLayer())
        RVDocumentReactions::perform(doc, mark, RVDocumentReactions::layerObject(processor->editedLayer()));
    if (sender) {
        sender->setEnabled(true);
        sender->setPushed(false);
    }
}

void RVMaskFunctionsController::btnInvertPressed(RVAbstractButton* sender) { btnPressed(sender, RVDocumentReactions::kMaskInvert); }
void RVMaskFunctionsController::btnFillPressed(RVAbstractButton* sender) { btnPressed(sender, RVDocumentReactions::kMaskFill); }
void RVMaskFunctionsController::btnPastePressed(RVAbstractButton* sender) { btnPressed(sender, RVDocumentReactions::kMaskPaste); }

void RVMaskFunctionsController::btnCopyPressed(RVAbstractButton* sender)
{
    btnPressed(sender, RVDocumentReactions::kMaskCopy);
    // A copy can change whether there is a mask this layer can take, so Paste is checked again
    // once the command has returned.
    validateBtnPaste();
}

void RVMaskFunctionsController::validateBtnPaste()
{
    if (!m_btnPaste)
        return;
    const auto doc = mainModel();
    const RVImageProcessorPtr processor = doc ? doc->imageProcessor() : nullptr;
    const RVLayerPtr layer = processor ? processor->editedLayer() : nullptr;
    // Only a mask this layer can take: one of the same image size.
    m_btnPaste->setEnabled(layer && RVDocumentMaskCommands::canPaste(layer));
}

// Loads the sliders from the edited mask, or with the defaults when there is none, and installs
// the handlers that write changes back. It can be called repeatedly: each call sets the values and
// handlers anew.
void RVMaskFunctionsController::configureSliders()
{
    if (!m_sliderViewDensity || !m_sliderViewFeather)
        return;
    const RVMaskPtr mask = editedMask(mainModel());
    m_sliderViewDensity->setValue(mask ? mask->density() : RVMaskProtocol::kDefaultDensity);
    // The feather reads on a scale of about 100 while the slider runs to 10.
    m_sliderViewFeather->setNumberFormatter([](double value) { return QString::number(std::lround(value * 9.99)); });
    // A mask feather of 50 puts the slider at 5. The change handler multiplies by the same factor,
    // so the two must stay in step.
    m_sliderViewFeather->setValue((mask ? mask->feather() : RVMaskProtocol::kDefaultFeather) / kFeatherScale);
    // The sliders hold the handlers and may outlive the controller, so the handlers check this
    // guarded pointer before using it.
    QPointer<RVMaskFunctionsController> self(this);
    // The edited layer is looked up again on every change.
    m_sliderViewDensity->setSliderDidChangeValueBlock([self](double value) {
        if (const RVMaskPtr m = self ? editedMask(self->mainModel()) : nullptr)
            m->setDensity(value);
    });
    m_sliderViewFeather->setSliderDidChangeValueBlock([self](double value) {
        // Back to the mask's scale: a slider value of 2.5 is stored as a feather of 25. Without a
        // mask the change is dropped.
        if (const RVMaskPtr m = self ? editedMask(self->mainModel()) : nullptr)
            m->setFeather(value * kFeatherScale);
    });
}
