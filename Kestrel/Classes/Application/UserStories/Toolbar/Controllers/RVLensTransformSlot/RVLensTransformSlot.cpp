/*
 * Opens and closes a space above the filter rows for the lens and transform editor, driven by the
 * mode machine. Each mode entered reaches appTransitPostEnter, which shows or hides the slot; both
 * ways go through slide, which animates the container's height and holds the mode transition
 * meanwhile. The editor is made on the first showing and kept, getting a fresh view model from the
 * active layer when there is a suitable one. Whatever changes the slot's height or the list's size
 * ends in placeCover, which lays out the editor and the cover over the rows.
 */
#include "Controllers/RVLensTransformSlot/RVLensTransformSlot.h"

#include "Controllers/RVAdjustViewController/RVEffectViewModel.h"
#include "Controllers/RVCustomEffectViewController/RVCustomEffectViewController.h"
#include "Controllers/RVEffectViewController/RVEffectViewController.h"
#include "Controllers/RVFiltersVCFactory/RVFiltersVCFactory.h"
#include "Controllers/RVOutlineFooterViewController/RVShownBoxLog.h"

#include "RVCore/Protocols/RVLayerWithLensProtocol.h"
#include "RVCore/Protocols/RVImageProcessorProtocol.h"
#include "RVServices/Views/RVSOutlineView.h"
#include "RVServices/Views/RVSViewController.h"
#include "Service/Protocols/RVAppStateNotifications.h"
#include "Service/Protocols/RVModes.h"
#include "Service/Protocols/RVTransitTag.h"
#include "Service/Protocols/RVAppStateProtocol.h"

#include "RVFoundation/RVLog.h"
#include "RVServices/Views/RVSSliderView.h"

#include <QEvent>
#include <QLabel>
#include <QScrollArea>
#include <QScrollBar>
#include <QWidget>

namespace {
const RVModeList kLensModes{RVModeFilterLensCorrection, RVModeFilterTransform};

// The cover over the rows: takes the pointer (arrow cursor) and the wheel from them.
class RVArrowCover : public QWidget {
public:
    explicit RVArrowCover(QWidget* parent) : QWidget(parent)
    {
        setObjectName(QStringLiteral("disableView"));
        // A QWidget subclass does not paint a style sheet background without this attribute. The
        // sheet selects by object name, so the name and the selector have to stay the same. The
        // alpha of 191 out of 255 makes the cover about 75% opaque.
        setAttribute(Qt::WA_StyledBackground);
        setStyleSheet(QStringLiteral("#disableView { background: rgba(22, 28, 35, 191); }"));
        setCursor(Qt::ArrowCursor);
        resize(10, 10);
    }

protected:
    bool event(QEvent* e) override
    {
        switch (e->type()) {
        case QEvent::Wheel:
        case QEvent::MouseButtonPress:
        case QEvent::MouseButtonRelease:
        case QEvent::MouseButtonDblClick:
        case QEvent::MouseMove:
            // Accepting and returning true ends the event here; an ignored mouse or wheel event
            // would go on to the list view, the cover's parent.
            e->accept();
            return true;
        default:
            return QWidget::event(e);
        }
    }
};
} // namespace

RVLensTransformSlot::RVLensTransformSlot(QWidget* listView, RVSOutlineView* outline, QObject* parent)
    : QObject(parent), m_listView(listView), m_outline(outline)
{
    m_container = new QWidget(listView);
    m_container->setObjectName(QStringLiteral("additionalFiltersContainer"));
    m_container->setFixedHeight(0);
    // The container and the list view are watched for size and layout changes, the outline's
    // viewport for the wheel; eventFilter tells them apart by the watched object.
    m_container->installEventFilter(this);
    RVShownBoxLog::watch(m_container, QStringLiteral("filter list: "), QStringLiteral("lens and transform slot"));
    if (listView)
        listView->installEventFilter(this);
    if (outline && outline->viewport())
        outline->viewport()->installEventFilter(this);
}

RVLensTransformSlot::~RVLensTransformSlot()
{
    // Stopped first, while the members its callbacks use are still alive.
    m_animation.stop();
    // QScrollArea owns the widget given to it. Taking the view back leaves it to the editor, so
    // that the scroll area does not delete it as well when the container goes.
    if (m_editor && m_editor->isViewLoaded() && m_scroll)
        m_scroll->takeWidget();
    delete m_editor;
}

int RVLensTransformSlot::slotHeight() const { return m_container ? m_container->height() : 0; }

void RVLensTransformSlot::setMainModel(const std::shared_ptr<RVMainModelProtocol>& model)
{
    // The same model is passed over only while its observation is in place; otherwise it is
    // observed anew.
    if (model == m_mainModel.lock() && (m_transitObservation || !model))
        return;
    m_mainModel = model;
    m_transitObservation.reset();
    if (model)
        m_transitObservation = RVNotificationCenter::defaultCenter().observe(
            kRVTransitPostEnterNotification, model->appStateSender(), [this](const RVNotification&) { appTransitPostEnter(); });
    // Before the first showing there is no editor and the cast gives null; the editor then gets
    // the model in configureLensTransformControllerForShowing.
    if (auto* editor = qobject_cast<RVEffectViewController*>(m_editor))
        editor->setMainModel(model);
}

