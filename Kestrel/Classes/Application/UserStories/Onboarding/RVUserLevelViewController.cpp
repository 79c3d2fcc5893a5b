/*
 * Shows three level panels, animates them under the pointer and turns a click or an auto-complete
 * notification into one chosen level. The event filter gets resize, hover and release events of
 * the root, the slots and the panels; hover events set a target per panel, and the animations'
 * ticks turn it into progress, colours and geometry. Both ways of choosing end in
 * setSelectedUserLevel, which stops listening, stores the flag, applies the level and starts the
 * way out. When the document has no image, that way leads back here to open the sample images.
 */
#include "RVUserLevelViewController.h"

#include "RVCATextLabel.h"

#include "Application/Document/Model/RVDocument.h"
#include "Application/Document/Package/RVDocumentPackageFormat.h"
#include "Application/Protocols/RVDocumentNotification.h"
#include "Application/Protocols/RVTransitHold.h"
#include "Application/UserStories/Topbar/RVChromeGeometryLog.h"
#include "Application/Window/Support/RVWindowEnvironment.h"
#include "Common/Helpers/GXCommon.h"
#include "Common/Helpers/RVCommonHelper.h"
#include "Service/Protocols/RVTransitTag.h"
#include "Service/Protocols/RVAppStateProtocol.h"

#include "RVFoundation/RVLog.h"
#include "RVServices/RVSLocalization.h"

#include <QDir>
#include <QEvent>
#include <QFileInfo>
#include <QLabel>
#include <QMouseEvent>
#include <QVBoxLayout>
#include <QVariantAnimation>

#include <algorithm>

namespace {

const QColor kPanelNormal(40, 40, 54);
const QColor kPanelHovered(66, 65, 104);
const QColor kButtonNormal(71, 88, 129);
const QColor kButtonHovered(40, 139, 131);
// The unscaled size. Scaling always starts from this constant and not from the current geometry,
// so repeated resizes don't add up.
const QSize kBackgroundSize(780, 420);
constexpr int kHoverAnimationMs = 100;

struct LevelText {
    const char* title;
    const char* detail;
};
// Entry i describes level i + 1, so the order must match the Level enum. The details are used as
// localization keys, while the titles are shown as they stand.
const LevelText kLevels[3] = {
    {"Amateur", "The essentials: looks and a few adjustments."},
    {"Pro", "Looks, adjustments, layers and the histogram."},
    {"Super Pro", "Every panel and tool from the start."},
};

// A plain QWidget paints its palette's Window colour only with auto-fill on, so both are set
// together.
void fill(QWidget* widget, const QColor& color)
{
    QPalette palette = widget->palette();
    palette.setColor(QPalette::Window, color);
    widget->setPalette(palette);
    widget->setAutoFillBackground(true);
}

} // namespace

RVUserLevelViewController::RVUserLevelViewController(QObject* parent) : RVOnboardingViewController(parent) {}

RVUserLevelViewController::~RVUserLevelViewController() = default;

void RVUserLevelViewController::setMainModel(const std::shared_ptr<RVMainModelProtocol>& model)
{
    // The base must have the new model first, because observeAutoComplete finds the app state
    // through document().
    RVOnboardingViewController::setMainModel(model);
    observeAutoComplete();
}

// Ties the registration to the app state of the current model. Without a document or state the old
// registration is dropped, so the screen doesn't keep listening to a former model.
void RVUserLevelViewController::observeAutoComplete()
{
    const auto doc = document();
    const auto state = doc ? doc->appState() : nullptr;
    if (!state) {
        m_autoComplete = {};
        return;
    }
    QPointer<RVUserLevelViewController> self(this);
    // The app state is given as the sender, which limits the observer to notifications about this
    // document's state.
    m_autoComplete = RVNotificationCenter::defaultCenter().observe(
        kRVOnboardingAutoCompleteNotification, state.get(), [self](const RVNotification& notification) {
            if (self)
                self->autoComplete(notification);
        });
}

