/*
 * Draws one preset row and runs the in-place editing of its name. The cell does not judge names
 * itself: Return, Enter, Escape or loss of focus leads to askToEnd(), and only when the delegate
 * agrees does the cell close the field and hand over the text through cellDidEndEditing(). Two
 * paths can end an edit, the key filter and the field's editingFinished signal, so m_ending keeps
 * one from running inside the other. The setters finish in update(), which brings the icon, delete
 * button and colours in line with the stored state.
 */
#include "RVCorvaneBatchOptionsPresetCellView.h"

#include "RVServices/RVSLocalization.h"

#include <QEnterEvent>
#include <QHBoxLayout>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QPainter>
#include <QPainterPath>
#include <QPointer>
#include <QTimer>
#include <QToolButton>

namespace {

const QColor kEditing(0xFF, 0xFF, 0xFF);
const QColor kSelected(0xFD, 0xB8, 0x41);
const QColor kPlain(0x91, 0x91, 0x91);
constexpr int kIconSize = 14;

// The row icons, drawn: an envelope, a globe and a clock face, in the row's text colour.
QPixmap iconPixmap(const QString& name, bool on)
{
    QPixmap pixmap(kIconSize, kIconSize);
    pixmap.fill(Qt::transparent);
    QPainter p(&pixmap);
    p.setRenderHint(QPainter::Antialiasing);
    p.setPen(QPen(on ? kSelected : kPlain, 1.2));
    const QRectF r(1.5, 2.5, kIconSize - 3, kIconSize - 5);
    if (name == QLatin1String("emailIcon")) {
        p.drawRect(r);
        // r is 11 by 9 from (1.5, 2.5), so its centre is (7, 7); the flap's point sits one lower,
        // at (7, 8).
        p.drawPolyline(QPolygonF{r.topLeft(), QPointF(r.center().x(), r.center().y() + 1), r.topRight()});
    } else if (name == QLatin1String("webIcon")) {
        const QRectF c(1.5, 1.5, kIconSize - 3, kIconSize - 3);
        p.drawEllipse(c);
        // Taking 30% of the 11-pixel width off each side leaves a 4.4-pixel-wide ellipse, the
        // globe's meridian.
        p.drawEllipse(c.adjusted(c.width() * 0.3, 0, -c.width() * 0.3, 0));
        p.drawLine(QPointF(c.left(), c.center().y()), QPointF(c.right(), c.center().y()));
    } else if (name == QLatin1String("last_used_icon")) {
        const QRectF c(1.5, 1.5, kIconSize - 3, kIconSize - 3);
        p.drawEllipse(c);
        p.drawPolyline(QPolygonF{QPointF(c.center().x(), c.top() + 3), c.center(), QPointF(c.right() - 3, c.center().y())});
    }
    return pixmap;
}

} // namespace

RVCorvaneBatchOptionsPresetCellView::RVCorvaneBatchOptionsPresetCellView(Type type, RVCorvaneBatchOptionsPresetCellViewDelegate* delegate,
                                                                         QWidget* parent)
    : QWidget(parent), m_type(type), m_delegate(delegate)
{
    auto* layout = new QHBoxLayout(this);
    layout->setContentsMargins(6, 0, 2, 0);
    layout->setSpacing(4);
    m_icon = new QLabel(this);
    m_icon->setFixedSize(kIconSize, kIconSize);
    layout->addWidget(m_icon);
    m_title = new QLineEdit(this);
    m_title->setObjectName(QStringLiteral("presetTitle"));
    m_title->setFrame(false);
    m_title->setReadOnly(true);
    m_title->setAttribute(Qt::WA_TransparentForMouseEvents);   // a click chooses the row
    // The filter gets the field's keys before the field does, so Return can be handled without
    // reaching the window.
    m_title->installEventFilter(this);
    layout->addWidget(m_title, 1);
    m_delete = new QToolButton(this);
    m_delete->setObjectName(QStringLiteral("presetDelete"));
    m_delete->setText(RVSLocalization::localizedStringForKey(QStringLiteral("Delete")));
    m_delete->setAutoRaise(true);
    m_delete->setFixedWidth(54);
    m_delete->hide();
    layout->addWidget(m_delete);
    connect(m_delete, &QToolButton::clicked, this, [this] {
        if (m_delegate)
            m_delegate->cellDidDelete(this);
    });
    // Typing after a refusal restores the full style sheet that highlightTitle() replaced.
    connect(m_title, &QLineEdit::textChanged, this, [this] { updateTextColour(); });
    connect(m_title, &QLineEdit::editingFinished, this, [this] {
        // Focus left the field: a refused name keeps it.
        if (!m_editing || m_ending)
            return;
        if (!askToEnd()) {
            QPointer<QLineEdit> field(m_title);
            // Focus is still moving when this signal arrives, so the field asks for it back once
            // the event loop runs again.
            QTimer::singleShot(0, this, [field] { if (field) field->setFocus(); });
            return;
        }
        m_ending = true;
        const QString text = m_title->text();
        setEditing(false);
        if (m_delegate)
            m_delegate->cellDidEndEditing(this, text);
        m_ending = false;
    });
    setMouseTracking(true);
    update();
}

