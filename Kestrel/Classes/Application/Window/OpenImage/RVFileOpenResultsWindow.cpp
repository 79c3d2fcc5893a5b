/*
 * Builds a dialog from a list of names once, in the constructor, and keeps its own copy of that
 * list. The OK button and a close event both end in closeWindow(), so either way the result is
 * Accepted.
 */
#include "OpenImage/RVFileOpenResultsWindow.h"

#include "RVServices/RVSLocalization.h"

#include <QCloseEvent>
#include <QDialogButtonBox>
#include <QHeaderView>
#include <QTreeWidget>
#include <QVBoxLayout>

RVFileOpenResultsWindow::RVFileOpenResultsWindow(const QStringList& contentNames, QWidget* parent)
    : QDialog(parent), m_contentNames(contentNames)
{
    setWindowTitle(RVSLocalization::localizedStringForKey(QStringLiteral("File Open Results")));
    setModal(true);
    resize(520, 300);

    m_outlineView = new QTreeWidget(this);
    m_outlineView->setHeaderHidden(true);
    m_outlineView->setColumnCount(1);
    m_outlineView->setSelectionMode(QAbstractItemView::NoSelection);
    m_outlineView->setFocusPolicy(Qt::NoFocus);

    auto* header = new QTreeWidgetItem(m_outlineView, {fileOpenResultsListHeaderName()});
    // Enabled is the only flag set, so the row is drawn normally but cannot be selected, edited or
    // dragged.
    header->setFlags(Qt::ItemIsEnabled);
    for (const QString& name : m_contentNames) {
        auto* row = new QTreeWidgetItem(header, {name});
        row->setFlags(Qt::ItemIsEnabled | Qt::ItemNeverHasChildren);
    }
    header->setExpanded(true);
    m_outlineView->header()->setSectionResizeMode(0, QHeaderView::ResizeToContents);

    auto* buttons = new QDialogButtonBox(QDialogButtonBox::Ok, this);
    connect(buttons, &QDialogButtonBox::accepted, this, &RVFileOpenResultsWindow::dismissController);

    auto* layout = new QVBoxLayout(this);
    layout->addWidget(m_outlineView);
    layout->addWidget(buttons);
}

QString RVFileOpenResultsWindow::fileOpenResultsListHeaderName()
{
    return RVSLocalization::localizedStringForKey(QStringLiteral(
        "The following files cannot be opened by Corvane. They may be damaged or be smaller than 50x50 pixels."));
}

void RVFileOpenResultsWindow::closeWindow()
{
    // Hiding already makes a running exec() loop quit; done() then sets the result before exec()
    // regains control, so its caller reads Accepted.
    hide();
    done(QDialog::Accepted);
}

void RVFileOpenResultsWindow::closeEvent(QCloseEvent* event)
{
    // This replaces QDialog's own handling, which would reject the dialog.
    closeWindow();
    event->accept();
}
