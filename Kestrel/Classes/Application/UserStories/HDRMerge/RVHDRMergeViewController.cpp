/*
 * Runs the HDR merge screen: it orders the brackets by exposure, shows them with an options bar,
 * and reports Cancel or Create to the document. The constructor starts the sort, whose completion
 * passes through applySortResult to setUrls, and that hands the new order to the header, the
 * options and the preview. m_urls holds the current order and m_urlsEVsDic the exposures, both
 * keyed by the URLs given to the screen and not by cached copies. Button clicks and the create key
 * command meet in onReaction. The view starts transparent and is faded in and out by the show and
 * hide methods.
 */
#include "Application/UserStories/HDRMerge/RVHDRMergeViewController.h"

#include "Application/Document/Model/RVDocument.h"
#include "Application/DocumentActions/RVDocumentKeyCommands.h"
#include "Application/Protocols/RVQueMainModelProtocol.h"
#include "Application/UserStories/HDRMerge/RVHDROptionsController.h"
#include "Application/UserStories/HDRMerge/RVHDRPreviewController.h"
#include "Common/Containers/RVContainer.h"
#include "Service/Protocols/RVUIReactionProtocol.h"
#include "Service/Services/RVUserInterfaceService.h"
#include "Service/Services/RVUIConst.h"

#include "RVCore/RVHDRMerge.h"
#include "RVFoundation/RVLog.h"
#include "RVServices/RVSLocalization.h"

#include <QFileInfo>
#include <QGraphicsOpacityEffect>
#include <QHBoxLayout>
#include <QLabel>
#include <QPropertyAnimation>
#include <QPushButton>
#include <QVBoxLayout>

namespace {
constexpr int kFadeMilliseconds = 250;

QString localized(const char* key)
{
    return RVSLocalization::localizedStringForKey(QString::fromUtf8(key));
}

// Animates the view's opacity and then calls done, which may be empty. With no start value set,
// the animation begins at the effect's present opacity, 0 for the one the constructor installs.
// The view is the context of the connection, so done is not called if the view is destroyed before
// the fade ends.
void fade(QWidget* view, double to, std::function<void()> done)
{
    auto* effect = qobject_cast<QGraphicsOpacityEffect*>(view->graphicsEffect());
    if (!effect) {
        effect = new QGraphicsOpacityEffect(view);
        view->setGraphicsEffect(effect);
    }
    auto* animation = new QPropertyAnimation(effect, "opacity", view);
    animation->setDuration(kFadeMilliseconds);
    animation->setEasingCurve(QEasingCurve::InOutQuad);
    animation->setEndValue(to);
    QObject::connect(animation, &QPropertyAnimation::finished, view, [done = std::move(done)] {
        if (done)
            done();
    });
    animation->start(QAbstractAnimation::DeleteWhenStopped);
}
} // namespace

RVHDRMergeViewController::RVHDRMergeViewController(const std::shared_ptr<RVMainModelProtocol>& mainModel,
                                                   const QList<QUrl>& urls, QObject* parent)
    : RVViewController(parent), m_urls(urls)
{
    // The model has to be set before sorting starts, since the sort looks up cached copies through
    // it.
    setMainModel(mainModel);
    sortURLsByEvsAndRefresh();
    auto* effect = new QGraphicsOpacityEffect(view());
    effect->setOpacity(0);
    view()->setGraphicsEffect(effect);
}

RVHDRMergeViewController::~RVHDRMergeViewController() = default;

QWidget* RVHDRMergeViewController::loadView()
{
    auto* root = new QWidget;
    root->setObjectName(QStringLiteral("RVHDRMergeView"));
    // A child widget does not paint its palette's window colour by itself; without this the dark
    // background would not be filled.
    root->setAutoFillBackground(true);
    QPalette palette = root->palette();
    palette.setColor(QPalette::Window, QColor(18, 22, 27));
    root->setPalette(palette);
    auto* column = new QVBoxLayout(root);
    column->setContentsMargins(20, 12, 20, 12);
    m_headerLabel = new QLabel(root);
    m_headerLabel->setObjectName(QStringLiteral("headerLabel"));
    m_headerLabel->setAlignment(Qt::AlignCenter);
    QFont font = m_headerLabel->font();
    font.setPointSizeF(font.pointSizeF() * 1.3);
    m_headerLabel->setFont(font);
    column->addWidget(m_headerLabel);
    m_previewCollectionContainer = new RVContainer(root);
    m_previewCollectionContainer->setObjectName(QStringLiteral("previewCollectionContainer"));
    // The stretch gives the preview the height left over by the header, the fixed options bar and
    // the buttons.
    column->addWidget(m_previewCollectionContainer, 1);
    m_settingsContainer = new RVContainer(root);
    m_settingsContainer->setObjectName(QStringLiteral("settingsContainer"));
    m_settingsContainer->setFixedHeight(40);
    column->addWidget(m_settingsContainer);
    auto* buttons = new QHBoxLayout;
    buttons->addStretch(1);
    m_cancelButton = new QPushButton(localized("Cancel"), root);
    // This name and that of the Create button are more than labels: onReaction looks up the mark
    // to send by them, so renaming one breaks its button.
    m_cancelButton->setObjectName(QStringLiteral("RVUIIdCancelHDR"));
    m_createButton = new QPushButton(localized("Create"), root);
    m_createButton->setObjectName(QStringLiteral("RVUIIdCreateHDR"));
    m_createButton->setDefault(true);
    buttons->addWidget(m_cancelButton);
    buttons->addWidget(m_createButton);
    buttons->addStretch(1);
    column->addLayout(buttons);
    return root;
}

