/*
 * Fills one panel with two pages of parameter rows, lens correction and transform, and shows the
 * page of the mode being entered. Setting a view model makes or re-binds the rows, puts them into
 * their pages and then picks the page; from then on the document's mode notification picks it
 * again. Both pages live as long as the panel and are moved in and out of m_adjustersContainer
 * rather than rebuilt. Page and title follow the target mode, while reset and the highlight
 * notification follow the current one.
 */
#include "Controllers/RVLensEditor/RVLensAndTransformAdjustVC.h"

#include "Controllers/RVEffectViewController/RVEffectRowHeight.h"
#include "Controllers/RVParamViewController/RVParamViewController.h"
#include "Controllers/RVParamViewController/RVParamViewControllersFactory.h"

#include "Application/Document/Model/RVDocument.h"
#include "Common/Controls/RVButton.h"
#include "Service/Protocols/RVAppStateNotifications.h"
#include "Service/Protocols/RVAppStateProtocol.h"

#include "RVCore/Protocols/RVEffectParameterProtocol.h"
#include "RVCore/Protocols/RVImageEffectProtocol.h"
#include "RVCore/Protocols/RVLayerProtocol.h"
#include "RVCore/RVImageEffectID.h"
#include "RVServices/RVSLocalization.h"

#include <QLabel>
#include <QVBoxLayout>

namespace {
constexpr std::uint64_t kLensMode = 1007;
constexpr std::uint64_t kTransformMode = 1008;

// Depth first: a layer's own effects are tried before its sublayers, and the first match wins.
// Null entries are skipped, and a null layer gives null, so callers can pass on a missing layer
// unchecked.
RVImageEffectPtr findEffect(const RVLayerPtr& layer, const QString& identifier)
{
    if (!layer)
        return nullptr;
    for (const auto& e : layer->effects())
        if (e && e->identifier() == identifier)
            return e;
    for (const auto& sub : layer->subLayers())
        if (auto e = findEffect(sub, identifier))
            return e;
    return nullptr;
}
} // namespace

RVLensAndTransformAdjustVC::RVLensAndTransformAdjustVC(QObject* parent) : RVCustomEffectViewController(parent)
{
    // The pages are made here, without a parent, so that configureContainers can fill them before
    // the view is loaded.
    m_lensContainer = new QWidget;
    m_lensContainer->setObjectName(QStringLiteral("lensContainer"));
    m_transformContainer = new QWidget;
    m_transformContainer->setObjectName(QStringLiteral("transformContainer"));
}

// A page on show is a child of m_adjustersContainer and is destroyed along with it, so deleting
// just the parentless ones avoids a double delete. The pointers read null if a page has already
// gone.
RVLensAndTransformAdjustVC::~RVLensAndTransformAdjustVC()
{
    // Pages not shown have no parent.
    for (QWidget* page : {m_lensContainer.data(), m_transformContainer.data()})
        if (page && !page->parent())
            delete page;
}

void RVLensAndTransformAdjustVC::viewDidLoad()
{
    RVCustomEffectViewController::viewDidLoad();
    QWidget* content = contentView();
    auto* column = new QVBoxLayout(content);
    column->setContentsMargins(0, 4, 0, 4);
    column->setSpacing(2);
    auto* header = new QHBoxLayout;
    header->setContentsMargins(10, 0, 10, 0);
    m_titleLabel = new QLabel(content);
    m_titleLabel->setObjectName(QStringLiteral("titleLabel"));
    auto* resetButton = new RVButton(content);
    m_resetButton = resetButton;
    resetButton->setObjectName(QStringLiteral("resetButton"));
    resetButton->setText(RVSLocalization::localizedStringForKey(QStringLiteral("Reset")));
    connect(resetButton, &QAbstractButton::clicked, this, [this] { resetButtonClicked(); });
    header->addWidget(m_titleLabel, 1);
    header->addWidget(resetButton);
    column->addLayout(header);
    m_adjustersContainer = new QWidget(content);
    m_adjustersContainer->setObjectName(QStringLiteral("adjustersContainer"));
    auto* holder = new QVBoxLayout(m_adjustersContainer);
    holder->setContentsMargins(0, 0, 0, 0);
    column->addWidget(m_adjustersContainer, 1);
    // A view model set before the view was loaded could not choose a page, as validateViewToShow
    // returns early then; the choice is made up for here.
    validateViewToShow();
}

