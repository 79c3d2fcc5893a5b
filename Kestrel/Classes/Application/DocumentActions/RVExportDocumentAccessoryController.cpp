/*
 * Offers the package options as checkboxes for the save panel and shows an estimated package size
 * that follows them. Each accepted click updates a flag, stores it in the user defaults and, for
 * history and resources, in the document, then starts a new estimate. The estimate is gathered
 * through callbacks: history size first, then the thumbnail's JPEG, then the information file. A
 * running number marks the latest estimate, so late answers to older ones are dropped.
 */
#include "RVExportDocumentAccessoryController.h"

#include "Application/Document/Model/RVDocument.h"
#include "Application/Document/Package/RVDocumentPackageFormat.h"
#include "Application/Document/Package/RVDocumentPackageWriter.h"

#include "RVCore/Protocols/RVHistoryManagerProtocol.h"
#include "RVCore/Protocols/RVImageProcessorProtocol.h"
#include "RVCore/Protocols/RVImageProtocol.h"
#include "RVFoundation/RVLog.h"
#include "RVFoundation/RVScheduler.h"
#include "RVFoundation/RVUserDefaults.h"
#include "RVServices/RVSApplication.h"
#include "RVServices/RVSLocalization.h"

#include <QCheckBox>
#include <QEvent>
#include <QFileInfo>
#include <QLabel>
#include <QLocale>
#include <QStyle>
#include <QStyleOptionButton>
#include <QVBoxLayout>

namespace {
QString localized(const char* text)
{
    return RVSLocalization::localizedStringForKey(QString::fromUtf8(text));
}
} // namespace

RVExportDocumentAccessoryController::RVExportDocumentAccessoryController(const std::shared_ptr<RVDocument>& mainModel)
    : RVExportDocumentAccessoryController(mainModel, RVSApplication::launchMode())
{
}

// Takes the launch mode as an argument, so a caller can choose it instead of using the
// application's own.
RVExportDocumentAccessoryController::RVExportDocumentAccessoryController(const std::shared_ptr<RVDocument>& mainModel,
                                                                         std::uint64_t launchMode)
    : m_document(mainModel), m_launchMode(launchMode)
{
    if (mainModel) {
        m_fullHistory = mainModel->needSaveFullHistory();
        m_keepOriginalResources = !mainModel->deleteOrigResources();
    }
    // Read from the package writer rather than the document, because rememberWinCompatible stores
    // this choice in the user defaults alone.
    m_winCompatible = RVDocumentPackageWriter::isWinCompatibleEnabled();
}

RVExportDocumentAccessoryController::~RVExportDocumentAccessoryController()
{
    // A view never installed in a panel is still ours.
    if (m_view && !m_view->parent())
        delete m_view;
}

// Decides whether the resources box is free to change. Plug-in mode or the Windows option is each
// enough to lock it.
bool RVExportDocumentAccessoryController::canLeaveOutOriginalResources() const
{
    return m_launchMode != RVLaunchModePlugin && !m_winCompatible;
}

// Builds the widget on the first call and returns the same one afterwards. The checkbox and label
// getters go through here, so asking for one of them also builds the view, stores any forced
// choice and starts an estimate.
QWidget* RVExportDocumentAccessoryController::view()
{
    if (m_view)
        return m_view;
    m_view = new QWidget;
    m_view->setObjectName(QStringLiteral("RVExportDocumentAccessoryView"));
    m_view->installEventFilter(this);
    auto* layout = new QVBoxLayout(m_view);
    m_fullHistoryBox = new QCheckBox(localized("Save full history"), m_view);
    m_fullHistoryBox->setObjectName(QStringLiteral("saveHistoryButton"));
    m_originalResourcesBox = new QCheckBox(localized("Save original resources"), m_view);
    m_originalResourcesBox->setObjectName(QStringLiteral("saveOrigResButton"));
    m_winCompatibleBox = new QCheckBox(localized("Compatible with the Windows version"), m_view);
    m_winCompatibleBox->setObjectName(QStringLiteral("winCompatibleButton"));
    m_sizeLabel = new QLabel(m_view);
    m_sizeLabel->setObjectName(QStringLiteral("documentSizeTextField"));
    for (QWidget* w : std::initializer_list<QWidget*>{m_fullHistoryBox, m_originalResourcesBox, m_winCompatibleBox,
                                                      m_sizeLabel})
        layout->addWidget(w);

    // A host's file must reopen on its own, and so must a package for the other platform: both
    // keep the original's resources, and the next panel starts so.
    if (!canLeaveOutOriginalResources()) {
        m_keepOriginalResources = true;
        rememberOriginalResources();
    }
    // Ticked before the signals are connected, so the starting states do not run the handlers and
    // are not written back as if the user had chosen them.
    m_fullHistoryBox->setChecked(m_fullHistory);
    m_winCompatibleBox->setChecked(m_winCompatible);
    connect(m_fullHistoryBox, &QCheckBox::toggled, this, [this](bool on) {
        m_fullHistory = on;
        rememberFullHistory();
        estimateSize();
    });
    connect(m_originalResourcesBox, &QCheckBox::toggled, this, [this](bool on) {
        // A disabled box takes no clicks, but setChecked from code still emits toggled, so the
        // lock is enforced here too.
        if (!canLeaveOutOriginalResources()) {
            updateControls();   // the box stays ticked while the resources must go along
            return;
        }
        m_keepOriginalResources = on;
        rememberOriginalResources();
        estimateSize();
    });
    connect(m_winCompatibleBox, &QCheckBox::toggled, this, [this](bool on) {
        // Set before updateControls runs, which reads it through canLeaveOutOriginalResources.
        // Turning the option off frees the resources box but does not bring back its earlier
        // state: with resources off, ticking and unticking this option leaves them on.
        m_winCompatible = on;
        rememberWinCompatible();
        if (on) {
            m_keepOriginalResources = true;
            rememberOriginalResources();
        }
        updateControls();
        estimateSize();
    });
    updateControls();
    estimateSize();
    return m_view;
}

