/*
 * Builds the search field and the controller that stands between it and a delegate. Typing reaches
 * the delegate through textChanged, while Return, Escape and the up and down arrows become command
 * names offered to it before the field handles the key. After a text notice the clear button's
 * visibility is brought up to date. loadView() has to run before viewDidLoad(), which connects the
 * widgets it creates. The delegate is a plain pointer that is not owned, so it must outlive the
 * controller or be null.
 */
#include "Common/Controls/RVSearchField.h"

#include "Common/Controls/RVButton.h"

#include "RVServices/RVSImageAdditions.h"
#include "RVServices/RVSLocalization.h"

#include <QAction>
#include <QHBoxLayout>
#include <QIcon>
#include <QKeyEvent>
#include <QPainter>
#include <QPixmap>

namespace {
// The search button's face: the image "search_icon" on a black square, or a drawn magnifier
// when the bundle has no such image.
QIcon searchIcon()
{
    constexpr int side = 16;
    QPixmap face(side, side);
    face.fill(Qt::black);
    QPainter painter(&face);
    painter.setRenderHint(QPainter::Antialiasing);
    const QImage named = properImageNamed(QStringLiteral("search_icon"));
    if (!named.isNull()) {
        painter.drawImage(QRect(0, 0, side, side), named);
    } else {
        painter.setPen(QPen(Qt::white, 1.6));
        painter.drawEllipse(QRectF(3, 3, 7, 7));
        painter.setPen(QPen(Qt::white, 2.0, Qt::SolidLine, Qt::RoundCap));
        painter.drawLine(QPointF(9.5, 9.5), QPointF(13, 13));
    }
    // Painting has to end before the pixmap is handed to the icon.
    painter.end();
    return QIcon(face);
}
} // namespace

RVSearchField::RVSearchField(QWidget* parent) : QLineEdit(parent)
{
    // The field's own clear button is not used: its controller has one.
    setClearButtonEnabled(false);
    m_searchButton = addAction(searchIcon(), QLineEdit::LeadingPosition);
    m_searchButton->setObjectName(QStringLiteral("searchButton"));
}

void RVSearchField::setPlaceholderString(const QString& placeholder)
{
    // Null and empty differ: an empty string replaces the stored placeholder, a null one keeps it.
    // Passing null after setLocalizePlaceholder() therefore applies the new setting to the same
    // text.
    if (!placeholder.isNull())
        m_placeholder = placeholder;
    setPlaceholderText(m_localize ? RVSLocalization::localizedStringForKey(m_placeholder, QString()) : m_placeholder);
}

RVSearchFieldController::RVSearchFieldController(RVSearchFieldControllerDelegate* delegate, QObject* parent)
    : RVBundleViewController(QStringLiteral("RVSearchFieldController"), {}, parent), m_delegate(delegate)
{
}

QWidget* RVSearchFieldController::loadView()
{
    auto* view = new QWidget;
    auto* layout = new QHBoxLayout(view);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setSpacing(2);
    m_field = new RVSearchField(view);
    m_clear = new RVButton(view);
    m_clear->setText(QStringLiteral("\u2715"));
    m_clear->setFixedSize(18, 18);
    layout->addWidget(m_field, 1);
    layout->addWidget(m_clear);
    return view;
}

void RVSearchFieldController::viewDidLoad()
{
    connect(m_field, &QLineEdit::textChanged, this, [this] { searchFieldTextDidChange(); });
    connect(m_clear, &QAbstractButton::clicked, this, [this] { clearSearchFieldButtonClicked(); });
    m_field->installEventFilter(this);
    validateClearSearchFieldButtonAnimated(false);
}

void RVSearchFieldController::validateClearSearchFieldButtonAnimated(bool)
{
    if (m_clear && m_field)
        m_clear->setVisible(!m_field->text().isEmpty());
}

void RVSearchFieldController::searchFieldTextDidChange()
{
    // The delegate goes first, so that the button is judged by the text it leaves behind.
    if (m_delegate)
        m_delegate->searchFieldTextDidChange(m_field);
    validateClearSearchFieldButtonAnimated(true);
}

void RVSearchFieldController::clearSearchFieldButtonClicked()
{
    // One notice for the clearing, whether or not the text was already empty.
    {
        // clear() would otherwise emit textChanged for a non-empty text, and the delegate would be
        // told twice. The blocker's scope ends before the explicit notice below.
        const QSignalBlocker block(m_field);
        m_field->clear();
    }
    searchFieldTextDidChange();
}

bool RVSearchFieldController::doCommandBySelector(const QString& command)
{
    return m_delegate && m_delegate->searchFieldDoCommandBySelector(m_field, command);
}

bool RVSearchFieldController::eventFilter(QObject* watched, QEvent* event)
{
    if (watched == m_field && event->type() == QEvent::KeyPress) {
        const int key = static_cast<QKeyEvent*>(event)->key();
        const QString command = (key == Qt::Key_Return || key == Qt::Key_Enter) ? QStringLiteral("insertNewline:")
            : key == Qt::Key_Escape                                            ? QStringLiteral("cancelOperation:")
            : key == Qt::Key_Up                                                ? QStringLiteral("moveUp:")
            : key == Qt::Key_Down                                              ? QStringLiteral("moveDown:")
                                                                               : QString();
        // A handled command swallows the key, so the field does not see it. Other keys, and
        // commands the delegate declines, go on to the base class's filter.
        if (!command.isEmpty() && doCommandBySelector(command))
            return true;
    }
    return RVBundleViewController::eventFilter(watched, event);
}
