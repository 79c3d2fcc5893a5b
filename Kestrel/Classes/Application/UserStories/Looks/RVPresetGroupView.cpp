/*
 * Keeps a small delete badge in the corner of a larger tool button and shows it while the pointer
 * is inside and a delete callback is set. The badge is a child made once in the constructor; enter
 * and leave events switch it, resize events move it, and its click passes through deleteGroup to
 * the callback. The tag and the callback form one state, so whoever lets the button stand for
 * another group sets both.
 */
#include "RVPresetGroupView.h"

#include "RVFoundation/RVLog.h"
#include "RVServices/RVSImageAdditions.h"
#include "RVServices/RVSLocalization.h"

#include <QEnterEvent>
#include <QIcon>

namespace {
constexpr int kBadgeSide = 11;
constexpr int kBadgeInset = 4;
} // namespace

RVPresetGroupView::RVPresetGroupView(QWidget* parent) : QToolButton(parent)
{
    m_deleteGroupButton = new QToolButton(this);
    m_deleteGroupButton->setObjectName(QStringLiteral("deleteGroupButton"));
    m_deleteGroupButton->setFixedSize(kBadgeSide, kBadgeSide);
    m_deleteGroupButton->setToolTip(RVSLocalization::localizedStringForKey(QStringLiteral("Remove Look Pack...")));
    const QImage normal = properImageNamed(QStringLiteral("delete_preset"));
    if (!normal.isNull()) {
        QIcon icon(QPixmap::fromImage(normal));
        const QImage pushed = properImageNamed(QStringLiteral("delete_preset_on"));
        if (!pushed.isNull())
            icon.addPixmap(QPixmap::fromImage(pushed), QIcon::Active);
        m_deleteGroupButton->setIcon(icon);
        m_deleteGroupButton->setIconSize(QSize(kBadgeSide, kBadgeSide));
        m_deleteGroupButton->setStyleSheet(QStringLiteral("QToolButton { border: none; padding: 0; }"));
    } else {
        // Without artwork a small red disc with a cross.
        m_deleteGroupButton->setText(QStringLiteral("×"));
        m_deleteGroupButton->setStyleSheet(QStringLiteral("QToolButton { color: white; background: #b33; border: none; border-radius: 5px;"
                                                          " padding: 0; font-size: 9px; } QToolButton:pressed { background: #e44; }"));
    }
    m_deleteGroupButton->hide();
    connect(m_deleteGroupButton, &QToolButton::clicked, this, &RVPresetGroupView::deleteGroup);
    placeBadge();
}

void RVPresetGroupView::setDeleteCallback(DeleteCallback callback)
{
    m_deleteCallback = std::move(callback);
    // Hidden here because leaveEvent skips a button without a callback: a badge showing at this
    // moment would otherwise stay.
    if (!m_deleteCallback)
        m_deleteGroupButton->hide();
}

void RVPresetGroupView::deleteGroup()
{
    // The tag is read at the click, so a setTag made after the callback was installed still
    // counts.
    if (m_deleteCallback)
        m_deleteCallback(m_tag);
}

void RVPresetGroupView::enterEvent(QEnterEvent* event)
{
    QToolButton::enterEvent(event);
    if (m_deleteCallback) {
        m_deleteGroupButton->show();
        m_deleteGroupButton->raise();
        RV_LOG_DEBUG(QStringLiteral("group button delete badge shown"));
    }
}

void RVPresetGroupView::leaveEvent(QEvent* event)
{
    QToolButton::leaveEvent(event);
    if (m_deleteCallback)
        m_deleteGroupButton->hide();
}

void RVPresetGroupView::resizeEvent(QResizeEvent* event)
{
    QToolButton::resizeEvent(event);
    placeBadge();
}

void RVPresetGroupView::placeBadge()
{
    // Counted from the right edge: at a width of 118 the badge starts at x = 118 - 4 - 11 = 103
    // and ends 4 pixels short of the edge.
    m_deleteGroupButton->move(width() - kBadgeInset - kBadgeSide, kBadgeInset);
}