void RVLensTransformSlot::appTransitPostEnter()
{
    const auto doc = m_mainModel.lock();
    const auto state = modeMachineOf(doc ? doc->appState() : nullptr);
    if (!state)
        return;
    // From another mode to 1007 the slot opens. From 1007 to 1008 neither branch runs: the slot
    // stays open and the editor changes its own page. On to any other mode it closes.
    if (state->isToMode(kLensModes) && !state->isFromMode(kLensModes))
        showLensCorrectionPanel();
    else if (!state->isToMode(kLensModes))
        hideAdditionalFilterAnimated(true);
}

void RVLensTransformSlot::configureLensTransformView()
{
    // Runs once, on the first showing; later showings reuse the editor and its scroll area.
    if (m_editor || !m_container)
        return;
    m_editor = RVFiltersVCFactory::makeEditorForIdentifier(kEditorIdentifier);
    m_scroll = new QScrollArea(m_container);
    m_scroll->setObjectName(QStringLiteral("lensCorrectionScroll"));
    m_scroll->setFrameShape(QFrame::NoFrame);
    m_scroll->setWidgetResizable(true);
    m_scroll->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    m_scroll->setWidget(m_editor->view());
    auto* line = new QWidget(m_container);
    line->setObjectName(QStringLiteral("lensCorrectionTopLine"));
    line->setAttribute(Qt::WA_StyledBackground);
    line->setStyleSheet(QStringLiteral("background: black;"));
    line->setGeometry(0, 0, m_container->width(), 1);
    line->raise();
    // Made inside a container that may already be on screen.
    m_scroll->show();
    line->show();
}

void RVLensTransformSlot::configureLensTransformControllerForShowing()
{
    const auto model = m_mainModel.lock();
    auto* editor = qobject_cast<RVEffectViewController*>(m_editor);
    if (editor)
        editor->setMainModel(model);
    const auto doc = model;
    const RVImageProcessorPtr processor = doc ? doc->imageProcessor() : nullptr;
    const RVLayerPtr active = processor ? processor->activeLayer() : nullptr;
    // A null active layer fails this cast too, so no separate check is needed.
    if (!dynamic_cast<RVLayerWithLensProtocol*>(active.get()))
        return;   // the editor keeps its previous view model
    const RVLayerPtr develop = active->developLayer();
    if (!editor || !develop || develop->effects().isEmpty())
        return;
    auto viewModel = std::make_shared<RVEffectViewModel>(doc);
    viewModel->setLayer(develop);
    // The view model is given the first effect, which the check above makes sure exists. The lens
    // and transform panel finds its own effects by identifier through the layer instead.
    viewModel->setEffect(develop->effects().first());
    editor->setViewModel(viewModel);
}

int RVLensTransformSlot::editorHeight() const
{
    if (!m_editor)
        return 0;
    // A custom editor (the lens panel) answers through its view's size hint, as in the tool area;
    // the generic editor sums its rows.
    const auto* editor = qobject_cast<const RVEffectViewController*>(m_editor);
    const bool generic = editor && !qobject_cast<const RVCustomEffectViewController*>(m_editor);
    const int wanted = generic ? editor->preferredHeight() : m_editor->view()->sizeHint().height();
    // A tall editor scrolls inside the slot; the rows keep part of the list.
    const int room = m_listView ? std::max(120, m_listView->height() * 6 / 10) : wanted;
    // In a list 800 high the room is 480, so an editor wanting 600 gets 480 and scrolls, while one
    // wanting 300 gets 300. In a list 100 high the floor of 120 applies.
    return std::clamp(wanted, 1, room);
}

void RVLensTransformSlot::showLensCorrectionPanel()
{
    // Set before the slide, because the end of the slide derives the priority from it.
    m_shown = true;
    configureLensTransformView();
    configureLensTransformControllerForShowing();
    m_editor->view()->adjustSize();
    // Raised before the slide starts. On hiding, the priority stays at 999 until the slide has
    // ended and validateFiltersConstraint lowers it to 1.
    m_priority = 999;
    slide(slotHeight(), editorHeight(), kSlideDuration);
    validateFitersContainer();
}

void RVLensTransformSlot::hideAdditionalFilterAnimated(bool animated)
{
    if (!m_shown)
        return;
    m_shown = false;
    // Starts from the present height, so hiding a slot that is still opening at 140 goes from 140
    // to 0 without a jump.
    slide(slotHeight(), 0, animated ? kSlideDuration : 0);
    validateFitersContainer();
}