void RVExportDocumentAccessoryController::rememberFullHistory()
{
    if (const auto document = m_document.lock())
        document->setNeedSaveFullHistory(m_fullHistory);
    RVUserDefaults& defaults = RVUserDefaults::standard();
    defaults.setValue(RVDocumentPackage::kSaveHistoryKey, m_fullHistory);
    defaults.synchronize();
}

// The flag says keep while the document and the stored setting say delete, so the value is
// inverted for both: keeping the resources stores false.
void RVExportDocumentAccessoryController::rememberOriginalResources()
{
    if (const auto document = m_document.lock())
        document->setDeleteOrigResources(!m_keepOriginalResources);
    RVUserDefaults& defaults = RVUserDefaults::standard();
    defaults.setValue(RVDocumentPackage::kDeleteOrigResourcesKey, !m_keepOriginalResources);
    defaults.synchronize();
}

void RVExportDocumentAccessoryController::rememberWinCompatible()
{
    RVUserDefaults& defaults = RVUserDefaults::standard();
    defaults.setValue(RVDocumentPackage::kWinCompatibleDocumentKey, m_winCompatible);
    defaults.synchronize();
}

bool RVExportDocumentAccessoryController::eventFilter(QObject* watched, QEvent* event)
{
    if (watched == m_view && event->type() == QEvent::Show)
        QMetaObject::invokeMethod(this, [this] { logControls(); }, Qt::QueuedConnection);
    return QObject::eventFilter(watched, event);
}

void RVExportDocumentAccessoryController::logControls() const
{
    for (const QCheckBox* box : {m_fullHistoryBox.data(), m_originalResourcesBox.data(), m_winCompatibleBox.data()}) {
        if (!box || !box->isVisible())
            continue;
        // The box's tick, which a click toggles (the row is wider than its label).
        QStyleOptionButton option;
        option.initFrom(box);
        // The style gives the tick's rectangle in the box's own coordinates; its centre is mapped
        // to the screen for the log.
        const QPoint centre = box->mapToGlobal(box->style()->subElementRect(QStyle::SE_CheckBoxIndicator, &option, box).center());
        RV_LOG_DEBUG(QStringLiteral("control %1 at %2,%3").arg(box->objectName()).arg(centre.x()).arg(centre.y()));
        RV_LOG_DEBUG(QStringLiteral("save accessory %1 %2%3")
                         .arg(box->objectName(), box->isChecked() ? QStringLiteral("ticked") : QStringLiteral("unticked"),
                              box->isEnabled() ? QString() : QStringLiteral(" disabled")));
    }
}

QCheckBox* RVExportDocumentAccessoryController::fullHistoryCheckBox()
{
    return view() ? m_fullHistoryBox.data() : nullptr;
}

QCheckBox* RVExportDocumentAccessoryController::originalResourcesCheckBox()
{
    return view() ? m_originalResourcesBox.data() : nullptr;
}

QCheckBox* RVExportDocumentAccessoryController::winCompatibleCheckBox()
{
    return view() ? m_winCompatibleBox.data() : nullptr;
}

QLabel* RVExportDocumentAccessoryController::sizeLabel()
{
    return view() ? m_sizeLabel.data() : nullptr;
}

// Brings the resources box in line with the flags; does nothing until the view has been built.
void RVExportDocumentAccessoryController::updateControls()
{
    if (!m_originalResourcesBox)
        return;
    // Without the blocker, setChecked would emit toggled, and the handler would store the value
    // and start another estimate, or call back into this method while the box is locked.
    const QSignalBlocker quiet(m_originalResourcesBox);
    m_originalResourcesBox->setChecked(keepsOriginalResources());
    m_originalResourcesBox->setEnabled(canLeaveOutOriginalResources());
}

