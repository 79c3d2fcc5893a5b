/*
 * Lets the user pick a texture file, stores a cached copy's path in the Texture parameter, and
 * shows a small, possibly flipped thumbnail of it beside the sliders and switches. Switch clicks
 * write to the parameters, and updateUI then sets the buttons from what the parameters hold.
 * updateTextureImage resolves the path on the main thread, makes the thumbnail on a one-thread
 * pool and posts the result back. A generation counter marks superseded jobs, so updateUI must run
 * before updateTextureImage, which takes the flips from the buttons.
 */
#include "Controllers/CustomEffectViewControllers/Toning/RVTextureEffectViewController.h"

#include "Controllers/CustomEffectViewControllers/Toning/RVToningEditorKit.h"

#include "Application/Document/Model/RVDocument.h"
#include "Application/Document/Validation/RVContentValidationService.h"
#include "Common/Controls/RVButton.h"
#include "Common/Controls/RVCorvaneSliderView.h"
#include "Common/Helpers/GXCommon.h"
#include "Common/Helpers/RVCommonHelper.h"
#include "Common/Helpers/RVQueValidateURLs.h"

#include "RVCore/Protocols/RVEffectParameterProtocol.h"
#include "RVCore/Protocols/RVHistoryManagerProtocol.h"
#include "RVCore/Protocols/RVImageEffectProtocol.h"
#include "RVCore/RVCoreNotifications.h"
#include "RVCore/RVImageUtils.h"
#include "RVFoundation/RVLog.h"
#include "RVFoundation/RVUserDefaults.h"
#include "RVServices/RVSLocalization.h"

#include <QApplication>
#include <QFileDialog>
#include <QFileInfo>
#include <QHBoxLayout>
#include <QLabel>
#include <QPainter>
#include <QPixmap>
#include <QTimer>
#include <QUrl>
#include <QVBoxLayout>

namespace {
using namespace RVToningEditorKit;
const QString kTextureDirKey = QStringLiteral("RVTextureParamDirURL");
const QString kPathKey = QStringLiteral("RVParameterOptionalDataPathKey");
const QString kOrigNameKey = QStringLiteral("RVParameterOptionalDataOrigFileNameKey");
const QString kCachedNameKey = QStringLiteral("RVCachedFileNameOptionalDataKey");
// Optional data of this type holds a name under kCachedNameKey, not a path; resolvedTexturePath
// has the history manager turn it into one.
constexpr int64_t kTypeCachedResource = 6;

RVButton* switchButton(const QString& title, QWidget* parent)
{
    auto* button = new RVButton(parent);
    button->setText(RVSLocalization::localizedStringForKey(title, QStringLiteral("Texture overlay switch")));
    return button;
}

// True only for a file directly in the folder: /a/res/x.jpg is inside /a/res, /a/res/sub/x.jpg is
// not. The absolute paths are compared as text, without resolving symbolic links, and an empty
// path or folder gives false.
bool insideFolder(const QString& path, const QString& folder)
{
    return !path.isEmpty() && !folder.isEmpty()
        && QFileInfo(QFileInfo(path).absolutePath()).absoluteFilePath() == QFileInfo(folder).absoluteFilePath();
}
} // namespace

RVTextureEffectViewController::RVTextureEffectViewController(QObject* parent)
    : RVCustomEffectViewController(parent)
{
    // One thread runs the jobs one after another, which is what lets them read and write m_cache
    // without a lock.
    m_updateTextureQueue.setMaxThreadCount(1);
}

RVTextureEffectViewController::~RVTextureEffectViewController()
{
    // The raised counter makes a job that has not yet checked it skip the file, clear() drops
    // those not started, and waitForDone() holds destruction until the running one has ended.
    // Results already posted find their QPointer null.
    m_generation->fetch_add(1);
    m_updateTextureQueue.clear();
    m_updateTextureQueue.waitForDone();
}

