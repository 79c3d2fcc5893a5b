/*
 * Floats a panel beside the catalogue that describes the filter row passed to tune, and remembers
 * whether the user wants it. The panel is a child of the catalogue's window, not of the catalogue,
 * so the destructor deletes it by hand. The button's checked state, read from the user defaults at
 * construction, decides whether tune may show anything; toggling it stores the new state. tune
 * fills the labels and sizes the panel before placing it, because the position depends on the
 * final height.
 */
#include "Controllers/RVEffectSelection/RVFiltersCatalogTooltip.h"

#include "Common/Controls/RVButton.h"
#include "RVFoundation/RVLog.h"
#include "RVFoundation/RVUserDefaults.h"
#include "RVServices/RVSImageAdditions.h"
#include "RVServices/RVSLocalization.h"

#include <QLabel>
#include <QPixmap>
#include <QVBoxLayout>

#include <algorithm>

namespace {
// The bundle's preview image "<name>_after", else "<name>-after".
QPixmap previewFor(const QString& name)
{
    if (name.isEmpty())
        return {};
    for (const QString& delimiter : {QStringLiteral("_"), QStringLiteral("-")}) {
        const QImage image = properImageNamed(name + delimiter + QStringLiteral("after"));
        if (!image.isNull())
            return QPixmap::fromImage(image);
    }
    return {};
}
} // namespace

RVFiltersCatalogTooltip::RVFiltersCatalogTooltip(QWidget* catalogue, QObject* parent) : QObject(parent), m_catalogue(catalogue)
{
    m_button = new RVButton(catalogue);
    m_button->setObjectName(QStringLiteral("tooltipBtn"));
    m_button->setCheckable(true);
    m_button->setText(RVSLocalization::localizedStringForKey(QStringLiteral("Tooltips")));
    // Set before the connection below, so that restoring the stored choice does not run
    // switchTooltipsState and write the setting back.
    m_button->setChecked(tooltipsEnabled());
    connect(m_button, &QAbstractButton::toggled, this, [this](bool pushed) { switchTooltipsState(pushed); });

    // Beside the catalogue, in its window: it must not cover the rows it describes.
    QWidget* host = catalogue ? catalogue->window() : nullptr;
    m_container = new QWidget(host);
    m_container->setObjectName(QStringLiteral("tooltipContainer"));
    m_container->setAttribute(Qt::WA_StyledBackground);
    // The pointer passes through the panel, so where it overlaps the catalogue the row beneath
    // still receives the mouse.
    m_container->setAttribute(Qt::WA_TransparentForMouseEvents);
    m_container->setStyleSheet(QStringLiteral("#tooltipContainer { background: rgba(77, 77, 77, 242); border-radius: 6px; }"
                                              "QLabel { color: #d0d0d0; }"));
    m_container->setFixedWidth(kWidth);
    auto* column = new QVBoxLayout(m_container);
    column->setContentsMargins(10, 10, 10, 10);
    m_image = new QLabel(m_container);
    m_image->setObjectName(QStringLiteral("tooltipImageView"));
    m_title = new QLabel(m_container);
    m_title->setObjectName(QStringLiteral("tooltipTitleLabel"));
    m_description = new QLabel(m_container);
    m_description->setObjectName(QStringLiteral("tooltipDescField"));
    m_description->setWordWrap(true);
    column->addWidget(m_image);
    column->addWidget(m_title);
    column->addWidget(m_description);
    m_container->hide();
}

RVFiltersCatalogTooltip::~RVFiltersCatalogTooltip()
{
    // It lives in the window, not in the catalogue.
    delete m_container;
}

bool RVFiltersCatalogTooltip::tooltipsEnabled()
{
    const QVariant stored = RVUserDefaults::standard().value(kEnabledKey);
    // An invalid variant has to be tested first: toBool() alone would read a missing setting as
    // off.
    return !stored.isValid() || stored.toBool();
}