void RVHDRMergeViewController::viewDidLoad()
{
    connect(m_cancelButton, &QPushButton::clicked, this, [this] { onReaction(m_cancelButton); });
    connect(m_createButton, &QPushButton::clicked, this, [this] { onReaction(m_createButton); });
    configureViews();
}

// Adds the create key command to the inherited observers and treats it as a click on Create, so a
// disabled button ignores the command as well. The observer is tied to this model's sender;
// without a model the inherited list is returned unchanged.
RVNotificationObserverList RVHDRMergeViewController::notificationObserversForMainModel()
{
    RVNotificationObserverList records = RVViewController::notificationObserversForMainModel();
    const auto model = mainModel();
    if (model)
        records.prepend(RVNotificationObserver::instanceWithTarget(
            this, [this](const RVNotification&) { onReaction(m_createButton); },
            RVDocumentKeyCommands::kCreateHDRNotification, model->notificationSender()));
    return records;
}

// Created on first request, with this screen as its delegate, and created again if the earlier one
// has been destroyed. Code that must not bring it into being tests the member instead.
RVHDRPreviewController* RVHDRMergeViewController::hdrPreviewController()
{
    if (!m_hdrPreviewController) {
        m_hdrPreviewController = new RVHDRPreviewController(this);
        m_hdrPreviewController->setDelegate(this, this);
    }
    return m_hdrPreviewController;
}

// Takes the URLs as they stand at the first request; later changes reach it through setUrls.
RVHDROptionsController* RVHDRMergeViewController::hdrOptionsController()
{
    if (!m_hdrOptionsController) {
        m_hdrOptionsController = RVHDROptionsController::hdrOptionsControllerWithURLs(m_urls, this);
        m_hdrOptionsController->setDelegate(this);
    }
    return m_hdrOptionsController;
}

// The options controller holds the settings, so asking for them creates it if necessary.
std::shared_ptr<RVHDRSettingsProtocol> RVHDRMergeViewController::hdrSettingsModel()
{
    return hdrOptionsController()->hdrSettingsModel();
}

void RVHDRMergeViewController::sortURLsByEvsAndRefresh()
{
    // Sorting reads the document's cached copies; the result is mapped back to the given URLs.
    QList<QUrl> cached;
    // Leads from the file actually read back to the URL the caller gave, the one the rest of the
    // screen uses as its key.
    QHash<QUrl, QUrl> givenFor;
    auto* document = dynamic_cast<RVDocument*>(mainModel().get());
    for (const QUrl& url : m_urls) {
        QUrl copy = document ? document->cachedUrlForUrl(url) : QUrl();
        // Falls back to the given URL when there is no document, no valid copy or no such file on
        // disk.
        if (!copy.isValid() || !QFileInfo::exists(copy.toLocalFile()))
            copy = url;
        cached << copy;
        givenFor.insert(copy, url);
    }
    // The completion may arrive after the screen is gone; the guarded pointer then makes it a
    // no-op.
    QPointer<RVHDRMergeViewController> weak(this);
    RVHDRMerge::sortUrlsByEvsWithCompletion(cached, [weak, givenFor](QList<QUrl> sortedCopies, QList<double> evs) {
        if (!weak)
            return;
        QList<QUrl> sorted;
        for (const QUrl& copy : sortedCopies)
            sorted << givenFor.value(copy, copy);
        weak->applySortResult(sorted, evs);
    });
}

// Fills the exposures before the order changes, so that evForURL already answers with the new
// values when the preview reloads. Lists of different lengths cannot be paired and are treated
// like an empty result: each image gets 0 EV and the order stays.
void RVHDRMergeViewController::applySortResult(const QList<QUrl>& sorted, const QList<double>& evs)
{
    m_urlsEVsDic.clear();
    if (!sorted.isEmpty() && sorted.size() == evs.size()) {
        for (int i = 0; i < sorted.size(); ++i)
            m_urlsEVsDic.insert(sorted[i], evs[i]);
        m_sorted = true;
        // setUrls returns early when the order is unchanged, yet the exposures are new, so the
        // preview is then reloaded directly, provided it exists.
        if (sorted != m_urls)
            setUrls(sorted);
        else if (m_hdrPreviewController)
            m_hdrPreviewController->reload();
    } else {
        for (const QUrl& url : m_urls)
            m_urlsEVsDic.insert(url, 0.0);
        m_sorted = true;
        if (m_hdrPreviewController)
            m_hdrPreviewController->reload();
    }
    QStringList described;
    for (const QUrl& url : m_urls)
        described << QStringLiteral("%1 %2").arg(url.fileName(), QString::number(m_urlsEVsDic.value(url), 'f', 1));
    RV_LOG_INFO(QStringLiteral("HDR merge: sorted %1").arg(described.join(QStringLiteral(", "))));
    // Emitted last and for either outcome, when the order and the exposures are in place.
    emit exposuresSorted();
}

