/*
 * Shows four exposure values in a row and follows the view model that supplies them. A new main
 * model, a changed processor wrapper and changed EXIF data all end in refreshFromViewModel, which
 * passes the values or null to updateWithImageInfo. That sets the label texts first and then
 * derives from them which labels, separators and fallback text are visible, so an empty text is
 * the one sign of a missing value. Nothing is refreshed until the view is loaded.
 */
#include "Controllers/RVInfoViewController/RVInfoViewController.h"

#include "Application/Document/Model/RVDocumentProtocol.h"
#include "Application/Protocols/RVDocumentNotification.h"

#include <QHBoxLayout>
#include <QLabel>
#include <QLocale>

#include "RVFoundation/RVLog.h"

#include <cmath>
#include <iterator>
#include <utility>

namespace {
QWidget* separator(QWidget* parent, const QString& name)
{
    auto* line = new QWidget(parent);
    line->setObjectName(name);
    line->setFixedSize(1, 14);
    line->setAttribute(Qt::WA_StyledBackground);
    line->setStyleSheet(QStringLiteral("background: #4a525c;"));
    return line;
}

QLabel* label(QWidget* parent, const QString& name)
{
    auto* field = new QLabel(parent);
    field->setObjectName(name);
    field->setStyleSheet(QStringLiteral("color: #b8bec6;"));
    return field;
}
} // namespace

RVInfoViewController::RVInfoViewController(QObject* parent) : RVViewController(parent) {}

RVInfoViewController::~RVInfoViewController()
{
    // The view model is shared and may outlive this controller; it must not keep a listener that
    // is gone.
    if (m_viewModel)
        m_viewModel->removeListener(this);
}

QWidget* RVInfoViewController::loadView()
{
    auto* view = new QWidget;
    view->setObjectName(QStringLiteral("RVInfoViewController"));
    view->setAttribute(Qt::WA_StyledBackground);
    view->setStyleSheet(QStringLiteral("#RVInfoViewController { background: #1b1f25; }"));
    auto* outer = new QHBoxLayout(view);
    outer->setContentsMargins(10, 4, 10, 4);
    m_infoView = new QWidget(view);
    m_infoView->setObjectName(QStringLiteral("infoView"));
    auto* row = new QHBoxLayout(m_infoView);
    row->setContentsMargins(0, 0, 0, 0);
    m_isoLabel = label(m_infoView, QStringLiteral("isoLabel"));
    m_isoSeparator = separator(m_infoView, QStringLiteral("isoSeparator"));
    m_focalLength = label(m_infoView, QStringLiteral("focalLength"));
    m_focalLengthSeparator = separator(m_infoView, QStringLiteral("focalLengthSeparator"));
    m_apertureLabel = label(m_infoView, QStringLiteral("apertureLabel"));
    m_apertureSeparator = separator(m_infoView, QStringLiteral("apertureSeparator"));
    m_shutterSpeedLabel = label(m_infoView, QStringLiteral("shutterSpeedLabel"));
    // This order, left to right, is repeated in placeSeparators and shownText; a new value has to
    // be added to all three.
    for (QWidget* w : std::initializer_list<QWidget*>{m_isoLabel, m_isoSeparator, m_focalLength, m_focalLengthSeparator,
                                                      m_apertureLabel, m_apertureSeparator, m_shutterSpeedLabel})
        row->addWidget(w);
    row->addStretch(1);
    m_noEXIFLabel = label(view, QStringLiteral("noEXIFLabel"));
    m_noEXIFLabel->setText(tr("No EXIF information"));
    outer->addWidget(m_infoView, 1);
    outer->addWidget(m_noEXIFLabel, 1);
    // Both parts start hidden; the first updateWithImageInfo decides what shows.
    m_noEXIFLabel->hide();
    m_infoView->hide();
    return view;
}

void RVInfoViewController::viewDidLoad()
{
    RVViewController::viewDidLoad();
    // Fills the row from a view model that was set before the view existed, when the refresh was
    // skipped.
    refreshFromViewModel();
}

