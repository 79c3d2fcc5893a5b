#pragma once
// The options bar of the merge screen: the alignment switch and the button that opens the merge
// settings in a popover. Both edit one settings object.
#include "Application/UserStories/HDRMerge/RVHDRProtocols.h"

#include "Common/Controllers/RVViewController.h"

#include "RVCore/Protocols/RVHDRSettingsProtocol.h"

#include <QFrame>
#include <QPointer>
#include <QPushButton>

#include <memory>

class RVHDRMergeSettingsController;

class RVHDROptionsController : public RVViewController, public RVHDRUrlsByEvsProtocol {
    Q_OBJECT
public:
    static RVHDROptionsController* hdrOptionsControllerWithURLs(const QList<QUrl>& urls, QObject* parent);

    void setDelegate(RVHDRUrlsByEvsProtocol* delegate) { m_delegate = delegate; }
    QList<QUrl> urls() const { return m_urls; }
    void setUrls(const QList<QUrl>& urls);
    // Made on first use from the stored settings, with the middle bracket as reference.
    std::shared_ptr<RVHDRSettingsProtocol> hdrSettingsModel();
    void setHdrSettingsModel(std::shared_ptr<RVHDRSettingsProtocol> settings);
    QVariant evForURL(const QUrl& url) const override { return m_delegate ? m_delegate->evForURL(url) : QVariant(); }

    void onAlignmentButton(bool pushed);
    void onOptionButton();
    RVHDRMergeSettingsController* hdrSettingsController();
    QPushButton* alignmentButton() const { return m_alignmentButton; }
    QPushButton* optionsButton() const { return m_optionsButton; }
    bool isPopoverOpen() const { return m_popover != nullptr; }

protected:
    QWidget* loadView() override;
    void viewDidLoad() override;
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    explicit RVHDROptionsController(QObject* parent) : RVViewController(parent) {}
    void updateUI();
    void popoverClosed();

    RVHDRUrlsByEvsProtocol* m_delegate = nullptr;
    QList<QUrl> m_urls;
    std::shared_ptr<RVHDRSettingsProtocol> m_settings;
    QPointer<QPushButton> m_optionsButton;
    QPointer<QPushButton> m_alignmentButton;
    QPointer<QFrame> m_popover;
    QPointer<RVHDRMergeSettingsController> m_settingsController;
};