void RVTextureEffectViewController::viewDidLoad()
{
    RVCustomEffectViewController::viewDidLoad();
    QWidget* content = contentView();
    auto* column = new QVBoxLayout(content);
    column->setContentsMargins(8, 4, 8, 4);
    column->setSpacing(2);
    auto* row = new QHBoxLayout;
    column->addLayout(row);
    auto* left = new QVBoxLayout;
    m_textureView = new QLabel(content);
    m_textureView->setObjectName(QStringLiteral("textureView"));
    m_textureView->setFixedSize(80, 80);
    m_textureView->setAlignment(Qt::AlignCenter);
    m_textureView->setStyleSheet(QStringLiteral("background: #202020;"));
    m_progress = new QLabel(QStringLiteral("…"), m_textureView);
    m_progress->hide();
    m_chooseTextureButton = new RVButton(content);
    m_chooseTextureButton->setText(RVSLocalization::localizedStringForKey(QStringLiteral("Choose..."), QStringLiteral("Texture file button")));
    QObject::connect(m_chooseTextureButton, &QAbstractButton::clicked, this, [this] {
        // Stays pushed while the panel is open; onChooseTexture releases it.
        m_chooseTextureButton->setPushed(true);
        // After the click has been handled: the panel runs its own loop.
        QTimer::singleShot(0, this, [this] { onChooseTexture(); });
    });
    left->addWidget(m_textureView);
    left->addWidget(m_chooseTextureButton);
    row->addLayout(left);

    auto* right = new QVBoxLayout;
    m_amountSlider = new RVCorvaneSliderView(content);
    m_amountSlider->setTitle(QStringLiteral("Amount"));
    m_zoomSlider = new RVCorvaneSliderView(content);
    m_zoomSlider->setTitle(QStringLiteral("Zoom"));
    m_keepAspectRatioButton = switchButton(QStringLiteral("Keep Aspect Ratio"), content);
    m_flipHButton = switchButton(QStringLiteral("Flip H"), content);
    m_flipVButton = switchButton(QStringLiteral("Flip V"), content);
    // Each handler asks for the opposite of the state shown; the button's final state is set by
    // updateUI from the parameter.
    QObject::connect(m_keepAspectRatioButton, &QAbstractButton::clicked, this, [this] { keepAspectRatioPressed(!m_keepAspectRatioButton->pushed()); });
    QObject::connect(m_flipHButton, &QAbstractButton::clicked, this, [this] { flipHPressed(!m_flipHButton->pushed()); });
    QObject::connect(m_flipVButton, &QAbstractButton::clicked, this, [this] { flipVPressed(!m_flipVButton->pushed()); });
    right->addWidget(m_amountSlider);
    right->addWidget(m_zoomSlider);
    right->addStretch(1);
    row->addLayout(right, 1);
    auto* switches = new QHBoxLayout;
    switches->addWidget(m_keepAspectRatioButton);
    switches->addStretch(1);
    switches->addWidget(m_flipHButton);
    switches->addWidget(m_flipVButton);
    column->addLayout(switches);

    configureView();
    // Emptied before the first job is queued, because from then on the worker uses the cache. A
    // null preview also forces the file to be read.
    m_cache->cgPreview = QImage();
    updateTextureImage();
}

void RVTextureEffectViewController::setViewModel(const std::shared_ptr<RVEffectViewModel>& viewModel)
{
    RVCustomEffectViewController::setViewModel(viewModel);
    // An unchanged effect keeps its bindings and thumbnail. Before viewDidLoad both calls return
    // early, as their widgets do not exist yet.
    if ((viewModel ? viewModel->effect() : nullptr) != m_configuredEffect) {
        configureView();
        updateTextureImage();
    }
}

void RVTextureEffectViewController::configureView()
{
    if (!m_amountSlider)
        return;
    m_configuredEffect = viewModel() ? viewModel()->effect() : nullptr;
    m_parametersDictionary = parametersOf(m_configuredEffect);
    bindSlider(m_amountSlider, parameter(QStringLiteral("Amount")));
    bindSlider(m_zoomSlider, parameter(QStringLiteral("Zoom")));
    updateUI();
    QPointer<RVTextureEffectViewController> self(this);
    QTimer::singleShot(300, this, [self] {
        if (self)
            RVToningEditorKit::logNowAndOnScroll(self->view(), [self] {
                if (self)
                    self->logControls();
            });
    });
}