void RVInfoViewController::setMainModel(const std::shared_ptr<RVMainModelProtocol>& model)
{
    RVViewController::setMainModel(model);
    const auto doc = model;
    setViewModel(doc ? doc->imageProcessorWrapper() : nullptr);
}

RVNotificationObserverList RVInfoViewController::notificationObserversForMainModel()
{
    RVNotificationObserverList records = RVViewController::notificationObserversForMainModel();
    const auto doc = mainModel();
    if (!doc)
        return records;
    records << RVNotificationObserver::instanceWithTarget(
        this,
        [this](const RVNotification&) {
            // The model is read again when the notification comes. Capturing doc instead would let
            // the observer keep the document alive.
            const auto d = mainModel();
            setViewModel(d ? d->imageProcessorWrapper() : nullptr);
        },
        RVDocumentNotification::didChangeImageProcessorWrapper(), doc->notificationSender());
    return records;
}

void RVInfoViewController::setViewModel(const RVImageProcessorViewModelPtr& viewModel)
{
    // m_viewModel is assigned nowhere else in the class, so pointer and listener registration
    // change together, which the destructor relies on.
    if (!rebindModelListener(m_viewModel, viewModel, this))
        return;
    refreshFromViewModel();
}

void RVInfoViewController::didChangeExifInfo(RVImageProcessorViewModel* model)
{
    // A late call from a view model that has been replaced is ignored.
    if (model == m_viewModel.get())
        refreshFromViewModel();
}

void RVInfoViewController::refreshFromViewModel()
{
    // updateWithImageInfo calls view(), which would load the view; this check keeps a mere model
    // change from building it.
    if (!isViewLoaded())
        return;
    if (m_viewModel && m_viewModel->hasExifInfo()) {
        // The pointer passed on is to this local copy, so an override of updateWithImageInfo must
        // not keep it after the call.
        const RVExifInfo info = m_viewModel->exifInfo();
        updateWithImageInfo(&info);
    } else {
        updateWithImageInfo(nullptr);
    }
}

void RVInfoViewController::updateWithImageInfo(const RVExifInfo* info)
{
    // Makes sure the labels exist, since this method can be called from outside before the view is
    // loaded.
    view();
    setupISO(info);
    setupFocalLength(info);
    setupAperture(info);
    setupShutterSpeed(info);
    // Must follow the four setups, because it reads the texts they set.
    placeSeparators();
    // A value of 0 is no value: only what the row really shows counts as information.
    const bool has = !m_isoLabel->text().isEmpty() || !m_focalLength->text().isEmpty()
                     || !m_apertureLabel->text().isEmpty() || !m_shutterSpeedLabel->text().isEmpty();
    m_noEXIFLabel->setVisible(!has);
    // Stays shown even with no values; placeSeparators has then hidden everything inside it.
    m_infoView->setVisible(true);
    const auto doc = RVDocumentOf(mainModel());
    RV_LOG_DEBUG(QStringLiteral("image information of \"%1\": %2").arg(doc ? doc->originalImageName() : QString(), shownText()));
}

void RVInfoViewController::setupISO(const RVExifInfo* info)
{
    m_isoLabel->setText(info && info->isoSpeed > 0 ? QStringLiteral("ISO %1").arg(int(info->isoSpeed)) : QString());
}

void RVInfoViewController::setupFocalLength(const RVExifInfo* info)
{
    // Written as a negated test so that NaN counts as no value too; "<= 0" would let it through.
    if (!info || !(info->focalLength > 0)) {
        m_focalLength->setText(QString());
        return;
    }
    // At most one fraction digit, with the user's decimal separator.
    const double rounded = std::round(info->focalLength * 10) / 10;
    const QLocale locale;
    // The whole-number test uses the rounded value: 50.04 becomes 50 and reads "50mm", not
    // "50.0mm", while 4.31 reads "4.3mm" or "4,3mm" by locale.
    const QString number = rounded == std::floor(rounded) ? locale.toString(qlonglong(rounded))
                                                          : locale.toString(rounded, 'f', 1);
    m_focalLength->setText(QStringLiteral("%1mm").arg(number));
}

