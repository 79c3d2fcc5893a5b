#include "Controllers/RVInfoViewController/RVInfoViewController.h"

#include "Application/Document/Model/RVDocument.h"
#include "Application/Protocols/RVDocumentNotification.h"

#include <QHBoxLayout>
#include <QLabel>
#include <QLocale>

#include <cmath>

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
    for (QWidget* w : std::initializer_list<QWidget*>{m_isoLabel, m_isoSeparator, m_focalLength, m_focalLengthSeparator,
                                                      m_apertureLabel, m_apertureSeparator})
        row->addWidget(w);
    row->addStretch(1);
    m_noEXIFLabel = label(view, QStringLiteral("noEXIFLabel"));
    m_noEXIFLabel->setText(tr("No EXIF information"));
    outer->addWidget(m_infoView, 1);
    outer->addWidget(m_noEXIFLabel, 1);
    m_noEXIFLabel->hide();
    m_infoView->hide();
    return view;
}

void RVInfoViewController::viewDidLoad()
{
    RVViewController::viewDidLoad();
    refreshFromViewModel();
}

void RVInfoViewController::setMainModel(const std::shared_ptr<RVMainModelProtocol>& model)
{
    RVViewController::setMainModel(model);
    const auto doc = std::dynamic_pointer_cast<RVDocument>(model);
    setViewModel(doc ? doc->imageProcessorWrapper() : nullptr);
}

RVNotificationObserverList RVInfoViewController::notificationObserversForMainModel()
{
    RVNotificationObserverList records = RVViewController::notificationObserversForMainModel();
    const auto doc = std::dynamic_pointer_cast<RVDocument>(mainModel());
    if (!doc)
        return records;
    records << RVNotificationObserver::instanceWithTarget(
        this,
        [this](const RVNotification&) {
            const auto d = std::dynamic_pointer_cast<RVDocument>(mainModel());
            setViewModel(d ? d->imageProcessorWrapper() : nullptr);
        },
        RVDocumentNotification::didChangeImageProcessorWrapper(), doc->notificationSender());
    return records;
}

void RVInfoViewController::setViewModel(const RVImageProcessorViewModelPtr& viewModel)
{
    if (!rebindModelListener(m_viewModel, viewModel, this))
        return;
    refreshFromViewModel();
}

void RVInfoViewController::didChangeExifInfo(RVImageProcessorViewModel* model)
{
    if (model == m_viewModel.get())
        refreshFromViewModel();
}

void RVInfoViewController::refreshFromViewModel()
{
    if (!isViewLoaded())
        return;
    if (m_viewModel && m_viewModel->hasExifInfo()) {
        const RVExifInfo info = m_viewModel->exifInfo();
        updateWithImageInfo(&info);
    } else {
        updateWithImageInfo(nullptr);
    }
}

void RVInfoViewController::updateWithImageInfo(const RVExifInfo* info)
{
    view();
    // The first value that is not negative says the image has information.
    const bool has = info && (info->isoSpeed >= 0 || info->fNumber >= 0 || info->focalLength >= 0);
    setupISO(has ? info : nullptr);
    setupFocalLength(has ? info : nullptr);
    setupAperture(has ? info : nullptr);
    m_noEXIFLabel->setVisible(!has);
    m_infoView->setVisible(true);
}

void RVInfoViewController::setupISO(const RVExifInfo* info)
{
    m_isoLabel->setText(info && info->isoSpeed > 0 ? QStringLiteral("ISO %1").arg(int(info->isoSpeed)) : QString());
    m_isoSeparator->setVisible(info != nullptr);
}

void RVInfoViewController::setupFocalLength(const RVExifInfo* info)
{
    if (!info || info->focalLength == 0) {
        m_focalLength->setText(QString());
        m_focalLengthSeparator->setVisible(false);
        return;
    }
    // At most one fraction digit, with the user's decimal separator.
    const double rounded = std::round(info->focalLength * 10) / 10;
    const QLocale locale;
    const QString number = rounded == std::floor(rounded) ? locale.toString(qlonglong(rounded))
                                                          : locale.toString(rounded, 'f', 1);
    m_focalLength->setText(info->focalLength > 0 ? QStringLiteral("%1mm").arg(number) : QString());
    m_focalLengthSeparator->setVisible(true);
}

void RVInfoViewController::setupAperture(const RVExifInfo* info)
{
    if (!info || info->fNumber == 0) {
        m_apertureLabel->setText(QString());
        m_apertureSeparator->setVisible(false);
        return;
    }
    const double f = info->fNumber;
    QString text;
    if (f > 0)
        text = f == std::floor(f) ? QString::asprintf("f/%.0f", f) : QString::asprintf("f/%.1f", f);
    m_apertureLabel->setText(text);
    m_apertureSeparator->setVisible(true);
}