void RVLensTransformSlot::slide(int from, int to, double duration)
{
    m_animation.stop();   // the previous slide's hold goes with it
    const auto doc = m_mainModel.lock();
    // The machine is remembered weakly, so the slide does not keep it alive. The end releases this
    // same machine, even if the model was replaced in between.
    std::weak_ptr<RVModeMachineProtocol> state = modeMachineOf(doc ? doc->appState() : nullptr);
    const QString tag = RV_TRANSIT_TAG;
    if (const auto held = state.lock())
        held->transitRetain(tag);
    QPointer<RVLensTransformSlot> self(this);
    m_animation.start(
        duration, [self, from, to](double t) {
            // Opening from 0 to 300 gives 150 at an eased value of 0.5; closing from 300 to 0
            // gives 150 there too.
            if (self)
                self->setSlotHeight(int(std::lround(from + (to - from) * RVTimedAnimation::easeOut(t))));
        },
        [self, to, state, tag](bool) {
            if (self) {
                // Sets the end height outright, so that it does not depend on the last step or its
                // rounding.
                self->setSlotHeight(to);
                self->validateFiltersConstraint();
                self->logShownControls();
            }
            // Stands outside the check on self: the hold has to be released even when the slot is
            // gone, or the transition would stay held.
            if (const auto held = state.lock())
                held->transitRelease(tag);
        });
}

void RVLensTransformSlot::logShownControls()
{
    // Where the editor's title and sliders are on the screen, for reading a session's log.
    QStringList controls;
    if (m_shown && m_editor && m_editor->isViewLoaded()) {
        auto box = [](const QString& name, QWidget* w) {
            const QRect r(w->mapToGlobal(QPoint(0, 0)), w->size());
            return QStringLiteral("%1 [%2,%3 %4x%5]").arg(name).arg(r.x()).arg(r.y()).arg(r.width()).arg(r.height());
        };
        for (QLabel* title : m_editor->view()->findChildren<QLabel*>(QStringLiteral("titleLabel")))
            if (title->isVisible())
                controls << box(QStringLiteral("title ") + title->text(), title);
        for (RVSSliderView* slider : m_editor->view()->findChildren<RVSSliderView*>())
            if (slider->isVisible())
                controls << box(slider->title(), slider);
    }
    RV_LOG_DEBUG(QStringLiteral("lens slot controls: ") + controls.join(QStringLiteral("; ")));
}

void RVLensTransformSlot::setSlotHeight(int height)
{
    if (!m_container)
        return;
    m_container->setFixedHeight(std::max(0, height));
    // The editor and the cover are both placed from the container's height, so they must follow
    // each step of the slide.
    placeCover();
}

void RVLensTransformSlot::validateFitersContainer()
{
    const auto doc = m_mainModel.lock();
    const auto state = modeMachineOf(doc ? doc->appState() : nullptr);
    // The target mode decides. Without a mode machine, m_shown stands in, which both callers set
    // beforehand.
    const bool lensMode = state ? state->isToMode(kLensModes) : m_shown;
    if (!lensMode) {
        if (m_outline)
            m_outline->verticalScrollBar()->setEnabled(true);
        // Deleting clears the QPointer, which also lets the wheel through again in eventFilter. It
        // does nothing if there is no cover.
        delete m_disableView;
        return;
    }
    if (m_outline)
        m_outline->verticalScrollBar()->setEnabled(false);
    if (!m_disableView && m_listView)
        m_disableView = new RVArrowCover(m_listView);
    placeCover();
    if (m_disableView)
        m_disableView->show();
}

void RVLensTransformSlot::placeCover()
{
    if (m_container && m_scroll) {
        const int h = editorHeight();
        // The editor keeps its full height and is aligned to the slot's bottom edge. With a slot
        // of 100 and an editor of 300 it sits at -200, so it appears to come down from above as
        // the slot opens.
        m_scroll->setGeometry(0, m_container->height() - h, m_container->width(), h);
        for (QWidget* line : m_container->findChildren<QWidget*>(QStringLiteral("lensCorrectionTopLine"), Qt::FindDirectChildrenOnly)) {
            line->setGeometry(0, 0, m_container->width(), 1);
            line->raise();
        }
    }
    if (!m_disableView || !m_outline || !m_container)
        return;
    // From 10 points up under the editor down to the bottom of the rows.
    const QRect rows = m_outline->geometry();
    // QRect::bottom() is the last row inside, hence the + 1. A container at y 40 with height 300
    // ends at 340, so the cover starts at 330; with the rows ending at 800 it is 470 high.
    const int top = m_container->geometry().bottom() + 1 - 10;
    m_disableView->setGeometry(rows.x(), top, rows.width(), std::max(0, rows.bottom() + 1 - top));
    m_disableView->raise();
}

bool RVLensTransformSlot::eventFilter(QObject* watched, QEvent* event)
{
    // The events are only watched and still reach their widget. This catches size and layout
    // changes that come from outside a slide, such as a resized list.
    if ((watched == m_listView || watched == m_container) && (event->type() == QEvent::Resize || event->type() == QEvent::LayoutRequest))
        placeCover();
    // The rows do not scroll while the editor is shown.
    if (m_outline && watched == m_outline->viewport() && event->type() == QEvent::Wheel && m_disableView)
        return true;
    return QObject::eventFilter(watched, event);
}