void RVLensAndTransformAdjustVC::setViewModel(const std::shared_ptr<RVEffectViewModel>& viewModel)
{
    // Ends the observation of the former document before the view model changes. If the new one
    // has no document, none takes its place.
    m_transitObservation = {};
    RVCustomEffectViewController::setViewModel(viewModel);
    if (const auto doc = document()) {
        QPointer<RVLensAndTransformAdjustVC> self(this);
        m_transitObservation = RVNotificationCenter::defaultCenter().observe(
            kRVTransitPostEnterNotification, doc->appStateSender(), [self](const RVNotification&) {
                // On entering any other mode the page stays as it was, so the panel does not
                // change its content while it is being put away.
                if (self && (self->mode(true) == kLensMode || self->mode(true) == kTransformMode))
                    self->validateViewToShow();
            });
    }
    // The order matters: configureContainers passes over a page whose row list is still empty, so
    // the rows have to exist first.
    configureControllers();
    configureContainers();
    validateViewToShow();
}

QSize RVLensAndTransformAdjustVC::preferredContentSize()
{
    // Loads the view, because m_titleLabel is only made in viewDidLoad.
    view();
    const auto pageHeight = [](const QList<QPointer<RVParamViewController>>& rows) {
        int height = 0;
        for (const auto& row : rows) {
            // Rows without a parameter of their index were hidden on purpose.
            const QWidget* v = row ? row->view() : nullptr;
            // A widget that was never shown also reports isHidden(), so that alone would drop the
            // rows of a page not yet on show. The extra attribute is set once setVisible has been
            // called, which singles out the rows that configureRows hid.
            if (v && !(v->testAttribute(Qt::WA_WState_ExplicitShowHide) && v->isHidden()))
                height += RVEffectRowHeight::of(row);
        }
        return height;
    };
    const int header = std::max(m_titleLabel->sizeHint().height(), m_resetButton ? m_resetButton->sizeHint().height() : 0);
    // The column's top and bottom margins and the spacing under the header.
    const int chrome = 4 + 2 + 4;
    // With a header of 24 and pages of 115 and 180, the height is 24 + 10 + 180 = 214 in both
    // modes.
    return {0, header + chrome + std::max(pageHeight(m_lensVCs), pageHeight(m_transformVCs))};
}

// True asks for the mode being entered, false for the one the machine is in now. Without a mode
// machine the answer is 0, which equals neither mode constant, so callers fall through to doing
// nothing.
std::uint64_t RVLensAndTransformAdjustVC::mode(bool target) const
{
    const auto doc = document();
    const auto state = modeMachineOf(doc ? doc->applicationState() : nullptr);
    if (!state)
        return 0;
    return target ? state->toMode() : state->currentMode();
}

RVImageEffectPtr RVLensAndTransformAdjustVC::lensCorrectionEffect() const
{
    return findEffect(viewModel() ? viewModel()->layer() : nullptr, RVImageEffectID::lensCorrection());
}

QList<RVEffectParameterPtr> RVLensAndTransformAdjustVC::lensParams() const
{
    const auto effect = lensCorrectionEffect();
    return effect ? effect->parameters() : QList<RVEffectParameterPtr>();
}

// Looks the transform up by identifier in the view model's layer and its sublayers, just as the
// lens correction is found. Without a view model or a match the list is empty.
QList<RVEffectParameterPtr> RVLensAndTransformAdjustVC::transformParams() const
{
    const auto effect = findEffect(viewModel() ? viewModel()->layer() : nullptr, RVImageEffectID::transform());
    return effect ? effect->parameters() : QList<RVEffectParameterPtr>();
}

void RVLensAndTransformAdjustVC::configureControllers()
{
    configureRows(m_lensVCs, lensParams(), true);
    configureRows(m_transformVCs, transformParams(), false);
}

// Makes the rows on the first call that has parameters and re-binds them by index on later ones.
// Keeping the row objects matters because their views already sit in a page, which
// configureContainers fills only once. With five rows and then three parameters, rows 0 to 2 are
// re-bound and rows 3 and 4 are hidden.
void RVLensAndTransformAdjustVC::configureRows(QList<QPointer<RVParamViewController>>& rows,
                                               const QList<RVEffectParameterPtr>& params, bool lens)
{
    const auto model = viewModel() ? viewModel()->mainModel() : nullptr;
    if (!rows.isEmpty()) {
        // Later filters re-bind the rows made for the first; a row without a parameter of its
        // index keeps its old one and is hidden.
        for (int i = 0; i < rows.size(); ++i) {
            if (!rows[i])
                continue;
            const bool has = i < params.size();
            rows[i]->setMainModel(model);
            if (has)
                rows[i]->setParameter(params[i]);
            // Besides hiding the spare rows, this explicit call is what preferredContentSize looks
            // for when it leaves them out of the height.
            rows[i]->view()->setVisible(has);
        }
        return;
    }
    QPointer<RVLensAndTransformAdjustVC> self(this);
    for (const auto& p : params) {
        auto* row = qobject_cast<RVParamViewController*>(RVParamViewControllersFactory::controllerForParameter(p));
        if (!row)
            continue;
        // The panel owns the rows through this parent; the lists hold only weak pointers.
        row->setParent(this);
        row->setMainModel(model);
        if (!lens || p->identifier() == u"Distortion")
            row->setHighlightedCallback([self](bool highlighted) {
                if (self)
                    self->postHighlighted(highlighted);
            });
        rows << row;
    }
}

