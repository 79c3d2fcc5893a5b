#pragma once
// The modal list of files that failed to open: one header row, expanded, with a row per file
// name below it; nothing can be selected. The caller runs it with exec(); closing or dismissing
// it ends the modal loop.
#include <QDialog>
#include <QPointer>
#include <QStringList>

#include <QTreeWidget>

class RVFileOpenResultsWindow : public QDialog {
    Q_OBJECT
public:
    explicit RVFileOpenResultsWindow(const QStringList& contentNames, QWidget* parent = nullptr);

    static QString fileOpenResultsListHeaderName();
    const QStringList& contentNames() const { return m_contentNames; }
    QTreeWidget* outlineView() const { return m_outlineView; }

    void closeWindow();
    void dismissController() { closeWindow(); }

protected:
    void closeEvent(QCloseEvent* event) override;

private:
    const QStringList m_contentNames;
    QPointer<QTreeWidget> m_outlineView;
};
