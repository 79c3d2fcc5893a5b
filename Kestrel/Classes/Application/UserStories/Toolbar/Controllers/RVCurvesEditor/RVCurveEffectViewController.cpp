/*
 * Edits an effect's tone curves one at a time over a faded histogram of the processed thumbnail.
 * One index ties the parts together: the channel button, the entry in m_curves, the effect's
 * parameter and the histogram type. Edits go from the curve view into m_curves and then into the
 * parameter's optional data; changes of a parameter come back the other way and reach the view
 * through validateSourceCurve. The view model can be set before or after the view is loaded, as
 * the updates skip views that don't exist yet.
 */
#include "Controllers/RVCurvesEditor/RVCurveEffectViewController.h"

#include "Controllers/RVCurvesEditor/RVCurveView.h"
#include "Controllers/RVOutlineFooterViewController/RVShownBoxLog.h"
#include "Histogram/RVHistogramView.h"

#include "Application/Document/Model/RVDocumentProtocol.h"
#include "Application/Protocols/RVDocumentNotification.h"
#include "Common/Controls/RVButton.h"
#include "RVCore/Protocols/RVEffectParameterProtocol.h"
#include "RVCore/Protocols/RVToneCurveOptionalData.h"
#include "RVCore/Protocols/RVImageEffectProtocol.h"
#include "RVCore/RVCoreNotifications.h"
#include "RVFoundation/RVScheduler.h"
#include "RVServices/RVSLocalization.h"

#include <QGraphicsOpacityEffect>
#include <QHBoxLayout>
#include <QVBoxLayout>

RVCurveEffectViewController::RVCurveEffectViewController(QObject* parent) : RVEffectViewController(parent)
{
    setObjectName(QStringLiteral("RVCurveEffectViewController"));
}

RVCurveEffectViewController::~RVCurveEffectViewController() = default;

// The order has to match the channel buttons and the effect's parameters. Other indexes give an
// invalid colour.
QColor RVCurveEffectViewController::colorForCurveAtIndex(int index)
{
    switch (index) {
    case 0: return QColor(Qt::white);
    case 1: return QColor(Qt::red);
    case 2: return QColor(Qt::green);
    case 3: return QColor(Qt::blue);
    default: return {};
    }
}

QWidget* RVCurveEffectViewController::loadView()
{
    auto* view = new QWidget;
    view->setObjectName(QStringLiteral("RVCurveEffectViewController"));
    view->setFixedHeight(kPreferredHeight);
    auto* column = new QVBoxLayout(view);
    // 5 + 222 (box and adjusters) + 4 + 22 (buttons) + 5: the editor's height.
    column->setContentsMargins(0, 5, 0, 5);
    column->setSpacing(4);

    // The histogram sits under the curve box, the same size and place.
    auto* stack = new QWidget;
    m_curveView = new RVCurveView(stack);
    // The curve view is made first because the stack takes its size from it.
    stack->setFixedSize(m_curveView->size());
    m_histogramView = new RVHistogramView(stack);
    const QRectF box = RVCurveView::curveBounds();
    // The view's y axis points up, so the corner with the greatest y becomes the top left one in
    // widget coordinates.
    const QPointF topLeft = m_curveView->widgetPointFromView(QPointF(box.left(), box.top() + box.height()));
    // These are the curve view's coordinates used in the stack; they agree because the curve view
    // lies at the stack's origin.
    m_histogramView->setGeometry(QRect(topLeft.toPoint(), box.size().toSize()));
    auto* fade = new QGraphicsOpacityEffect(m_histogramView);
    fade->setOpacity(0.5);
    m_histogramView->setGraphicsEffect(fade);
    // The histogram was created later and would otherwise lie above the curves.
    m_curveView->raise();
    RVShownBoxLog::watch(m_curveView, QStringLiteral("curves editor: "), QStringLiteral("curve view"));
    column->addWidget(stack, 0, Qt::AlignHCenter);

    auto* buttons = new QHBoxLayout;
    buttons->setSpacing(4);
    buttons->addStretch();
    const char* titles[4] = {"RGB", "Red", "Green", "Blue"};
    for (int i = 0; i < 4; ++i) {
        auto* button = new RVButton;
        button->setObjectName(QStringLiteral("curvesChannelButton%1").arg(i));
        button->setText(RVSLocalization::localizedStringForKey(QString::fromLatin1(titles[i]), QString()));
        // Pure red, green and blue are already at full brightness, so lighter(150) lowers their
        // saturation and gives paler text. RGB gets a light grey instead of the curve's white.
        button->setFontColor(i == 0 ? QColor(220, 220, 220) : colorForCurveAtIndex(i).lighter(150));
        button->setFixedSize(48, 22);
        QObject::connect(button, &QAbstractButton::clicked, this, [this, button] { changeCurve(button); });
        buttons->addWidget(button);
        m_buttons << button;
    }
    buttons->addStretch();
    column->addLayout(buttons);
    return view;
}