// Starts a new size estimate for the current options. Without a document or a history there is
// nothing to measure, so the label is cleared and no size is signalled.
void RVExportDocumentAccessoryController::estimateSize()
{
    const auto document = m_document.lock();
    const auto history = document ? document->historyManager() : nullptr;
    if (!history) {
        if (m_sizeLabel)
            m_sizeLabel->clear();
        return;
    }
    // Each estimate takes the next number. If the user toggles a box while estimate 4 is pending,
    // the new one is 5, and the answer to 4 no longer matches and is ignored.
    const int estimate = ++m_estimate;
    if (m_sizeLabel)
        m_sizeLabel->setText(localized("Estimated size: calculating..."));
    // A package that keeps the original holds its copy, which the history may not have cached yet.
    qint64 original = 0;
    const QString originalPath = document->originalImagePath();
    if (keepsOriginalResources() && !originalPath.isEmpty() && history->cachedPathForTextureWithPath(originalPath).isEmpty())
        original = QFileInfo(originalPath).size();
    // The answers may come after the panel and its controller are gone; the guarded pointer is
    // then null and they are dropped.
    QPointer<RVExportDocumentAccessoryController> self(this);
    history->historySizeInBytesAllSteps(m_fullHistory, keepsOriginalResources(), [self, estimate, original](int64_t history) {
        if (!self || estimate != self->m_estimate)
            return;
        // A history of 40,000,000 bytes and an uncached original of 12,000,000 give 52,000,000
        // here; a thumbnail of 50,000 and an information file of 4,000 bring the shown total to
        // 52,054,000.
        const int64_t bytes = history + original;
        self->withThumbnailBytes([self, estimate, bytes](int64_t thumbnail) {
            // Checked again because the thumbnail may have taken a render, during which a newer
            // estimate can have started.
            if (self && estimate == self->m_estimate)
                self->showEstimate(bytes + thumbnail + self->infoFileBytes());
        });
    });
}

void RVExportDocumentAccessoryController::withThumbnailBytes(std::function<void(int64_t bytes)> done)
{
    // The package carries the edit's thumbnail beside the history: its JPEG is made once per panel.
    if (m_thumbnailBytes >= 0) {
        // Zero or more is a finished result. Zero also stands for a render that gave no usable
        // image, which is therefore not tried again.
        done(m_thumbnailBytes);
        return;
    }
    const auto document = m_document.lock();
    const RVImageProcessorPtr processor = document ? document->imageProcessor() : nullptr;
    if (!processor) {
        // Reported but not stored, so a later estimate tries again once there is a processor.
        done(0);
        return;
    }
    QPointer<RVExportDocumentAccessoryController> self(this);
    processor->processLowResWithCompletionHandler([self, done = std::move(done)](const RVRenderResult& result) {
        RVScheduler::main().performOnMain([self, done, result] {
            if (!self)
                return;
            // Locked afresh, since the document may have closed during the render; the size then
            // counts as zero.
            const auto document = self->m_document.lock();
            const RVImageProcessorPtr processor = document ? document->imageProcessor() : nullptr;
            const RVImagePtr oriented = result.image && processor ? result.image->imageByApplyingOrientation(processor->orientation())
                                                                  : nullptr;
            self->m_thumbnailBytes = 0;
            // An oriented image implies a live document, as the processor was obtained from it, so
            // the pointer needs no check of its own. Estimating thus also refreshes the document's
            // thumbnail.
            if (oriented) {
                const QImage thumbnail = oriented->CGImage();
                document->setQuickLookThumbnail(thumbnail);
                self->m_thumbnailBytes = RVDocumentPackageWriter::thumbnailData(thumbnail).size();
                if (self->m_thumbnailBytes > 0)
                    self->m_thumbnailSize = thumbnail.size();
            }
            done(self->m_thumbnailBytes);
        });
    });
}

// Measures the information file for the current options. It uses the thumbnail's pixel size, so
// estimateSize calls it only after withThumbnailBytes has answered.
qint64 RVExportDocumentAccessoryController::infoFileBytes() const
{
    // The package's information file carries the history's dictionary.
    const auto document = m_document.lock();
    if (!document)
        return 0;
    RVDocumentPackageContent content;
    content.historyManager = document->historyManager();
    content.originalImagePath = document->originalImagePath();
    RVDocumentPackageOptions options;
    options.saveHistory = m_fullHistory;
    options.removeOriginalCachedTextures = !keepsOriginalResources();
    return RVDocumentPackageWriter::infoPlistSize(content, options, QSizeF(m_thumbnailSize));
}

void RVExportDocumentAccessoryController::showEstimate(int64_t bytes)
{
    RV_LOG_DEBUG(QStringLiteral("save panel estimate: %1 bytes").arg(bytes));
    // Qt's default format counts in steps of 1024, so 52,054,000 bytes read as 49.64 MiB in an
    // English locale.
    if (m_sizeLabel)
        m_sizeLabel->setText(localized("Estimated size: %1").arg(QLocale().formattedDataSize(bytes)));
    emit estimatedSizeChanged(bytes);
}

// Stores all three choices as they stand, even if no box was touched or the view was never built.
// If the document is gone, the user defaults are still written.
void RVExportDocumentAccessoryController::applyToDocument()
{
    rememberFullHistory();
    rememberOriginalResources();
    rememberWinCompatible();
}
