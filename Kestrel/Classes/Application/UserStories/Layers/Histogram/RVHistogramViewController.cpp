/*
 * Builds the histogram panel and keeps its clipping buttons, the application's view state and the
 * image processor in step. A button press only writes to the view state; the resulting
 * notification updates the processor, and the buttons are then set again from the processor's
 * flags. A change of the document's thumbnail feeds a new picture to the histogram view. Pointer
 * entry and exit decide which buttons and number cells are visible.
 */
#include "RVHistogramViewController.h"

#include "Application/Document/Model/RVDocumentProtocol.h"
#include "Application/Protocols/RVDocumentNotification.h"
#include "Common/Helpers/GXCommon.h"
#include "Service/Protocols/RVAppStateNotifications.h"
#include "Service/Protocols/RVAppStateProtocol.h"

#include "RVCore/Protocols/RVImageProcessorProtocol.h"
#include "RVCore/RVCoreNotifications.h"
#include "RVFoundation/RVLog.h"

#include <QEvent>
#include <QHash>
#include <QGridLayout>
#include <QVBoxLayout>

namespace {
// The one colour argument fills both %1 places: it is the glyph's colour while the button is off
// and the background while it is on.
QToolButton* clipButton(QWidget* parent, const QString& name, const QString& text, const QString& color)
{
    auto* button = new QToolButton(parent);
    button->setObjectName(name);
    button->setCheckable(true);
    button->setText(text);
    button->setFixedSize(16, 16);
    button->setStyleSheet(QStringLiteral("QToolButton { color: %1; border: 1px solid #4a525c; background: #1b1f25; }"
                                         "QToolButton:checked { background: %1; color: #1b1f25; }")
                              .arg(color));
    return button;
}
} // namespace

RVHistogramViewController::RVHistogramViewController(QObject* parent) : RVViewController(parent) {}

std::shared_ptr<RVDocumentProtocol> RVHistogramViewController::document() const
{
    return RVDocumentOf(mainModel());
}