void RVCurveEffectViewController::viewDidLoad()
{
    m_curveView->setAction([this](RVCurveView* v) { curveChanged(v); });
    m_curveView->setInteractionHandler([this](bool began) { curveInteraction(began); });
    // Has to agree with the button pushed on the next line, since validateSelectedCurve later
    // derives the index from the pushed button.
    m_sourceCurveIndex = 0;
    m_buttons.first()->setPushed(true);
    m_histogramView->setCurveHistogram(true);
    m_histogramView->setType(m_sourceCurveIndex);
    validateSourceCurve();
    QPointer<RVCurveEffectViewController> self(this);
    // The first image is fetched on a later turn of the main queue, and the controller can be gone
    // by then.
    RVScheduler::main().async([self] {
        if (self)
            self->imageDidChange();
    });
}

void RVCurveEffectViewController::setViewModel(const std::shared_ptr<RVEffectViewModel>& model)
{
    RVEffectViewController::setViewModel(model);
    const auto doc = mainModel();
    const void* sender = doc ? doc->notificationSender() : nullptr;
    // Compared by sender, so a new view model of the same document keeps the observation it has.
    if (sender != m_thumbnailSender) {
        m_thumbnailSender = sender;
        m_thumbnailObservation.reset();
        if (sender)
            m_thumbnailObservation = RVNotificationCenter::defaultCenter().observe(
                kRVProcessedThumbnailDidChange, sender, [this](const RVNotification&) { imageDidChange(); });
        // The next notification comes only with the next thumbnail, so the present one is shown
        // now.
        if (isViewLoaded())
            imageDidChange();
    }
    const RVImageEffectPtr effect = model ? model->effect() : nullptr;
    // Curves are read again only for another effect; changes within the same one arrive through
    // effectViewModelEffectParameterDidChange.
    if (effect != m_effect) {
        m_effect = effect;
        rebuildCurves();
    }
}

// Null without an effect or outside the parameter list, so callers test the result.
RVEffectParameterPtr RVCurveEffectViewController::parameterAtIndex(int index) const
{
    const auto parameters = m_effect ? m_effect->parameters() : QList<RVEffectParameterPtr>();
    return index >= 0 && index < parameters.size() ? parameters[index] : nullptr;
}

void RVCurveEffectViewController::rebuildCurves()
{
    // One curve for each parameter in the same order, so an index means the same in both lists.
    m_curves.clear();
    if (m_effect)
        for (const RVEffectParameterPtr& parameter : m_effect->parameters())
            m_curves << RVToneCurve::curveWithParameter(parameter.get());
    validateSourceCurve();
}