// Builds the widget tree once; everything below m_root is owned by it through Qt parents, and the
// members are QPointers that turn null when the tree goes. The background has no layout above it,
// so adjustOnboardingScale must place it.
QWidget* RVUserLevelViewController::loadView()
{
    m_root = new QWidget;
    m_root->setObjectName(QStringLiteral("userLevelScreen"));
    fill(m_root, QColor(24, 24, 30));
    m_root->installEventFilter(this);

    m_backgroundView = new QWidget(m_root);
    m_backgroundView->setObjectName(QStringLiteral("userLevelBackground"));
    m_backgroundView->resize(kBackgroundSize);
    auto* column = new QVBoxLayout(m_backgroundView);
    column->setContentsMargins(24, 24, 24, 24);
    column->setSpacing(18);
    auto* heading = new QLabel(RVSLocalization::localizedStringForKey(QStringLiteral("How much do you want to see at first?")), m_backgroundView);
    heading->setAlignment(Qt::AlignCenter);
    heading->setStyleSheet(QStringLiteral("color: white; font-size: 20px;"));
    column->addWidget(heading);
    auto* row = new QHBoxLayout;
    row->setSpacing(18);
    column->addLayout(row, 1);

    for (int i = 0; i < 3; ++i) {
        // The slot keeps the layout's place; the panel inside grows into it when hovered.
        auto* slot = new QWidget(m_backgroundView);
        slot->setObjectName(QStringLiteral("userLevelSlot%1").arg(i + 1));
        slot->installEventFilter(this);
        // The panel is in no layout. Its geometry comes from applyHoverProgress alone, first when
        // the slot gets its size; without the filter on the slot it would not follow the window.
        auto* panel = new QWidget(slot);
        panel->setObjectName(QStringLiteral("userLevel%1").arg(i + 1));
        panel->setAttribute(Qt::WA_Hover);
        panel->setCursor(Qt::PointingHandCursor);
        fill(panel, kPanelNormal);
        panel->installEventFilter(this);
        auto* inner = new QVBoxLayout(panel);
        inner->setContentsMargins(16, 16, 16, 16);
        auto* detail = new QLabel(RVSLocalization::localizedStringForKey(QString::fromLatin1(kLevels[i].detail)), panel);
        detail->setWordWrap(true);
        detail->setAlignment(Qt::AlignCenter);
        detail->setStyleSheet(QStringLiteral("color: #D0D0D8;"));
        // Mouse events over the text go to the panel beneath, where eventFilter handles hover and
        // clicks. The button label below gets the same attribute, so the whole panel acts as one
        // target.
        detail->setAttribute(Qt::WA_TransparentForMouseEvents);
        inner->addWidget(detail, 1);
        auto* button = new RVCATextLabel(panel);
        button->setTitle(QString::fromLatin1(kLevels[i].title));
        button->setTitleColor(Qt::white);
        button->setMinimumHeight(34);
        button->setAttribute(Qt::WA_TransparentForMouseEvents);
        fill(button, kButtonNormal);
        inner->addWidget(button);
        row->addWidget(slot, 1);
        m_levelViews[i] = panel;
        m_buttons[i] = button;
        // One animation per panel, owned by it, lets one panel fade out while the next fades in.
        // Each tick passes its value, 0 to 1, to applyHoverProgress.
        auto* animation = new QVariantAnimation(panel);
        animation->setDuration(kHoverAnimationMs);
        animation->setEasingCurve(QEasingCurve::OutQuad);
        connect(animation, &QVariantAnimation::valueChanged, this, [this, i](const QVariant& value) {
            applyHoverProgress(unsigned(i), value.toDouble());
        });
        m_hoverAnimations[i] = animation;
    }
    return m_root;
}

void RVUserLevelViewController::viewDidLoad()
{
    RVOnboardingViewController::viewDidLoad();
    adjustOnboardingScale();
}

QWidget* RVUserLevelViewController::levelView(unsigned level) const
{
    // Levels count from 1 and the array from 0: level 3 gives entry 2, while 0 and 4 give null.
    return level >= 1 && level <= 3 ? m_levelViews[level - 1].data() : nullptr;
}

QWidget* RVUserLevelViewController::backgroundView() const
{
    return m_backgroundView;
}

// Answers from the target and not the progress, so it is true as soon as the growth starts. The
// null check matters because a deleted panel leaves a null entry that a null argument would
// otherwise match.
bool RVUserLevelViewController::isHovered(QWidget* panel) const
{
    for (unsigned i = 0; i < 3; ++i)
        if (panel && m_levelViews[i] == panel)
            return m_hoverTargets[i];
    return false;
}

double RVUserLevelViewController::hoverProgress(unsigned level) const
{
    return level >= 1 && level <= 3 ? m_hoverProgress[level - 1] : 0;
}

// A slot of 206 by 206 gives scale 1 / 1.03 at progress 0, a panel of 200 by 200 at (3, 3); at
// progress 1 the scale is 1 and the panel covers the slot. Growth thus stays inside the slot and
// is never clipped by it.
QRect RVUserLevelViewController::panelFrame(const QSize& slot, double progress)
{
    // At rest the panel is the slot shrunk by the hover scale; hovered it fills the slot.
    const double scale = (1 + (kHoverScale - 1) * progress) / kHoverScale;
    const QSizeF size(slot.width() * scale, slot.height() * scale);
    const QPointF origin((slot.width() - size.width()) / 2, (slot.height() - size.height()) / 2);
    return QRectF(origin, size).toRect();
}