QWidget* RVHistogramViewController::loadView()
{
    auto* view = new QWidget;
    view->setObjectName(QStringLiteral("RVHistogramViewController"));
    view->setAttribute(Qt::WA_StyledBackground);
    view->setAttribute(Qt::WA_Hover);
    const QColor background = GXCommon::uiPropertiesColorForKey(QStringLiteral("RVHistogramViewBackgroundColorKey"))
                                  .value_or(QColor(0x15, 0x18, 0x1d));
    view->setStyleSheet(QStringLiteral("#RVHistogramViewController { background: %1; }").arg(background.name()));
    // Enter and Leave events of the panel arrive in eventFilter(), which passes them to
    // setPointerInside().
    view->installEventFilter(this);
    auto* column = new QVBoxLayout(view);
    column->setContentsMargins(8, 6, 8, 4);
    column->setSpacing(2);
    auto* stack = new QWidget(view);
    auto* grid = new QGridLayout(stack);
    grid->setContentsMargins(0, 0, 0, 0);
    m_histogramView = new RVHistogramView(stack);
    m_histogramView->setMinimumHeight(90);
    // The histogram and the dimming overlay below take the same grid cells, two rows by three
    // columns, so that they lie on top of each other.
    grid->addWidget(m_histogramView, 0, 0, 2, 3);
    m_shadowsButton = clipButton(stack, QStringLiteral("shadowsClipButton"), QStringLiteral("\u25E3"), QStringLiteral("#3c7cff"));
    m_highlightsButton = clipButton(stack, QStringLiteral("highlightsClipButton"), QStringLiteral("\u25E5"), QStringLiteral("#ff3c3c"));
    grid->addWidget(m_shadowsButton, 0, 0, Qt::AlignLeft | Qt::AlignTop);
    grid->addWidget(m_highlightsButton, 0, 2, Qt::AlignRight | Qt::AlignTop);
    m_dimming = new QWidget(stack);
    m_dimming->setObjectName(QStringLiteral("dimmingView"));
    m_dimming->setAttribute(Qt::WA_StyledBackground);
    m_dimming->setStyleSheet(QStringLiteral("background: rgba(0,0,0,110);"));
    // The overlay covers the whole histogram; without this attribute it would swallow the clicks
    // that change the histogram's type.
    m_dimming->setAttribute(Qt::WA_TransparentForMouseEvents);
    grid->addWidget(m_dimming, 0, 0, 2, 3);
    m_dimming->hide();
    // The overlay was created after the buttons and would be stacked above them, so they are
    // lifted over it again.
    m_shadowsButton->raise();
    m_highlightsButton->raise();
    column->addWidget(stack, 1);
    m_numbersBar = new RVNumbersBarView(view);
    m_numbersBar->setFixedHeight(20);
    connect(m_histogramView, &RVHistogramView::histogramImageChanged, this, [this] {
        // Where the histogram is and how much of it is lit, for reading a session's log.
        const QImage bitmap = m_histogramView->histogramImage();
        // Counts the pixels that are not fully transparent. Together with the content hash it
        // tells in the log whether two histograms differ.
        qint64 lit = 0;
        for (int y = 0; y < bitmap.height(); ++y)
            for (int x = 0; x < bitmap.width(); ++x)
                lit += qAlpha(bitmap.pixel(x, y)) ? 1 : 0;
        const QRect box(m_histogramView->mapToGlobal(QPoint(0, 0)), m_histogramView->size());
        const size_t hash = qHashBits(bitmap.constBits(), size_t(bitmap.sizeInBytes()));
        RV_LOG_DEBUG(QStringLiteral("histogram shown [%1,%2 %3x%4] lit %5 hash %6")
                         .arg(box.x()).arg(box.y()).arg(box.width()).arg(box.height()).arg(lit).arg(qulonglong(hash)));
    });
    m_numbersBar->selectedCellCountDidChange = [this](int count) { selectedCellCountDidChange(count); };
    column->addWidget(m_numbersBar);

    connect(m_shadowsButton, &QToolButton::toggled, this, [this](bool on) { toggleShadowsPeak(on); });
    connect(m_highlightsButton, &QToolButton::toggled, this, [this](bool on) { toggleHighlightsPeak(on); });
    // Runs once both buttons exist. The toggled handlers are already connected, but
    // validateClippingButtons() blocks the signals, so taking over the initial state writes
    // nothing back.
    validateClippingButtons();
    return view;
}

void RVHistogramViewController::setMainModel(const std::shared_ptr<RVMainModelProtocol>& model)
{
    RVViewController::setMainModel(model);
    // Loads the view first, because thumbnailDidChange() does nothing while there is no histogram
    // view.
    view();
    // Shows a thumbnail the document already has, without waiting for the next change
    // notification.
    thumbnailDidChange();
}

RVNotificationObserverList RVHistogramViewController::notificationObserversForMainModel()
{
    RVNotificationObserverList records;
    const auto doc = document();
    if (!doc)
        return records;
    // The clipping mode is heard from the document's application state sender, the thumbnail from
    // the document's own sender, so other documents do not reach this panel through a valid
    // sender.
    records << RVNotificationObserver::instanceWithTarget(
        this, [this](const RVNotification& n) { appStateClippedPixelsModeDidChange(n.userInfo); },
        kRVClippedPixelsModeDidChangeNotification, doc->appStateSender());
    records << RVNotificationObserver::instanceWithTarget(
        this, [this](const RVNotification&) { thumbnailDidChange(); }, kRVProcessedThumbnailDidChange, doc->notificationSender());
    records << RVViewController::notificationObserversForMainModel();
    return records;
}

void RVHistogramViewController::thumbnailDidChange()
{
    // The view goes with its window before the controller stops hearing the document.
    const auto doc = document();
    // A document without a thumbnail leaves the histogram as it is. Passing the same picture
    // object again is cheap, since setImage() ignores it.
    if (doc && doc->processedThumbnail() && m_histogramView)
        m_histogramView->setImage(doc->processedThumbnail());
}

