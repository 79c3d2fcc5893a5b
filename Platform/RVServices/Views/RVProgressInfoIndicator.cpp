/*
 * Shows a single progress badge as a child of the given view. A static guarded pointer holds it
 * and turns null both when hideProgress() deletes the badge and when the parent view is destroyed
 * with it. Showing again on the same view reuses the badge with a new title; another view gets a
 * new one.
 */
#include "RVServices/Views/RVProgressInfoIndicator.h"

#include "RVServices/Views/RVSSpinner.h"

#include <QHBoxLayout>
#include <QLabel>
#include <QPainter>

namespace {

class Badge : public QWidget {
public:
    explicit Badge(QWidget* parent) : QWidget(parent)
    {
        // Clicks on the badge reach the view below it.
        setAttribute(Qt::WA_TransparentForMouseEvents);
        auto* layout = new QHBoxLayout(this);
        layout->setContentsMargins(10, 4, 12, 4);
        layout->setSpacing(6);
        spinner = new RVSSpinner(this);
        spinner->setFixedSize(14, 14);
        label = new QLabel(this);
        QPalette palette = label->palette();
        palette.setColor(QPalette::WindowText, QColor(230, 230, 230));
        label->setPalette(palette);
        layout->addWidget(spinner);
        layout->addWidget(label);
    }
    void paintEvent(QPaintEvent*) override
    {
        QPainter painter(this);
        painter.setRenderHint(QPainter::Antialiasing);
        painter.setPen(Qt::NoPen);
        painter.setBrush(QColor(20, 20, 20, 200));
        // Half the height as radius gives fully round ends: a badge 22 high gets a radius of 11.
        painter.drawRoundedRect(QRectF(rect()), height() / 2.0, height() / 2.0);
    }
    RVSSpinner* spinner;
    QLabel* label;
};

QPointer<Badge>& badge()
{
    static QPointer<Badge> current;
    return current;
}

} // namespace

void RVProgressInfoIndicator::showProgressForView(QWidget* view, const QString& title)
{
    if (!view)
        return;
    QPointer<Badge>& current = badge();
    // Deleting the badge also nulls `current`, which leads to the creation below.
    if (current && current->parentWidget() != view)
        delete current.data();
    if (!current)
        current = new Badge(view);
    current->label->setText(title);
    // The size must follow the new title before the badge is centred: 120 wide in a view of 400,
    // it goes to x = 140.
    current->adjustSize();
    current->move((view->width() - current->width()) / 2, 12);
    current->show();
    current->raise();
    current->spinner->startAnimation();
}

void RVProgressInfoIndicator::hideProgress()
{
    if (QPointer<Badge>& current = badge(); current) {
        current->spinner->stopAnimation();
        delete current.data();
    }
}

bool RVProgressInfoIndicator::isShown()
{
    return !badge().isNull();
}

QWidget* RVProgressInfoIndicator::indicatorView()
{
    return badge().data();
}
