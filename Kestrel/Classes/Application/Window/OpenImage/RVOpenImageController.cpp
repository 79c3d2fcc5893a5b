/*
 * Builds a start screen that is one large drop area with buttons, links and version text on it,
 * and turns clicks and drops into calls on RVWindowEnvironment. Loading the view creates the
 * widgets first; viewDidLoad() then connects the drop delegate and calls configureController(),
 * which fills in addresses, texts and button states. The document found through mainModel()
 * decides whether the batch button is hidden and supplies the application state that loading
 * samples depends on. Only the sample path starts a transition here, and it hands its hold on to
 * openFiles().
 */
#include "OpenImage/RVOpenImageController.h"

#include "Application/Protocols/RVTransitHold.h"
#include "Application/Protocols/RVWindowDocumentProtocol.h"
#include "Support/RVWindowEnvironment.h"

#include "Common/Controls/RVButton.h"
#include "Common/Classes/RVAnalyticsEvents/RVTrackUserAction.h"
#include "Common/Helpers/GXCommon.h"
#include "Service/Protocols/RVModes.h"
#include "Service/Protocols/RVTransitTag.h"
#include "Service/Services/RVUIConst.h"

#include "RVFoundation/RVBundle.h"
#include "RVFoundation/RVLog.h"
#include "RVServices/RVSLocalization.h"
#include "RVServices/RVServiceUtils.h"
#include "RVServices/Views/RVLocalizedControls.h"

#include <QDir>
#include <QFileInfo>
#include <QHBoxLayout>
#include <QLabel>
#include <QMessageBox>
#include <QVBoxLayout>

namespace {

constexpr std::int64_t kBatchProcessingMark = RVUIIdBatch;
// Each link button carries its own address under this property name; setHyperlink() writes it and
// hyperlink() reads it back, so both must use the same constant.
const char* const kHyperlinkProperty = "rvHyperlink";
// Written in lower case and without a dot, because it is compared with a lower-cased file suffix.
const QString kPackageExtension = QStringLiteral("rvquepack");

RVButton* makeButton(const QString& title, QWidget* parent, int pointSize)
{
    auto* button = new RVButton(parent);
    button->setText(RVSLocalization::localizedStringForKey(title));
    QFont font = button->font();
    font.setPointSize(pointSize);
    button->setFont(font);
    button->setCursor(Qt::PointingHandCursor);
    return button;
}

} // namespace

// The dictionary stored here is the one that drops are checked against; configureController()
// fetches its own for the labels.
RVOpenImageController::RVOpenImageController(QObject* parent)
    : RVViewController(parent), m_info(RVBundle::infoDictionary())
{
}

QWidget* RVOpenImageController::loadView()
{
    // The drop area is the whole screen; the controls sit on it.
    auto* root = new RVSOpenDragView;
    root->setObjectName(QStringLiteral("openImageScreen"));
    // A child widget does not paint its palette's window colour unless this is on, so the dark
    // background depends on it.
    root->setAutoFillBackground(true);
    QPalette palette = root->palette();
    palette.setColor(QPalette::Window, QColor(38, 38, 40));
    root->setPalette(palette);
    root->setMinimumSize(640, 420);
    m_dropView = root;

    auto* column = new QVBoxLayout(root);
    column->setContentsMargins(32, 32, 32, 20);
    // Together with the stretch of 4 added further down, this places the block slightly above the
    // middle: of 70 spare pixels about 30 go above it and 40 below.
    column->addStretch(3);

    m_openButton = makeButton(QStringLiteral("Open Image"), root, 22);
    m_openButton->setBackgroundColor(QColor(0, 128, 128));
    m_openButton->setMinimumSize(240, 56);
    column->addWidget(m_openButton, 0, Qt::AlignHCenter);

    auto* hint = new QLabel(RVSLocalization::localizedStringForKey(QStringLiteral("or drop image files here")), root);
    hint->setStyleSheet(QStringLiteral("color: #9a9a9a;"));
    column->addSpacing(10);
    column->addWidget(hint, 0, Qt::AlignHCenter);
    column->addSpacing(24);

    auto* secondary = new QHBoxLayout;
    secondary->setSpacing(24);
    m_loadSampleImagesButton = makeButton(QStringLiteral("Open Sample Images"), root, 13);
    m_batchProcessingButton = makeButton(QStringLiteral("Batch Processing"), root, 13);
    secondary->addStretch();
    secondary->addWidget(m_loadSampleImagesButton);
    secondary->addWidget(m_batchProcessingButton);
    secondary->addStretch();
    column->addLayout(secondary);
    column->addStretch(4);

    auto* links = new QHBoxLayout;
    links->setSpacing(20);
    m_appProductButton = makeButton(QStringLiteral("Product Page"), root, 11);
    m_appNewsButton = makeButton(QStringLiteral("What's New"), root, 11);
    m_appGuideButton = makeButton(QStringLiteral("User Guide"), root, 11);
    m_appPresetsButton = makeButton(QStringLiteral("More Presets"), root, 11);
    links->addStretch();
    for (RVButton* link : {m_appProductButton.data(), m_appNewsButton.data(), m_appGuideButton.data(),
                           m_appPresetsButton.data()}) {
        link->setMouseOverFontColor(QColor(0, 190, 190));
        links->addWidget(link);
    }
    links->addStretch();
    column->addLayout(links);
    column->addSpacing(8);

    m_versionLabel = new RVLocalizedTextField({}, root);
    m_copyrightLabel = new RVLocalizedTextField({}, root);
    for (QLabel* line : {static_cast<QLabel*>(m_versionLabel.data()), static_cast<QLabel*>(m_copyrightLabel.data())}) {
        line->setStyleSheet(QStringLiteral("color: #7a7a7a;"));
        QFont font = line->font();
        font.setPointSize(9);
        line->setFont(font);
        column->addWidget(line, 0, Qt::AlignHCenter);
    }

    connect(m_openButton, &QAbstractButton::clicked, this, &RVOpenImageController::loadDocument);
    connect(m_loadSampleImagesButton, &QAbstractButton::clicked, this, &RVOpenImageController::loadSampleImages);
    connect(m_batchProcessingButton, &QAbstractButton::clicked, this, &RVOpenImageController::showBatchProcessing);
    for (RVButton* link : {m_appProductButton.data(), m_appNewsButton.data(), m_appGuideButton.data(),
                           m_appPresetsButton.data()}) {
        // The address is looked up at the time of the click, not now, because
        // configureController() has not stored it yet when these connections are made.
        connect(link, &QAbstractButton::clicked, this, [this, link] { openHyperlink(hyperlink(link)); });
    }
    return root;
}