// Carries the view state's clipping flags over to the processor. Only the keys present in the info
// are applied: a message with just kRVColdPixelsShownKey leaves the hot pixel flag alone, and one
// with neither key causes no redraw.
void RVHistogramViewController::appStateClippedPixelsModeDidChange(const QVariantMap& info)
{
    const auto doc = document();
    const auto p = doc ? doc->imageProcessor() : nullptr;
    if (!p)
        return;
    bool changed = false;
    if (info.contains(kRVColdPixelsShownKey)) {
        p->setShowColdPixels(info.value(kRVColdPixelsShownKey).toBool());
        changed = true;
    }
    if (info.contains(kRVHotPixelsShownKey)) {
        p->setShowHotPixels(info.value(kRVHotPixelsShownKey).toBool());
        changed = true;
    }
    if (changed) {
        // Has to follow the setters above, as the buttons take their checked state from the
        // processor.
        validateClippingButtons();
        p->setNeedsDisplay();   // the canvas paints the clipped pixels
    }
}

// Writes to the view state and not to the processor, which follows in
// appStateClippedPixelsModeDidChange(). Without a document or a view state the press has no
// further effect.
void RVHistogramViewController::toggleShadowsPeak(bool pushed)
{
    const auto doc = document();
    if (const auto view = viewStateOf(doc ? doc->appState() : nullptr))
        view->setColdPixelsShown(pushed);
}

void RVHistogramViewController::toggleHighlightsPeak(bool pushed)
{
    const auto doc = document();
    if (const auto view = viewStateOf(doc ? doc->appState() : nullptr))
        view->setHotPixelsShown(pushed);
}

void RVHistogramViewController::validateClippingButtons()
{
    // The guarded pointer is null before the view is loaded and again after the view is destroyed.
    if (!m_shadowsButton)
        return;
    const auto doc = document();
    const auto p = doc ? doc->imageProcessor() : nullptr;
    for (QToolButton* b : {m_shadowsButton.data(), m_highlightsButton.data()})
        b->setEnabled(m_histogramEnabled);
    // setChecked() emits toggled when the state changes, which would run the toggle methods and
    // write the value back to the view state. The blockers prevent that loop until the method
    // ends.
    const QSignalBlocker a(m_shadowsButton), b(m_highlightsButton);
    // Without a processor both buttons are shown as off.
    m_shadowsButton->setChecked(p && p->showColdPixels());
    m_highlightsButton->setChecked(p && p->showHotPixels());
    // The buttons show while the pointer is over the panel, and stay while they are on.
    for (QToolButton* button : {m_highlightsButton.data(), m_shadowsButton.data()})
        button->setVisible(m_histogramEnabled && (m_pointerInside || button->isChecked()));
}

// Expects a loaded view, since the numbers bar is used without a check. The position is stored
// even while the histogram is disabled, so validateClippingButtons() can use it once the histogram
// is enabled again.
void RVHistogramViewController::setPointerInside(bool inside)
{
    m_pointerInside = inside;
    if (m_histogramEnabled)
        inside ? m_numbersBar->showUnactiveNumbersBarCells() : m_numbersBar->hideUnactiveNumbersBarCells();
    validateClippingButtons();
}

bool RVHistogramViewController::eventFilter(QObject* watched, QEvent* event)
{
    if (watched == view() && (event->type() == QEvent::Enter || event->type() == QEvent::Leave))
        setPointerInside(event->type() == QEvent::Enter);
    // The event is passed on and not consumed, so the panel still handles it itself.
    return RVViewController::eventFilter(watched, event);
}

void RVHistogramViewController::selectedCellCountDidChange(int count)
{
    // The histogram is darkened as soon as one zone cell is selected and cleared again at a count
    // of 0.
    m_dimming->setVisible(count > 0);
}

void RVHistogramViewController::resetHistogram() { m_numbersBar->resetCells(); }

// Call it with the view loaded: any real change goes straight to the child views.
void RVHistogramViewController::setHistogramEnabled(bool enabled)
{
    if (enabled == m_histogramEnabled)
        return;
    m_histogramEnabled = enabled;
    // In the histogram view this flag only stops clicks from changing the type; bitmaps are still
    // computed and painted.
    m_histogramView->setHistogramEnabled(enabled);
    m_numbersBar->hide();
    validateClippingButtons();
}