void RVCurveEffectViewController::effectViewModelEffectParameterDidChange(RVEffectViewModel* model, const QVariantMap& info)
{
    RVEffectViewController::effectViewModelEffectParameterDidChange(model, info);
    const auto parameter = info.value(kRVChangedParameterUserInfoKey).value<RVEffectParameterPtr>();
    if (!parameter || !m_effect)
        return;
    const int index = int(m_effect->parameters().indexOf(parameter));
    // indexOf gives -1 for a parameter of another effect. The upper bound covers a parameter added
    // since the curves were built.
    if (index < 0 || index >= m_curves.size())
        return;
    m_curves[index] = RVToneCurve::curveWithParameter(parameter.get());
    validateSourceCurve();
}

void RVCurveEffectViewController::validateSourceCurve()
{
    // rebuildCurves can come here before the view is loaded; viewDidLoad calls this again.
    if (!m_curveView)
        return;
    QList<RVToneCurvePtr> others;
    QList<QColor> colors;
    for (int i = 0; i < m_curves.size(); ++i)
        if (i != m_sourceCurveIndex) {
            // With index 1 selected out of four, curves 0, 2 and 3 go in as white, green and blue.
            // Both lists grow together, so each colour belongs to the curve at its position.
            others << m_curves[i];
            colors << colorForCurveAtIndex(i);
        }
    m_curveView->setAdditionalCurves(others, colors);
    // Without an effect the list is empty and the view gets no curve.
    const bool valid = m_sourceCurveIndex >= 0 && m_sourceCurveIndex < m_curves.size();
    m_curveView->setToneCurve(valid ? m_curves[m_sourceCurveIndex] : nullptr);
    m_curveView->setCurveColor(colorForCurveAtIndex(m_sourceCurveIndex));
    if (m_histogramView)
        m_histogramView->setType(m_sourceCurveIndex);
}

void RVCurveEffectViewController::curveChanged(RVCurveView* view)
{
    if (!view)
        return;
    const RVToneCurvePtr curve = view->toneCurve();
    curve->setIsEdited(true);
    const RVEffectParameterPtr parameter = parameterAtIndex(m_sourceCurveIndex);
    if (!parameter || m_sourceCurveIndex >= m_curves.size())
        return;
    // Stored before the parameter is written, so code that reacts to the write already finds the
    // new curve here.
    m_curves[m_sourceCurveIndex] = curve;
    parameter->setOptionalData(curve->optionalData(), kRVOptionalDataTypeToneCurve);
}

void RVCurveEffectViewController::curveInteraction(bool began)
{
    // One gesture is one undo step.
    if (began) {
        // The parameter is kept from the start of the gesture, so the end reaches the same one
        // even if the channel or effect changed meanwhile.
        m_interacting = parameterAtIndex(m_sourceCurveIndex);
        if (m_interacting)
            m_interacting->setInContinuousChange(true);
    } else if (m_interacting) {
        // The member is emptied before the call, so anything the call sets off sees the gesture as
        // over. An end without a beginning does nothing.
        const RVEffectParameterPtr parameter = std::move(m_interacting);
        m_interacting.reset();
        parameter->setInContinuousChange(false);
    }
}

void RVCurveEffectViewController::changeCurve(RVButton* sender)
{
    // The buttons' pushed states hold the selection, so all are released before one is pushed.
    for (RVButton* button : std::as_const(m_buttons))
        button->setPushed(false);
    if (sender)
        sender->setPushed(true);
    validateSelectedCurve();
}

void RVCurveEffectViewController::validateSelectedCurve()
{
    // Falls back to the first curve when no button is pushed, as after changeCurve with a null
    // sender.
    m_sourceCurveIndex = 0;
    for (int i = 0; i < m_buttons.size(); ++i)
        if (m_buttons[i]->pushed()) {
            m_sourceCurveIndex = i;
            break;
        }
    validateSourceCurve();
}

void RVCurveEffectViewController::imageDidChange()
{
    const auto doc = RVDocumentOf(mainModel());
    // Without a thumbnail the histogram keeps the image it had.
    if (m_histogramView && doc && doc->processedThumbnail())
        m_histogramView->setImage(doc->processedThumbnail());
}
