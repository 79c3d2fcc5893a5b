/*
 * Builds the dialog that ends a batch run and handles its two buttons. The constructor picks
 * message, icon and buttons from the run's type and failure count, and keeps the output paths for
 * the folder button. That button is enabled only if outputFolder finds one folder common to all
 * outputs, and its handler asks outputFolder again before it opens the file manager.
 */
#include "RVBatchCompletionWindowController.h"

#include "Common/Helpers/RVDesktopLaunch.h"

#include "Common/Classes/RVAnalyticsEvents/RVTrackUserAction.h"
#include "RVBatchUIColours.h"
#include "RVFoundation/RVLog.h"
#include "RVServices/RVSLocalization.h"

#include <QDesktopServices>
#include <QFileInfo>
#include <QHBoxLayout>
#include <QLabel>
#include <QPushButton>
#include <QStyle>
#include <QUrl>
#include <QVBoxLayout>

namespace {
QString tr_(const char* key) { return RVSLocalization::localizedStringForKey(QString::fromUtf8(key)); }
} // namespace

QString RVBatchCompletionWindowController::messageText(Type type, int failedCount, int itemCount)
{
    // The type is tested before the counts, so a canceled run says nothing of failures it had. A
    // type other than the two gets an empty message.
    if (type == Canceled)
        return tr_("Batch processing has been canceled");
    if (type != Completed)
        return {};
    if (failedCount <= 0)
        return tr_("Batch completed successfully");
    // A run with failures is no success, whatever the user chose at each failure.
    return tr_("Batch completed: %1 of %2 images failed").arg(failedCount).arg(itemCount);
}

RVBatchCompletionWindowController::RVBatchCompletionWindowController(Type type, const QStringList& destinationPaths,
                                                                     int failedCount, int itemCount, QWidget* parent)
    : QDialog(parent), m_type(type), m_destinationPaths(destinationPaths)
{
    setObjectName(QStringLiteral("batchCompletionWindow"));
    setWindowTitle(tr_("Batch Processing"));
    setWindowModality(Qt::WindowModal);
    RVBatchUIColours::fill(this, RVBatchUIColours::kBackground);
    auto* layout = new QVBoxLayout(this);
    auto* row = new QHBoxLayout;
    auto* icon = new QLabel(this);
    auto* message = new QLabel(this);
    message->setObjectName(QStringLiteral("completionTextfield"));
    message->setStyleSheet(QStringLiteral("font-size: 15px; font-weight: bold;"));
    message->setText(messageText(type, failedCount, itemCount));
    // Failures leave the type at Completed and change only the icon and the message.
    if (type == Completed)
        icon->setPixmap(style()->standardIcon(failedCount > 0 ? QStyle::SP_MessageBoxWarning : QStyle::SP_DialogApplyButton).pixmap(40, 40));
    else if (type == Canceled)
        icon->setPixmap(style()->standardIcon(QStyle::SP_DialogCancelButton).pixmap(40, 40));
    row->addWidget(icon);
    row->addWidget(message, 1);
    layout->addLayout(row);
    auto* buttons = new QHBoxLayout;
    buttons->addStretch(1);
    // A canceled run gets no folder button: m_showInFinder stays null, and callers of
    // showInFinderButton must expect that.
    if (type != Canceled) {
        m_showInFinder = new QPushButton(tr_("Show in Folder"), this);
        m_showInFinder->setEnabled(!outputFolder(destinationPaths).isEmpty());
        RV_LOG_INFO(QStringLiteral("batch: show in folder %1").arg(m_showInFinder->isEnabled() ? "on" : "off"));
        buttons->addWidget(m_showInFinder);
        connect(m_showInFinder, &QPushButton::clicked, this, &RVBatchCompletionWindowController::onShowInFinder);
    }
    auto* back = new QPushButton(QStringLiteral("Back to Corvane"), this);
    // Return presses this button.
    back->setDefault(true);
    buttons->addWidget(back);
    layout->addLayout(buttons);
    connect(back, &QPushButton::clicked, this, &RVBatchCompletionWindowController::onOkButton);
    setMinimumWidth(460);
    RV_LOG_INFO(QStringLiteral("batch: completion window, %1, %2 failed").arg(type == Completed ? "completed" : "canceled").arg(failedCount));
    RV_LOG_INFO(QStringLiteral("batch: completion message \"%1\"").arg(message->text()));
}

// Compares the folders as absolute path text, without resolving links. Outputs /a/1.jpg and
// /a/2.jpg give /a; adding /b/3.jpg gives an empty string at the first mismatch.
QString RVBatchCompletionWindowController::outputFolder(const QStringList& paths)
{
    QString folder;
    for (const QString& path : paths) {
        const QString f = QFileInfo(path).absolutePath();
        if (folder.isEmpty())
            folder = f;
        else if (f != folder)
            return {};
    }
    return folder;
}

void RVBatchCompletionWindowController::onOkButton()
{
    // The dialog is accepted first, then the event fires. It also fires for a run with failures,
    // but not for a canceled one, nor when the window is closed without this button.
    accept();
    if (m_type == Completed)
        RVGenericAction::batchProcessingProcessed().fire();
}

void RVBatchCompletionWindowController::onShowInFinder()
{
    const QString folder = outputFolder(m_destinationPaths);
    if (!folder.isEmpty())   // the first written file, selected in its folder
        RVDesktopLaunch::revealInFileManager(m_destinationPaths.isEmpty() ? folder : m_destinationPaths.first(), this);
}