void RVFiltersCatalogTooltip::switchTooltipsState(bool pushed)
{
    RVUserDefaults::standard().setValue(kEnabledKey, pushed);
    // Turning off hides an open panel at once; turning on shows nothing until tune is next called
    // with a row.
    if (!pushed)
        tune(nullptr, std::nullopt);
}

int RVFiltersCatalogTooltip::tooltipTop(int viewHeight, int rowTop, int rowHeight, int tooltipHeight)
{
    // In a view 400 high, a row at 360 of height 24 and a tooltip of 120 give 360 + 12 - 60 = 312;
    // only 88 pixels remain below, so the top becomes 280. A row at 10 gives -38, which ends as 0.
    // A tooltip taller than the view also starts at 0 and runs past the bottom.
    int top = rowTop + rowHeight / 2 - tooltipHeight / 2;
    if (tooltipHeight > viewHeight - top)
        top = viewHeight - tooltipHeight;
    return std::max(0, top);
}

void RVFiltersCatalogTooltip::tune(QWidget* row, const std::optional<QVariantMap>& record)
{
    if (!m_container)
        return;
    // The code after the early return dereferences the record, the row and the catalogue, so each
    // must be tested here.
    const bool shown = m_button && m_button->isChecked() && row && row->isVisible() && record && m_catalogue
        && m_catalogue->isVisible();
    if (!shown) {
        m_container->hide();
        return;
    }
    m_title->setText(record->value(QStringLiteral("Name")).toString().toUpper());
    m_description->setText(record->value(QStringLiteral("InfoDescription")).toString());
    const QPixmap preview = previewFor(record->value(QStringLiteral("InfoImageName")).toString());
    // The 20 pixels are the layout's left and right margins of 10 each, which leaves a picture 200
    // wide.
    m_image->setPixmap(preview.isNull() ? QPixmap() : preview.scaledToWidth(kWidth - 20, Qt::SmoothTransformation));
    m_image->setVisible(!preview.isNull());
    // In the catalogue's window, which it may have joined after the tooltip was made.
    QWidget* host = m_catalogue->window();
    // setParent hides the widget, so the show() further down is needed even if the panel was
    // visible before.
    if (m_container->parentWidget() != host)
        m_container->setParent(host);
    // Text and picture have just changed; without this, the centring below would use the previous
    // record's height.
    m_container->adjustSize();
    const QPoint catalogueAt = host ? m_catalogue->mapTo(host, QPoint(0, 0)) : QPoint();
    // Measured in the catalogue's coordinates, as tooltipTop expects; mapTo requires the row to be
    // a descendant of the catalogue.
    const int rowTop = row->mapTo(m_catalogue, QPoint(0, 0)).y();
    const int top = tooltipTop(m_catalogue->height(), rowTop, row->height(), m_container->height());
    // Beside the catalogue on the side the window has room for: a catalogue at the window's left
    // edge has its tooltip over the canvas to its right.
    int x = catalogueAt.x() - kWidth - 4;
    // A catalogue at x 300 puts the panel at 76. One at x 0 and 260 wide gives -224, so the panel
    // goes to 264 in a window 1000 wide; in a window 400 wide it stops at 180 and overlaps the
    // catalogue.
    if (x < 0 && host)
        x = std::min(catalogueAt.x() + m_catalogue->width() + 4, host->width() - kWidth);
    m_container->move(x, catalogueAt.y() + top);
    m_container->show();
    m_container->raise();
    const auto box = [](const QWidget* w) {
        const QPoint at = w->mapToGlobal(QPoint());
        return QStringLiteral("[%1,%2 %3x%4]").arg(at.x()).arg(at.y()).arg(w->width()).arg(w->height());
    };
    QString line = QStringLiteral("catalogue tooltip: %1 %2").arg(m_title->text(), box(m_container));
    if (m_image->isVisible())
        line += QStringLiteral("; picture ") + box(m_image);
    RV_LOG_DEBUG(line);
}