QString RVCorvaneBatchOptionsPresetCellView::title() const { return m_title->text(); }

void RVCorvaneBatchOptionsPresetCellView::setTitle(const QString& title)
{
    m_title->setText(title);
    // A name wider than the row shows its beginning.
    m_title->setCursorPosition(0);
    update();
}

void RVCorvaneBatchOptionsPresetCellView::setIconName(const QString& name)
{
    m_iconName = name;
    update();
}

void RVCorvaneBatchOptionsPresetCellView::setSelected(bool selected)
{
    m_selected = selected;
    update();
}

void RVCorvaneBatchOptionsPresetCellView::setSelected(bool selected, bool editing)
{
    setSelected(selected);
    setEditing(editing);
}

void RVCorvaneBatchOptionsPresetCellView::setEditing(bool editing)
{
    // Only the switch into editing takes focus and selects the text; a repeated setEditing(true)
    // leaves a half-typed name as it is.
    const bool starting = editing && !m_editing;
    m_editing = editing;
    m_title->setReadOnly(!editing);
    // A row is chosen by a click anywhere on it, its name included, unless the name is edited.
    m_title->setAttribute(Qt::WA_TransparentForMouseEvents, !editing);
    m_title->setFrame(editing);
    if (starting) {
        m_cellDidAskEndEditing = false;
        m_title->setFocus();
        m_title->selectAll();
        QPointer<QLineEdit> field(m_title);
        // Focus is claimed again after 300 ms, unless the naming has ended by then and the field
        // is read-only.
        QTimer::singleShot(300, this, [field] {
            if (field && !field->isReadOnly()) {
                field->setFocus();
                field->selectAll();
            }
        });
    }
    update();
}

void RVCorvaneBatchOptionsPresetCellView::highlightTitle()
{
    m_title->setStyleSheet(QStringLiteral("color: %1;").arg(kEditing.name()));
    m_title->setFocus();
    m_title->selectAll();
}

bool RVCorvaneBatchOptionsPresetCellView::askToEnd()
{
    const bool ok = !m_delegate || m_delegate->cellShouldEndEditing(this, m_title->text());
    m_cellDidAskEndEditing = true;
    if (!ok)
        highlightTitle();
    return ok;
}

bool RVCorvaneBatchOptionsPresetCellView::eventFilter(QObject* watched, QEvent* event)
{
    if (watched == m_title && event->type() == QEvent::KeyPress && m_editing) {
        const int key = static_cast<QKeyEvent*>(event)->key();
        // Escape counts as Return: it keeps the typed name and does not bring back the old one.
        if (key == Qt::Key_Return || key == Qt::Key_Enter || key == Qt::Key_Escape) {
            // The name ends here, never the batch window (Return and Escape stay in the row).
            if (askToEnd()) {
                // Set before setEditing() and the delegate call, since either can move focus and
                // fire editingFinished for the same edit.
                m_ending = true;
                const QString text = m_title->text();
                setEditing(false);
                if (m_delegate)
                    m_delegate->cellDidEndEditing(this, text);
                m_ending = false;
            }
            // The key is swallowed after a refusal too; the field then stays open with its text
            // highlighted.
            return true;
        }
    }
    return QWidget::eventFilter(watched, event);
}

bool RVCorvaneBatchOptionsPresetCellView::deleteButtonAllowed() const
{
    // Without a delegate there is nobody to delete for; a built-in row, the delegate's mode 1 or a
    // name being edited also rule the button out.
    return m_delegate && m_delegate->currentBatchOptionsMode() != 1 && m_type == User && !m_editing && m_title->isReadOnly();
}

void RVCorvaneBatchOptionsPresetCellView::enterEvent(QEnterEvent* event)
{
    QWidget::enterEvent(event);
    m_hovered = true;
    m_delete->setVisible(deleteButtonAllowed());
    updateTextColour();
}

void RVCorvaneBatchOptionsPresetCellView::leaveEvent(QEvent* event)
{
    QWidget::leaveEvent(event);
    m_hovered = false;
    m_delete->hide();
    updateTextColour();
}

void RVCorvaneBatchOptionsPresetCellView::updateTextColour()
{
    // Editing outranks selection, and hovering only lightens a row that is neither: grey turns
    // white, the selected row keeps its colour.
    QColor colour = m_editing ? kEditing : m_selected ? kSelected : kPlain;
    if (m_hovered && !m_selected && !m_editing)
        colour = kEditing;
    m_title->setStyleSheet(QStringLiteral("QLineEdit { color: %1; background: %2; selection-color: #FFFFFF; selection-background-color: rgb(116, 152, 176); }")
                               .arg(colour.name(), m_editing ? QStringLiteral("#14181C") : QStringLiteral("transparent")));
}

// Hides QWidget::update(), so calls in this class refresh the child widgets instead of asking for
// a repaint. It can hide the delete button but never shows it; that is left to enterEvent().
void RVCorvaneBatchOptionsPresetCellView::update()
{
    m_icon->setVisible(!m_iconName.isEmpty());
    if (!m_iconName.isEmpty())
        m_icon->setPixmap(iconPixmap(m_iconName, m_selected));
    if (!deleteButtonAllowed())
        m_delete->hide();
    updateTextColour();
}
