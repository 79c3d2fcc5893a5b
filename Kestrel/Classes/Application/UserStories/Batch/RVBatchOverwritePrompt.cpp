/*
 * Builds a warning dialog by hand, runs it and hands back the pressed button's value. The three
 * buttons share one click handler that stores its value in a local and accepts the dialog, and
 * that local becomes the return value. While the dialog is open, a delayed log line records where
 * the buttons landed on screen.
 */
#include "RVBatchOverwritePrompt.h"

#include "RVCorvaneBatchProcessingController.h"
#include "RVFoundation/RVLog.h"
#include "RVServices/RVSLocalization.h"

#include <QApplication>
#include <QCheckBox>
#include <QDialog>
#include <QHBoxLayout>
#include <QLabel>
#include <QPushButton>
#include <QStyle>
#include <QTimer>
#include <QVBoxLayout>

namespace {
QString tr_(const QString& key) { return RVSLocalization::localizedStringForKey(key, {}); }
} // namespace

std::int64_t RVBatchOverwritePrompt::ask(const QString& name, bool* applyToAll)
{
    QDialog box(QApplication::activeWindow());
    box.setObjectName(QStringLiteral("batchOverwritePrompt"));
    box.setWindowTitle(tr_(QStringLiteral("Batch Processing")));
    box.setWindowModality(Qt::WindowModal);
    auto* layout = new QVBoxLayout(&box);
    auto* top = new QHBoxLayout;
    auto* icon = new QLabel(&box);
    icon->setPixmap(box.style()->standardIcon(QStyle::SP_MessageBoxWarning).pixmap(40, 40));
    top->addWidget(icon, 0, Qt::AlignTop);
    // The name goes in after the lookup, so the key stays the same for every file and a
    // translation can put the name where its grammar needs it.
    auto* message = new QLabel(tr_(QStringLiteral("An item named \"%@\" already exists in this location. Do you want to replace it with the one you’re moving?"))
                                   .replace(QStringLiteral("%@"), name),
                               &box);
    message->setWordWrap(true);
    message->setMinimumWidth(360);
    top->addWidget(message, 1);
    layout->addLayout(top);
    auto* all = new QCheckBox(tr_(QStringLiteral("Apply to all")), &box);
    layout->addWidget(all);
    // The buttons in the order of their answers, whatever the desktop's own button order.
    auto* buttons = new QHBoxLayout;
    buttons->addStretch(1);
    // Escape or the window's close button rejects the dialog without touching this, so it stays
    // Stop.
    std::int64_t answer = RVBatchOverwriteStop;
    QList<QPushButton*> made;
    for (const auto& [title, value] : {std::pair{QStringLiteral("Replace"), RVBatchOverwriteReplace},
                                       std::pair{QStringLiteral("Stop"), RVBatchOverwriteStop},
                                       std::pair{QStringLiteral("Keep both"), RVBatchOverwriteKeepBoth}}) {
        auto* button = new QPushButton(tr_(title), &box);
        button->setObjectName(title);
        buttons->addWidget(button);
        made << button;
        // A copy for the handler to keep, because the loop's own binding is gone by the time a
        // click arrives.
        const std::int64_t v = value;
        QObject::connect(button, &QPushButton::clicked, &box, [&answer, &box, v] {
            answer = v;
            box.accept();
        });
    }
    made.first()->setDefault(true);
    layout->addLayout(buttons);
    RV_LOG_INFO(QStringLiteral("batch: asking about the existing \"%1\"").arg(name));
    // Runs inside exec's event loop, once the buttons have been laid out. The dialog is the
    // timer's context, so an answer within 300 ms drops the log line.
    QTimer::singleShot(300, &box, [&box, made] {
        QStringList boxes;
        for (QPushButton* b : made) {
            const QPoint at = b->mapToGlobal(QPoint(0, 0));
            boxes << QStringLiteral("%1 [%2,%3 %4x%5]").arg(b->text()).arg(at.x()).arg(at.y()).arg(b->width()).arg(b->height());
        }
        RV_LOG_INFO(QStringLiteral("batch: existing-file buttons: %1").arg(boxes.join(QStringLiteral("; "))));
    });
    // Blocks until the dialog closes, which keeps the handlers' references to the locals valid.
    // The tick is read however it closed, so closing with the box ticked gives Stop with
    // applyToAll true.
    box.exec();
    *applyToAll = all->isChecked();
    return answer;
}
