#pragma once
// The window at the end of a batch run: completed, completed with failures (its message says how
// many of the images failed) or canceled, a button that opens the output folder (when all outputs
// share one) and one that closes the window. The images that were not processed are listed by the
// progress page once this window is closed.
#include <QDialog>
#include <QStringList>

class QPushButton;

class RVBatchCompletionWindowController : public QDialog {
    Q_OBJECT
public:
    enum Type : unsigned { Completed = 0, Canceled = 1 };

    RVBatchCompletionWindowController(Type type, const QStringList& destinationPaths, int failedCount, int itemCount,
                                      QWidget* parent);

    // The message for a run of `itemCount` items of which `failedCount` failed.
    static QString messageText(Type type, int failedCount, int itemCount);

    // The one folder all outputs lie in; empty when they are spread over several, or there are none.
    static QString outputFolder(const QStringList& destinationPaths);
    QPushButton* showInFinderButton() const { return m_showInFinder; }

private:
    void onOkButton();
    void onShowInFinder();

    Type m_type;
    QStringList m_destinationPaths;
    QPushButton* m_showInFinder = nullptr;
};