void RVTextureEffectViewController::updateUI()
{
    if (!m_amountSlider)
        return;
    if (const RVEffectParameterPtr p = parameter(QStringLiteral("Amount")))
        m_amountSlider->setValue(p->value());
    if (const RVEffectParameterPtr p = parameter(QStringLiteral("Zoom")))
        m_zoomSlider->setValue(p->value());
    // A switch whose parameter is missing is shown as off, whereas a slider without its parameter
    // keeps its value.
    auto pushIf = [this](RVButton* button, const QString& id) {
        const RVEffectParameterPtr p = parameter(id);
        if (button)
            button->setPushed(p && switchOn(p->value()));
    };
    pushIf(m_keepAspectRatioButton, QStringLiteral("KeepAspectRatio"));
    pushIf(m_flipHButton, QStringLiteral("FlipH"));
    pushIf(m_flipVButton, QStringLiteral("FlipV"));
}

void RVTextureEffectViewController::effectViewModelEffectParameterDidChange(RVEffectViewModel*, const QVariantMap& info)
{
    // Comes first because updateTextureImage reads the flips from the buttons: after a FlipH
    // change, the thumbnail would otherwise be made with the old state.
    updateUI();
    const RVEffectParameterPtr changed = info.value(kRVChangedParameterUserInfoKey).value<RVEffectParameterPtr>();
    static const QStringList kThumbnailParameters{QStringLiteral("Texture"), QStringLiteral("KeepAspectRatio"),
                                                  QStringLiteral("FlipH"), QStringLiteral("FlipV")};
    // Amount and Zoom do not alter the thumbnail, so dragging their sliders queues no work.
    if (changed && kThumbnailParameters.contains(changed->identifier()))
        updateTextureImage();
}

void RVTextureEffectViewController::writeSwitch(const QString& id, bool pushed)
{
    if (const RVEffectParameterPtr p = parameter(id))
        p->setValue(pushed ? kSwitchOn : kSwitchOff);
    // Reads the value back, so the button shows what the parameter holds; if there is no such
    // parameter, it returns to off.
    updateUI();
}

void RVTextureEffectViewController::keepAspectRatioPressed(bool pushed)
{
    writeSwitch(QStringLiteral("KeepAspectRatio"), pushed);
}

void RVTextureEffectViewController::flipHPressed(bool pushed)
{
    writeSwitch(QStringLiteral("FlipH"), pushed);
}

void RVTextureEffectViewController::flipVPressed(bool pushed)
{
    writeSwitch(QStringLiteral("FlipV"), pushed);
}

void RVTextureEffectViewController::onChooseTexture()
{
    RVUserDefaults& defaults = RVUserDefaults::standard();
    const QUrl remembered(defaults.stringForKey(kTextureDirKey));
    QFileDialog panel(m_chooseTextureButton ? m_chooseTextureButton->window() : nullptr);
    panel.setObjectName(QStringLiteral("RVTextureFilePanel"));
    panel.setOption(QFileDialog::DontUseNativeDialog);
    panel.setFileMode(QFileDialog::ExistingFile);
    if (remembered.isLocalFile())
        panel.setDirectory(QFileInfo(remembered.toLocalFile()).absolutePath());
    QStringList patterns;
    // Each extension is listed in both cases, so jpg and png give (*.jpg *.JPG *.png *.PNG). With
    // no extensions, no filter is set.
    for (const QString& extension : RVCommonHelper::imageExtensions())
        patterns << QStringLiteral("*.") + extension << QStringLiteral("*.") + extension.toUpper();
    if (!patterns.isEmpty())
        panel.setNameFilter(RVSLocalization::localizedStringForKey(QStringLiteral("Images")) + QStringLiteral(" (")
                            + patterns.join(QLatin1Char(' ')) + QLatin1Char(')'));
    RV_LOG_DEBUG(QStringLiteral("texture file panel shown"));
    if (panel.exec() == QDialog::Accepted && !panel.selectedFiles().isEmpty())
        chooseTextureFile(panel.selectedFiles().first());
    // Reached after a cancel, a refused file and a successful choice alike, so the button never
    // stays pushed once the panel has closed.
    if (m_chooseTextureButton)
        m_chooseTextureButton->setPushed(false);
}