void RVLensAndTransformAdjustVC::postHighlighted(bool highlighted)
{
    // The current mode is asked, not the target, so a press made while another mode is still
    // current posts nothing.
    const std::uint64_t current = mode(false);
    if (current != kLensMode && current != kTransformMode)
        return;
    if (const auto doc = document())
        RVNotificationCenter::defaultCenter().post(kRVSliderViewHighlightedNotification, doc->notificationSender(),
                                                   {{QStringLiteral("highlighted"), highlighted}});
}

void RVLensAndTransformAdjustVC::configureContainers()
{
    // A filled page has children and is left alone. That is enough after a change of view model,
    // since its rows were re-bound in place.
    if (m_lensContainer->children().isEmpty() && !m_lensVCs.isEmpty())
        configureParamsContainer(m_lensContainer, m_lensVCs);
    if (m_transformContainer->children().isEmpty() && !m_transformVCs.isEmpty())
        configureParamsContainer(m_transformContainer, m_transformVCs);
}

void RVLensAndTransformAdjustVC::configureParamsContainer(QWidget* page, const QList<QPointer<RVParamViewController>>& rows)
{
    qDeleteAll(page->findChildren<QWidget*>(Qt::FindDirectChildrenOnly));
    // Rows stacked top to bottom without gaps, each as wide as the page.
    auto* stack = new QVBoxLayout(page);
    stack->setContentsMargins(0, 0, 0, 0);
    stack->setSpacing(0);
    for (int i = 0; i < rows.size(); ++i) {
        if (!rows[i])
            continue;
        QWidget* v = rows[i]->view();
        // The number is the index in the list, so a missing row leaves a gap: view_0, view_2.
        v->setObjectName(QStringLiteral("view_%1").arg(i));
        stack->addWidget(v);
    }
    // Takes up the spare height, so that the rows of the shorter page stay at the top instead of
    // spreading out.
    stack->addStretch(1);
}

void RVLensAndTransformAdjustVC::validateViewToShow()
{
    if (!isViewLoaded())
        return;
    validateTitleLabel();
    const std::uint64_t target = mode(true);
    if (target == kLensMode)
        showLensController();
    else if (target == kTransformMode)
        showTransformController();
}

void RVLensAndTransformAdjustVC::validateTitleLabel()
{
    // Every mode but lens correction gives the transform title, including 0 for no mode machine.
    m_titleLabel->setText(RVSLocalization::localizedStringForKey(mode(true) == kLensMode ? QStringLiteral("Lens Correction")
                                                                                           : QStringLiteral("Transform")));
}

// Swaps the page on show for the given one. Loading the view comes first, as viewDidLoad makes the
// container and the QVBoxLayout that the cast relies on. Asking for the page already on show is
// fine: it is taken out and put back.
void RVLensAndTransformAdjustVC::showPage(QWidget* page)
{
    view();
    auto* holder = static_cast<QVBoxLayout*>(m_adjustersContainer->layout());
    for (QWidget* shown : m_adjustersContainer->findChildren<QWidget*>(Qt::FindDirectChildrenOnly)) {
        holder->removeWidget(shown);
        shown->hide();
        // Detached rather than deleted, since the page will be shown again. Without a parent it is
        // the destructor's to delete.
        shown->setParent(nullptr);
    }
    page->setParent(m_adjustersContainer);
    holder->addWidget(page);
    // setParent hides a widget, so show() has to follow it.
    page->show();
}

void RVLensAndTransformAdjustVC::showLensController() { showPage(m_lensContainer); }

void RVLensAndTransformAdjustVC::showTransformController() { showPage(m_transformContainer); }

void RVLensAndTransformAdjustVC::resetButtonClicked() { reset(); }

// Resets the whole parameter list of the current mode's effect, including parameters that have no
// row. In other modes the list is empty and nothing happens.
void RVLensAndTransformAdjustVC::reset()
{
    const std::uint64_t current = mode(false);
    const QList<RVEffectParameterPtr> params =
        current == kLensMode ? lensParams() : current == kTransformMode ? transformParams() : QList<RVEffectParameterPtr>();
    for (const auto& p : params)
        if (p)
            p->reset();
}