void RVOpenImageController::viewDidLoad()
{
    // Opening and batch events from here are filed under the launch screen.
    RVUsageScreens::fileGenericEventsUnder(RVUsageScreens::kLaunch);
    RVViewController::viewDidLoad();
    // loadView() has set m_dropView by this point. From here on the drop area asks this controller
    // whether to accept files and hands it the dropped ones.
    m_dropView->setDelegate(this);
    configureController();
}

void RVOpenImageController::setHyperlink(RVButton* button, const QString& key)
{
    button->setProperty(kHyperlinkProperty, RVServiceUtils::externalPropertyForKey(key));
    button->setToolTip(RVServiceUtils::externalPropertyForKey(key));
}

QString RVOpenImageController::hyperlink(const RVButton* button)
{
    // A null button or one without an address yields an empty string, which openHyperlink()
    // ignores.
    return button ? button->property(kHyperlinkProperty).toString() : QString();
}

void RVOpenImageController::openHyperlink(const QString& address)
{
    if (address.isEmpty())
        return;
    // The callback may outlive this controller, so it holds a guarded pointer and its own copy of
    // the address. The warning is logged in either case, but the message is shown only while the
    // controller still exists.
    QPointer<RVOpenImageController> self(this);
    const auto tell = [self, address] {
        RV_LOG_WARNING(QStringLiteral("no application opened %1").arg(address));
        if (self)
            GXCommon::showLinkFailure(self->m_dropView ? self->m_dropView->window() : nullptr, address);
    };
    // A false result is reported right here; the same callback is also handed to openLink() for
    // its own use.
    if (!RVWindowEnvironment::shared().openLink(address, tell))
        tell();
}

void RVOpenImageController::configureController()
{
    // Loading the view leads back into this method through viewDidLoad(), so the outer call
    // returns to avoid configuring twice. This relies on isViewLoaded() being true by the time of
    // the nested call.
    if (!isViewLoaded()) {
        view();   // viewDidLoad configures
        return;
    }
    setHyperlink(m_appProductButton, QStringLiteral("RVLoadImageAppProduct"));
    setHyperlink(m_appNewsButton, QStringLiteral("RVLoadImageWhatsNew"));
    setHyperlink(m_appGuideButton, QStringLiteral("RVLoadImageUserGuide"));
    setHyperlink(m_appPresetsButton, QStringLiteral("RVLoadImageMorePresets"));

    const QVariantMap info = RVBundle::infoDictionary();
    m_copyrightLabel->setStringValue(info.value(QStringLiteral("NSHumanReadableCopyright")).toString());
    QString format = RVSLocalization::localizedStringForKey(QStringLiteral("version %@ (%@)"));
    // Replacing the first %@ lets the next search find the second one, so "version %@ (%@)"
    // becomes "version %1 (%2)". With 1.2 and 34 the label reads "version 1.2 (34)". Every
    // translation must keep both placeholders, with the version before the build.
    format.replace(format.indexOf(QStringLiteral("%@")), 2, QStringLiteral("%1"));
    format.replace(format.indexOf(QStringLiteral("%@")), 2, QStringLiteral("%2"));
    m_versionLabel->setText(format.arg(info.value(QStringLiteral("CFBundleShortVersionString")).toString(),
                                       info.value(QStringLiteral("CFBundleVersion")).toString()));

    // loadSampleImages() leaves the button disabled after a successful start, so configuring the
    // screen again is what makes it usable once more.
    m_loadSampleImagesButton->setEnabled(true);
    const auto document = RVWindowDocument(mainModel());
    // Without a document the condition is false and the button stays visible.
    m_batchProcessingButton->setHidden(document && document->hiddenMark(kBatchProcessingMark));
}