// Puts a copy of the file in the history cache and points the Texture parameter at it. It returns
// false, leaving the parameter as it was, when the parameter, the history manager or the path is
// missing, when the image size is refused, or when no copy could be made.
bool RVTextureEffectViewController::chooseTextureFile(const QString& path)
{
    const RVEffectParameterPtr texture = parameter(QStringLiteral("Texture"));
    const auto doc = document();
    const RVHistoryManagerPtr history = doc ? doc->historyManager() : nullptr;
    if (!texture || !history || path.isEmpty())
        return false;
    // Checked before anything is copied: a refused file never reaches the cache.
    const QSizeF size = RVImageUtils::sizeForImageWithPath(path);
    if (!RVContentValidationService::isValidImageSize(size)) {
        RV_LOG_INFO(QStringLiteral("texture refused: %1 is %2x%3").arg(QFileInfo(path).fileName()).arg(size.width()).arg(size.height()));
        // Posted to the application object, so this method returns before the alert appears and
        // the alert does not depend on the editor still existing.
        QTimer::singleShot(0, qApp, [] {
            RVQueValidateURLs::showAlertWithMessageText(GXCommon::messageTextForAlertType(RVAlertTypeImageBelowMinimumSize),
                                                        GXCommon::informativeTextForAlertType(RVAlertTypeImageBelowMinimumSize));
        });
        return false;
    }
    QString cached = history->cachedPathForTextureWithPath(path);
    // A known copy is used again only if it is still on disk; otherwise it is made anew.
    if (cached.isEmpty() || !QFileInfo::exists(cached))
        cached = history->updateCacheTextureWithPath(path);
    if (cached.isEmpty()) {
        RV_LOG_ERROR(QStringLiteral("!updateCacheTextureWithPath(%1)").arg(path));
        return false;
    }
    // The parameter gets the path of the copy, with the original file name kept beside it. The
    // type has to match this map, since resolvedTexturePath chooses by type how to read the data.
    texture->setOptionalData(QVariantMap{{kPathKey, cached}, {kOrigNameKey, QFileInfo(path).fileName()}},
                             kRVOptionalDataTypeFileInfo);
    // Remembered only after success, so a refused file does not change where the panel opens next.
    RVUserDefaults::standard().setValue(kTextureDirKey, QUrl::fromLocalFile(path).toString());
    RV_LOG_INFO(QStringLiteral("texture chosen: %1").arg(QFileInfo(path).fileName()));
    return true;
}

// Turns the parameter's optional data into a file path, reading it by type: a name in a map, a
// path in a map, or a bare string. An empty result means there is nothing to show.
QString RVTextureEffectViewController::resolvedTexturePath() const
{
    const RVEffectParameterPtr texture = parameter(QStringLiteral("Texture"));
    const auto doc = document();
    const RVHistoryManagerPtr history = doc ? doc->historyManager() : nullptr;
    if (!texture || !history)
        return {};
    const QVariant data = texture->optionalData();
    switch (texture->optionalDataType()) {
    case kTypeCachedResource:
        return history->cachedResorceForName(data.toMap().value(kCachedNameKey).toString());
    case kRVOptionalDataTypeFileInfo:
        return history->updateCacheTextureWithPath(data.toMap().value(kPathKey).toString());
    case kRVOptionalDataTypeFilePath: {
        const QString path = data.toString();
        if (path.isEmpty())
            return {};
        const QString cached = history->updateCacheTextureWithPath(path);
        // If no copy could be made, the original path is returned; updateTextureImage shows it
        // only if it lies directly in the resources folder.
        return cached.isEmpty() ? path : cached;
    }
    default:
        return {};
    }
}

QImage RVTextureEffectViewController::mirrored(const QImage& image, bool flipH, bool flipV)
{
    if (image.isNull())
        return {};
    QImage out(image.size(), QImage::Format_ARGB32_Premultiplied);
    // A new QImage holds undefined pixels, and drawing blends over them, so it is cleared first to
    // keep the texture's transparent parts clear.
    out.fill(Qt::transparent);
    QPainter painter(&out);
    // A flip scales by -1 and then shifts by the full size to bring the picture back into view. In
    // an image 80 wide, x becomes 80 - x, so the left edge at 0 lands at 80; without the shift
    // everything would fall left of the canvas.
    painter.setTransform(QTransform(flipH ? -1 : 1, 0, 0, flipV ? -1 : 1, flipH ? image.width() : 0, flipV ? image.height() : 0));
    painter.drawImage(0, 0, image);
    return out;
}

