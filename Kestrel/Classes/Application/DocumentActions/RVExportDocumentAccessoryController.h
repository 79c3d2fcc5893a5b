#pragma once
// The save panel's options for a document package: the full history, the original resources and
// the form the other platform opens, with the package size they give. A click is remembered at
// once, in the document and in the user defaults the next panel starts from, also when the panel
// is then cancelled.
#include <QCheckBox>
#include <QLabel>
#include <QObject>
#include <QPointer>

#include <cstdint>
#include <functional>
#include <memory>

class QWidget;
class RVDocument;

class RVExportDocumentAccessoryController : public QObject {
    Q_OBJECT
public:
    explicit RVExportDocumentAccessoryController(const std::shared_ptr<RVDocument>& mainModel);
    RVExportDocumentAccessoryController(const std::shared_ptr<RVDocument>& mainModel, std::uint64_t launchMode);
    ~RVExportDocumentAccessoryController() override;

    // The accessory view, made on first use; the panel it is installed in owns it.
    QWidget* view();
    QCheckBox* fullHistoryCheckBox();
    QCheckBox* originalResourcesCheckBox();
    QCheckBox* winCompatibleCheckBox();
    QLabel* sizeLabel();

    bool saveFullHistory() const { return m_fullHistory; }
    bool winCompatible() const { return m_winCompatible; }
    // The original resources go into the package: always in plug-in mode (the host's file must
    // reopen on its own) and in the other platform's form.
    bool keepsOriginalResources() const { return m_keepOriginalResources || !canLeaveOutOriginalResources(); }
    bool canLeaveOutOriginalResources() const;

    // The choices as they stand: the document's needSaveFullHistory and deleteOrigResources, and
    // the "RVWinCompatibleDocumentKey" setting (the boxes write them when clicked as well).
    void applyToDocument();

signals:
    void estimatedSizeChanged(qint64 bytes);

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    void updateControls();
    void estimateSize();
    // Stores a box's choice in the document and in the user defaults, written out at once.
    void rememberFullHistory();
    void rememberOriginalResources();
    void rememberWinCompatible();
    // Where the boxes sit and what they show, for a session driven from outside.
    void logControls() const;
    // The thumbnail's JPEG length, once known; `done` may run later, on the main thread.
    void withThumbnailBytes(std::function<void(int64_t bytes)> done);
    // The bytes of the package's information file for the choices as they stand.
    qint64 infoFileBytes() const;
    void showEstimate(int64_t bytes);

    std::weak_ptr<RVDocument> m_document;
    std::uint64_t m_launchMode;
    bool m_fullHistory = false;
    bool m_keepOriginalResources = true;
    bool m_winCompatible = false;
    int m_estimate = 0;   // answers of an older estimate are dropped
    int64_t m_thumbnailBytes = -1;   // not encoded yet
    QSize m_thumbnailSize;           // of the encoded thumbnail, empty without one
    QPointer<QWidget> m_view;
    QPointer<QCheckBox> m_fullHistoryBox;
    QPointer<QCheckBox> m_originalResourcesBox;
    QPointer<QCheckBox> m_winCompatibleBox;
    QPointer<QLabel> m_sizeLabel;
};