// Draws one panel at the given progress; called by the animation's ticks and, with the stored
// value, when the slot is resized.
void RVUserLevelViewController::applyHoverProgress(unsigned index, double progress)
{
    QWidget* panel = m_levelViews[index];
    if (!panel)
        return;
    // Kept so that a resize in mid-animation redraws at the same point and setHover can start from
    // it.
    m_hoverProgress[index] = progress;
    // Linear per channel: the panel's red goes from 40 to 66, so progress 0.5 gives 53.
    auto mix = [progress](const QColor& a, const QColor& b) {
        return QColor::fromRgbF(float(a.redF() + (b.redF() - a.redF()) * progress), float(a.greenF() + (b.greenF() - a.greenF()) * progress),
                                float(a.blueF() + (b.blueF() - a.blueF()) * progress));
    };
    fill(panel, mix(kPanelNormal, kPanelHovered));
    for (RVCATextLabel* button : m_buttons)
        if (button && button->parentWidget() == panel)
            fill(button, mix(kButtonNormal, kButtonHovered));
    if (panel->parentWidget())
        panel->setGeometry(panelFrame(panel->parentWidget()->size(), progress));
}

// Central handler for the root, the slots and the panels. Apart from an accepted click it only
// observes, and the event goes on to the base class.
bool RVUserLevelViewController::eventFilter(QObject* watched, QEvent* event)
{
    if (watched == m_root && (event->type() == QEvent::Resize || event->type() == QEvent::Show)) {
        adjustOnboardingScale();
        QPointer<RVUserLevelViewController> self(this);
        // Queued, so that the geometry is logged after the current resize or show event has been
        // handled and not in the middle of it.
        QMetaObject::invokeMethod(this, [self] {
            if (self)
                for (QWidget* panel : self->m_levelViews)
                    if (panel && panel->isVisible())
                        RVChromeGeometryLog::logControl(panel->objectName(), panel);
        }, Qt::QueuedConnection);
    }
    for (unsigned i = 0; i < 3; ++i) {
        QWidget* panel = m_levelViews[i];
        // Resizing the slot doesn't change the hover state, so the panel is only fitted again with
        // its current progress.
        if (panel && watched == panel->parentWidget() && event->type() == QEvent::Resize)
            applyHoverProgress(i, m_hoverProgress[i]);
        if (watched != panel)
            continue;
        switch (event->type()) {
        case QEvent::Enter:
        // A panel with WA_Hover gets both Enter and HoverEnter for one entry. The comparison with
        // m_hoveredView lets only the first act; the leave events below are paired in the same
        // way.
        case QEvent::HoverEnter:
            if (m_hoveredView != panel) {
                m_hoveredView = panel;
                // Going through the whole set also turns off the panel the pointer came from, even
                // if its leave event has not arrived yet.
                for (QWidget* other : m_levelViews)
                    setHover(other == panel, other);
            }
            break;
        case QEvent::Leave:
        case QEvent::HoverLeave:
            // A late leave from a panel that is no longer the hovered one is ignored, so it can't
            // switch off the panel just entered.
            if (m_hoveredView == panel) {
                m_hoveredView = nullptr;
                for (QWidget* other : m_levelViews)
                    setHover(false, other);
            }
            break;
        case QEvent::MouseButtonRelease:
            // A press alone chooses nothing; the release over the panel does.
            if (static_cast<QMouseEvent*>(event)->button() == Qt::LeftButton &&
                panel->rect().contains(static_cast<QMouseEvent*>(event)->position().toPoint())) {
                setSelectedUserLevel(i + 1);
                return true;
            }
            break;
        default: break;
        }
    }
    return RVOnboardingViewController::eventFilter(watched, event);
}

// Sets the target of one panel and restarts its animation. An unchanged target is skipped, so a
// repeated call doesn't restart a running animation. If the pointer leaves at progress 0.4, the
// panel goes from 0.4 back to 0, not from 1.
void RVUserLevelViewController::setHover(bool hover, QWidget* panel)
{
    for (unsigned i = 0; i < 3; ++i) {
        if (!panel || m_levelViews[i] != panel || m_hoverTargets[i] == hover)
            continue;
        m_hoverTargets[i] = hover;
        // From where the panel is now, so a quick pass over it reverses smoothly.
        QVariantAnimation* animation = m_hoverAnimations[i];
        animation->stop();
        animation->setStartValue(m_hoverProgress[i]);
        animation->setEndValue(hover ? 1.0 : 0.0);
        animation->start();
    }
}

