#pragma once
// The HDR merge screen (mode 200): the brackets sorted by exposure in a grid, the options bar, and
// Cancel and Create, which go to the main model as marks 109 and 108.
#include "Application/UserStories/HDRMerge/RVHDRProtocols.h"

#include "Common/Controllers/RVViewController.h"

#include "RVCore/Protocols/RVHDRSettingsProtocol.h"

#include <QHash>
#include <QLabel>
#include <QPointer>
#include <QPushButton>

#include <functional>
#include <memory>

class RVContainer;
class RVHDROptionsController;
class RVHDRPreviewController;
class RVQueMainModelProtocol;

class RVHDRMergeViewController : public RVViewController,
                                 public RVHDRPreviewControllerDelegate,
                                 public RVHDRUrlsByEvsProtocol {
    Q_OBJECT
public:
    // Starts sorting the URLs by exposure; the view is transparent until shown.
    RVHDRMergeViewController(const std::shared_ptr<RVMainModelProtocol>& mainModel, const QList<QUrl>& urls,
                             QObject* parent = nullptr);
    ~RVHDRMergeViewController() override;

    void hdrMergeControllerShow();
    void hdrMergeControllerHideWithCompletion(std::function<void()> completion);

    QList<QUrl> urls() const { return m_urls; }
    void setUrls(const QList<QUrl>& urls);
    std::shared_ptr<RVHDRSettingsProtocol> hdrSettingsModel();
    bool isSorted() const { return m_sorted; }

    // RVHDRPreviewControllerDelegate, RVHDRUrlsByEvsProtocol
    QList<QUrl> urlsForHDRPreviewController(RVHDRPreviewController*) const override { return m_urls; }
    void hdrPreviewControllerRemoveUrl(RVHDRPreviewController* controller, const QUrl& url) override;
    QVariant evForURL(const QUrl& url) const override;

    RVNotificationObserverList notificationObserversForMainModel() override;
    void onReaction(QPushButton* button);

    QLabel* headerLabel() const { return m_headerLabel; }
    QPushButton* createButton() const { return m_createButton; }
    QPushButton* cancelButton() const { return m_cancelButton; }
    RVHDRPreviewController* hdrPreviewController();
    RVHDROptionsController* hdrOptionsController();

    // Applies a sorting result (exposure order and values; empty: every image at 0 EV, order kept).
    void applySortResult(const QList<QUrl>& sorted, const QList<double>& evs);

signals:
    void exposuresSorted();

protected:
    QWidget* loadView() override;
    void viewDidLoad() override;

private:
    void sortURLsByEvsAndRefresh();
    void configureViews();

    QList<QUrl> m_urls;
    QHash<QUrl, double> m_urlsEVsDic;
    bool m_sorted = false;
    QPointer<QLabel> m_headerLabel;
    QPointer<RVContainer> m_previewCollectionContainer;
    QPointer<RVContainer> m_settingsContainer;
    QPointer<QPushButton> m_cancelButton;
    QPointer<QPushButton> m_createButton;
    QPointer<RVHDRPreviewController> m_hdrPreviewController;
    QPointer<RVHDROptionsController> m_hdrOptionsController;
};