void RVOpenImageController::loadDocument()
{
    RVWindowEnvironment::shared().fireUsageEvent(QStringLiteral("openImageInRAWUndefined"));
    RVWindowEnvironment::shared().openDocument();
}

QStringList RVOpenImageController::sampleImagePaths(const QString& folder)
{
    QStringList paths;
    const QDir dir(folder);
    // Subfolders are left out and names are sorted, which gives a predictable order. A missing
    // folder simply produces an empty list, and loadSampleImages() handles that case.
    for (const QString& name : dir.entryList(QDir::Files | QDir::Readable, QDir::Name))
        paths << dir.filePath(name);
    return paths;
}

void RVOpenImageController::loadSampleImages()
{
    const auto document = RVWindowDocument(mainModel());
    const auto appState = document ? document->applicationState() : nullptr;
    // A click is ignored when no application state can be reached or a transition is already
    // running.
    if (!appState || appState->currentMode() == RVModeTransit)
        return;

    // Disabled before the transition is requested so that a second click cannot start another
    // load; both early exits below must therefore enable it again.
    m_loadSampleImagesButton->setEnabled(false);
    RVWindowEnvironment::shared().fireUsageEvent(QStringLiteral("openSampleImage"));
    const QString folder = GXCommon::sampleImageFolderPath();
    const QStringList paths = sampleImagePaths(folder);

    if (!appState->transitStart(RVModeHand)) {
        m_loadSampleImagesButton->setEnabled(true);
        return;
    }
    // The hold is created only after transitStart() has succeeded, so a refused start leaves
    // nothing to cancel.
    RVTransitHold hold(appState, RV_TRANSIT_TAG);
    if (paths.isEmpty()) {
        // Nothing would ever take the transition on: call it off and stay on this screen.
        RV_LOG_ERROR(QStringLiteral("no sample images to open in \"%1\"").arg(folder));
        appState->transitCancel();
        hold.release();
        m_loadSampleImagesButton->setEnabled(true);
        return;
    }
    // Moving the hold passes responsibility for the transition to the opening of the files, and
    // the local one must not be used afterwards. The list is known to hold at least one path here.
    RVWindowEnvironment::shared().openFiles(paths, std::move(hold));
}

void RVOpenImageController::showBatchProcessing()
{
    RVWindowEnvironment::shared().showBatchProcessing();
}

// The last URL alone decides for the whole drop. For "PHOTO.JPG" the suffix becomes "jpg", which
// is then looked for in the extensions of each declared document type; that comparison is
// case-sensitive, so declared entries have to be lower case to match.
bool RVOpenImageController::acceptsDroppedURLs(const QList<QUrl>& urls, const QVariantMap& infoDictionary)
{
    if (urls.isEmpty())
        return false;
    const QString extension = QFileInfo(urls.last().path()).suffix().toLower();
    // This test comes before the declared types are read, so a package is refused even if the
    // dictionary lists its extension.
    if (extension.isEmpty() || extension == kPackageExtension)
        return false;
    // A dictionary without this key gives an empty list, the loop does not run and the drop is
    // refused.
    for (const QVariant& type : infoDictionary.value(QStringLiteral("CFBundleDocumentTypes")).toList()) {
        const QStringList declared = type.toMap().value(QStringLiteral("CFBundleTypeExtensions")).toStringList();
        if (declared.contains(extension))
            return true;
    }
    return false;
}

bool RVOpenImageController::openDragViewValidateURLs(RVSOpenDragView*, const QList<QUrl>& urls)
{
    return acceptsDroppedURLs(urls, m_info);
}

void RVOpenImageController::openDragView(RVSOpenDragView*, const QList<QUrl>& urls)
{
    QStringList paths;
    for (const QUrl& url : urls)
        paths << url.toLocalFile();
    // No transition has been started for a drop, so an empty hold is passed along with the paths,
    // which keep the order of the URLs.
    RVWindowEnvironment::shared().openFiles(paths, RVTransitHold());
}
