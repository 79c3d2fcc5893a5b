#pragma once
// The grid of the merge screen: one cell per bracket, sized so that all fit into the visible area
// without scrolling.
#include "Application/UserStories/HDRMerge/RVHDRFormatting.h"
#include "Application/UserStories/HDRMerge/RVHDRProtocols.h"

#include "Common/Controllers/RVViewController.h"

#include <QList>
#include <QPointer>

class RVHDRPreviewItem;

class RVHDRPreviewController : public RVViewController {
    Q_OBJECT
public:
    static constexpr double kItemHorizontalMargin = 6;
    static constexpr double kVerticalSpacing = 6;
    static constexpr double kThumbnailSide = 600;

    explicit RVHDRPreviewController(QObject* parent = nullptr);

    // The merge screen; it answers the URLs, their exposures and removals.
    void setDelegate(RVHDRPreviewControllerDelegate* delegate, RVHDRUrlsByEvsProtocol* evs)
    {
        m_delegate = delegate;
        m_evs = evs;
    }
    void reload() override;

    bool isRaw() const { return m_isRaw; }
    QList<QUrl> urls() const { return m_urls; }
    const QList<QPointer<RVHDRPreviewItem>>& items() const { return m_items; }
    RVHDRFormatting::GridFit lastFit() const { return m_fit; }
    void removeURL(const QUrl& url);
    QVariant evForURL(const QUrl& url) const;
    // Lays the cells out for the view's current size.
    void updateCellsParams();

protected:
    QWidget* loadView() override;
    void viewDidLoad() override;
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    RVHDRPreviewControllerDelegate* m_delegate = nullptr;
    RVHDRUrlsByEvsProtocol* m_evs = nullptr;
    bool m_isRaw = false;
    QList<QUrl> m_urls;
    QSizeF m_imageSize;
    RVHDRFormatting::GridFit m_fit;
    QList<QPointer<RVHDRPreviewItem>> m_items;
};
