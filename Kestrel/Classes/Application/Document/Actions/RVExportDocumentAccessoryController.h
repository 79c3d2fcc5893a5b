#pragma once
// The save panel's options for a document package: the full history, the original resources and
// the form the other platform opens, with the package size they give. The choices reach the
// document (and the other-platform setting) only when the panel is confirmed.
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

    // The confirmed choices: the document's needSaveFullHistory and deleteOrigResources, and the
    // "RVWinCompatibleDocumentKey" setting.
    void applyToDocument();

signals:
    void estimatedSizeChanged(qint64 bytes);

private:
    void updateControls();
    void estimateSize();
    // The thumbnail's JPEG length, once known; `done` may run later, on the main thread.
    void withThumbnailBytes(std::function<void(int64_t bytes)> done);
    void showEstimate(int64_t bytes);

    std::weak_ptr<RVDocument> m_document;
    std::uint64_t m_launchMode;
    bool m_fullHistory = false;
    bool m_keepOriginalResources = true;
    bool m_winCompatible = false;
    int m_estimate = 0;   // answers of an older estimate are dropped
    int64_t m_thumbnailBytes = -1;   // not encoded yet
    QPointer<QWidget> m_view;
    QPointer<QCheckBox> m_fullHistoryBox;
    QPointer<QCheckBox> m_originalResourcesBox;
    QPointer<QCheckBox> m_winCompatibleBox;
    QPointer<QLabel> m_sizeLabel;
};