// The single way the list changes after construction: header, options and preview are updated
// together. An equal list in the same order is ignored; the same URLs in another order are not.
void RVHDRMergeViewController::setUrls(const QList<QUrl>& urls)
{
    if (urls == m_urls)
        return;
    m_urls = urls;
    configureViews();
    hdrOptionsController()->setUrls(m_urls);
    hdrPreviewController()->reload();
}

// Removes every entry equal to the URL. Going from two images to one also switches the header to
// its singular text. The exposure of the removed image stays in the table.
void RVHDRMergeViewController::hdrPreviewControllerRemoveUrl(RVHDRPreviewController*, const QUrl& url)
{
    QList<QUrl> remaining = m_urls;
    remaining.removeAll(url);
    setUrls(remaining);
    hdrPreviewController()->reload();
}

// Gives an invalid QVariant for a URL without an entry, as before the sort has finished, so that
// unknown is distinct from 0 EV.
QVariant RVHDRMergeViewController::evForURL(const QUrl& url) const
{
    const auto it = m_urlsEVsDic.constFind(url);
    return it == m_urlsEVsDic.constEnd() ? QVariant() : QVariant(*it);
}

// Runs when the view has loaded and again whenever the list changes, hence the parent checks: they
// keep the grid and the bar from being added to their containers twice. Fewer than two images,
// none included, give the singular header.
void RVHDRMergeViewController::configureViews()
{
    if (!isViewLoaded() || !m_headerLabel)
        return;
    m_headerLabel->setText(m_urls.size() < 2 ? localized("An HDR image will be made from this image")
                                             : localized("An HDR image will be made from these images"));
    QWidget* grid = hdrPreviewController()->view();
    if (grid->parent() != m_previewCollectionContainer)
        m_previewCollectionContainer->addContentWithFitToSize(grid);
    QWidget* bar = hdrOptionsController()->view();
    if (bar->parent() != m_settingsContainer)
        m_settingsContainer->addContentWithFitToSize(bar);
}

void RVHDRMergeViewController::onReaction(QPushButton* button)
{
    // A disabled button is ignored here too, because the key command calls this without a click.
    // That stops a second Create after the first has disabled the button.
    if (!button || !button->isEnabled())
        return;
    const std::int64_t mark = RVUserInterfaceService::sharedInstance().markForIdentifier(button->objectName());
    QVariant object;
    if (mark == RVUIIdCreateHDR) {
        // Asked for once.
        button->setEnabled(false);
        QVariantList urls;
        for (const QUrl& url : m_urls)
            urls << url;
        // Create sends the URLs in their present order together with the shared settings object;
        // other marks go out with an invalid object.
        object = QVariantMap{{kRVHDRCreateURLsKey, urls},
                             {kRVHDRCreateSettingsKey, QVariant::fromValue(RVHDRSettingsPtr(hdrSettingsModel()))}};
    }
    RV_LOG_INFO(QStringLiteral("HDR merge: mark %1").arg(mark));
    auto* document = dynamic_cast<RVDocument*>(mainModel().get());
    // Without a document or a reaction the mark is logged but goes nowhere.
    if (const auto reaction = document ? document->reaction() : nullptr)
        reaction->reactionMarkWithObject(mark, object);
}

// Fades the view to full opacity and brings its window to the front at once, without waiting for
// the fade to end.
void RVHDRMergeViewController::hdrMergeControllerShow()
{
    QPointer<RVHDRMergeViewController> weak(this);
    fade(view(), 1.0, [weak] {
        // Fully shown, the screen paints without the effect (which would keep rendering it offscreen).
        if (weak)
            weak->view()->setGraphicsEffect(nullptr);
        // Where the controls are, for whoever drives the screen from outside (the on-screen tests).
        if (weak && weak->m_createButton) {
            const QPoint create = weak->m_createButton->mapToGlobal(weak->m_createButton->rect().center());
            RV_LOG_INFO(QStringLiteral("HDR merge: shown, control create at %1,%2").arg(create.x()).arg(create.y()));
        }
    });
    if (QWidget* window = view()->window()) {
        window->raise();
        window->activateWindow();
    }
}

// Detaches the view from its parent after the fade and then calls completion, so the caller finds
// it already out of the window. The callback holds the view, not this controller, which it does
// not need.
void RVHDRMergeViewController::hdrMergeControllerHideWithCompletion(std::function<void()> completion)
{
    QPointer<QWidget> content = view();
    fade(view(), 0.0, [content, completion] {
        if (content)
            content->setParent(nullptr);
        if (completion)
            completion();
    });
}