// The smaller of the two ratios wins, so both sides fit. For a background of 780 by 420, an outer
// size of 390 by 420 gives 0.5, and 1560 by 840 gives 2 for both ratios, capped to 1. An empty
// background gives 1 and avoids dividing by zero.
double RVUserLevelViewController::onboardingScale(const QSizeF& outer, const QSizeF& background)
{
    if (background.width() <= 0 || background.height() <= 0)
        return 1;
    return std::min({outer.width() / background.width(), outer.height() / background.height(), 1.0});
}

// With a root of 390 by 420 the scale is 0.5 and the background becomes 390 by 210 at (0, 105).
// Only the geometry changes; fonts and margins keep their size, and the layout shares out what is
// left.
void RVUserLevelViewController::adjustOnboardingScale()
{
    if (!m_root || !m_backgroundView)
        return;
    // The panel shrinks to fit a small window and keeps its centre; it never grows.
    const double scale = std::max(0.0, onboardingScale(m_root->size(), kBackgroundSize));
    const QSize size(int(kBackgroundSize.width() * scale), int(kBackgroundSize.height() * scale));
    m_backgroundView->setGeometry(QRect(QPoint((m_root->width() - size.width()) / 2, (m_root->height() - size.height()) / 2), size));
}

// The single end point of the screen, for clicks and auto-completion alike. The order matters:
// listening stops before the way out opens anything, so an opening it starts can't choose a second
// time.
void RVUserLevelViewController::setSelectedUserLevel(unsigned level)
{
    m_autoComplete = {};   // the screen listens until a level is chosen
    storeOnboardingAlreadyShown();
    m_selectedUserLevel = level;
    if (m_root)
        m_root->hide();
    const auto doc = document();
    // The suffix is compared in lower case, so "Photo.CRVN" counts too. A flag already set by
    // autoComplete is kept, and an empty or non-local URL has no suffix and leaves it false.
    if (!m_documentFormat && doc)
        m_documentFormat = QFileInfo(doc->fileURL().toLocalFile()).suffix().toLower() == QLatin1String("crvn");
    // For a saved document the level is remembered in m_selectedUserLevel only; the app state and
    // its panels stay untouched.
    if (!m_documentFormat && doc) {
        if (const auto state = doc->appState()) {
            state->setUserLevel(level);
            state->adjustPanelsForUserLevels();
        }
    }
    startTransitFromOnboarding();
}

void RVUserLevelViewController::autoComplete(const RVNotification& notification)
{
    // Must be set before the level is chosen, since setSelectedUserLevel reads it to decide
    // whether to touch the panels. A missing type name reads as an empty string.
    if (notification.userInfo.value(QStringLiteral("typeName")).toString() == kDocumentType)
        m_documentFormat = true;
    setSelectedUserLevel(SuperPro);
}

// Both sides are lowered before comparing, so with "jpg" in the list "A.JPG" is found as well. A
// folder that doesn't exist lists nothing and gives an empty result.
QStringList RVUserLevelViewController::sampleImagePaths(const QString& folder)
{
    QStringList extensions;
    for (const QString& extension : RVCommonHelper::imageExtensions())
        extensions << extension.toLower();
    QStringList paths;
    const QDir dir(folder);
    for (const QFileInfo& entry : dir.entryInfoList(QDir::Files | QDir::Readable | QDir::NoDotAndDotDot, QDir::Name))
        if (!entry.isHidden() && extensions.contains(entry.suffix().toLower()))
            paths << entry.absoluteFilePath();
    return paths;
}

void RVUserLevelViewController::newUserTransitFromOnboarding()
{
    const auto doc = document();
    const auto state = doc ? doc->appState() : nullptr;
    if (!state)
        return;
    const QString folder = GXCommon::sampleImageFolderPath();
    const QStringList paths = sampleImagePaths(folder);
    // A refused start ends here, before a hold exists, so there is nothing to release.
    if (!state->transitStart(RVModeHand))
        return;
    // The start's hold goes with the files: the opening lets it go once the documents have taken
    // the transition on, or at once when nothing opens, so the window never stays in transit.
    RVTransitHold hold(state, RV_TRANSIT_TAG);
    if (paths.isEmpty()) {
        RV_LOG_ERROR(QStringLiteral("no sample images to open in \"%1\"").arg(folder));
        hold.release();
        return;
    }
    // The hold is moved, which hands the duty to release it to the opening; it must not be used
    // here afterwards.
    RVWindowEnvironment::shared().openFiles(paths, std::move(hold));
}