void RVInfoViewController::setupAperture(const RVExifInfo* info)
{
    // Null information becomes -1 and so shares the path of a missing value, which leaves the text
    // empty.
    const double f = info ? info->fNumber : -1;
    QString text;
    // 8 gives "f/8" and 2.8 gives "f/2.8". Unlike the focal length, asprintf writes a point in
    // every locale.
    if (f > 0)
        text = f == std::floor(f) ? QString::asprintf("f/%.0f", f) : QString::asprintf("f/%.1f", f);
    m_apertureLabel->setText(text);
}

void RVInfoViewController::setupShutterSpeed(const RVExifInfo* info)
{
    m_shutterSpeedLabel->setText(info ? shutterSpeedText(info->exposureTime) : QString());
}

QString RVInfoViewController::shutterSpeedText(double seconds)
{
    // Rejects zero, negative times, NaN and infinity, so the division below has a usable divisor.
    if (!(seconds > 0) || !std::isfinite(seconds))
        return {};
    // At most one fraction digit, with the user's decimal separator; whole numbers without one.
    const auto number = [](double value) {
        const double rounded = std::round(value * 10) / 10;
        const QLocale locale;
        return rounded == std::floor(rounded) ? locale.toString(qlonglong(rounded)) : locale.toString(rounded, 'f', 1);
    };
    if (seconds >= 1)
        return number(seconds) + QLatin1Char('s');
    // Fractions of a second as cameras name them: 1/250, 1/2.5.
    const double denominator = 1 / seconds;
    // From 10 up the denominator is a whole number without group separators: 0.0167 s gives 59.88
    // and "1/60s", 0.000125 s gives "1/8000s". Below 10 one digit is kept: 0.4 s gives "1/2.5s".
    return QStringLiteral("1/") + (denominator >= 10 ? QString::number(qlonglong(std::round(denominator))) : number(denominator))
           + QLatin1Char('s');
}

void RVInfoViewController::placeSeparators()
{
    // Each value is paired with the separator to its right; the last one has none.
    const std::pair<QLabel*, QWidget*> values[] = {{m_isoLabel, m_isoSeparator},
                                                   {m_focalLength, m_focalLengthSeparator},
                                                   {m_apertureLabel, m_apertureSeparator},
                                                   {m_shutterSpeedLabel, nullptr}};
    bool laterShown = false;
    // Walks from right to left because a separator depends on whether a later value is shown. With
    // only ISO and aperture set, the aperture's separator is hidden as nothing follows it, the
    // focal length's goes with its label, and the ISO's shows: "ISO 100 | f/8".
    for (auto it = std::rbegin(values); it != std::rend(values); ++it) {
        const bool shown = !it->first->text().isEmpty();
        it->first->setVisible(shown);
        if (it->second)
            it->second->setVisible(shown && laterShown);
        // Updated after the separator is placed, or a value would count as its own successor.
        laterShown = laterShown || shown;
    }
}

QString RVInfoViewController::shownText()
{
    view();
    // isHidden reads the widget's own flag. isVisible would be false for everything while the
    // window is not on screen.
    if (!m_noEXIFLabel->isHidden())
        return m_noEXIFLabel->text();
    QStringList parts;
    for (QWidget* w : std::initializer_list<QWidget*>{m_isoLabel, m_isoSeparator, m_focalLength, m_focalLengthSeparator,
                                                      m_apertureLabel, m_apertureSeparator, m_shutterSpeedLabel}) {
        if (w->isHidden())
            continue;
        // Separators are plain widgets, so the cast to QLabel fails for them and a bar is written.
        if (auto* text = qobject_cast<QLabel*>(w))
            parts << text->text();
        else
            parts << QStringLiteral("|");
    }
    return parts.join(QLatin1Char(' '));
}