// Queues one thumbnail job for the present texture and flips. With no usable texture data, it
// empties the view at once and queues nothing.
void RVTextureEffectViewController::updateTextureImage()
{
    if (!m_textureView)
        return;
    const RVEffectParameterPtr texture = parameter(QStringLiteral("Texture"));
    const int64_t type = texture ? texture->optionalDataType() : 0;
    if (!texture || !texture->optionalData().isValid()
        || (type != kRVOptionalDataTypeFilePath && type != kRVOptionalDataTypeFileInfo && type != kTypeCachedResource)) {
        m_shown = QImage();
        m_textureView->setPixmap(QPixmap());
        return;
    }
    const auto doc = document();
    const RVHistoryManagerPtr history = doc ? doc->historyManager() : nullptr;
    const QSize viewSize = m_textureView->size();
    if (viewSize.isEmpty() || !history)
        return;
    // Placed after the early returns, so each count taken here has a queued job that gives it back
    // through hideProgress.
    showProgress();
    const QString path = resolvedTexturePath();
    const QString resources = history->resourcesPath();
    const bool flipH = m_flipHButton && m_flipHButton->pushed();
    const bool flipV = m_flipVButton && m_flipVButton->pushed();
    // fetch_add returns the old count, so adding 1 gives this request's own number: from 4 the
    // counter goes to 5 and this job is 5. Once a later request makes it 6, job 5 fails both
    // checks below.
    const int generation = m_generation->fetch_add(1) + 1;
    auto current = m_generation;
    auto cache = m_cache;
    QPointer<RVTextureEffectViewController> self(this);
    ++m_pending;
    m_updateTextureQueue.start([=] {
        QImage made;
        // Superseded work does not read the file; it only hands the progress back.
        if (current->load() == generation && !path.isEmpty()) {
            // The unflipped thumbnail is cached by path, so a change of flip only mirrors it again
            // without reading the file. If reading gave a null image, the next job tries again.
            if (path != cache->lastPath || cache->cgPreview.isNull()) {
                const double side = std::max(viewSize.width(), viewSize.height());
                cache->cgPreview = RVImageUtils::thumbnailJPEGFromImageAtPath(path, QSizeF(side, side));
                cache->lastPath = path;
                ++cache->reads;
            }
            made = mirrored(cache->cgPreview, flipH, flipV);
        }
        // Posted to the application object because the editor may be gone by then; self is tested
        // on the main thread, where the widgets live.
        QMetaObject::invokeMethod(qApp, [=] {
            if (!self)
                return;
            --self->m_pending;
            // Shown only while the file is still the edit's own cached copy.
            if (!path.isEmpty() && current->load() == generation && insideFolder(path, resources) && QFileInfo::exists(path)) {
                self->m_shown = made;
                if (self->m_textureView)
                    self->m_textureView->setPixmap(QPixmap::fromImage(made));
            }
            self->hideProgress();
        }, Qt::QueuedConnection);
    });
}

// Requests overlap, so they are counted: two in a row go 0, 1, 2, and the mark is hidden only when
// the second hideProgress brings the count back to 0.
void RVTextureEffectViewController::showProgress()
{
    if (m_progressRequestsCount == 0 && m_progress)
        m_progress->show();
    ++m_progressRequestsCount;
}

void RVTextureEffectViewController::hideProgress()
{
    // A call without a matching showProgress is ignored, so the count cannot go below zero.
    if (m_progressRequestsCount < 1)
        return;
    if (--m_progressRequestsCount == 0 && m_progress)
        m_progress->hide();
}

void RVTextureEffectViewController::logControls()
{
    // The namespace has to be written out: inside this class the plain name finds the member
    // function and hides the helper.
    RVToningEditorKit::logControls(QStringLiteral("Texture"), {{QStringLiteral("choose"), m_chooseTextureButton},
                                                               {QStringLiteral("texture"), m_textureView},
                                                               {QStringLiteral("flipH"), m_flipHButton}});
}
