#pragma once
// The texture overlay editor: the texture file (chosen in a file panel, copied into the edit's
// cache, shown as a thumbnail mirrored as the flips say), amount, zoom, keep-aspect-ratio and the
// two flips. Thumbnails are made one at a time off the main thread, at the size of the view.
#include "Controllers/RVCustomEffectViewController/RVCustomEffectViewController.h"
#include "Common/Controls/RVButton.h"
#include "Common/Controls/RVCorvaneSliderView.h"

#include <QHash>
#include <QImage>
#include <QPointer>
#include <QThreadPool>

#include <atomic>
#include <memory>

class QLabel;

class RVTextureEffectViewController : public RVCustomEffectViewController {
    Q_OBJECT
public:
    explicit RVTextureEffectViewController(QObject* parent = nullptr);
    ~RVTextureEffectViewController() override;

    void setViewModel(const std::shared_ptr<RVEffectViewModel>& viewModel) override;
    QSize preferredContentSize() override { return QSize(0, 147); }

    void configureView();
    void updateUI();
    void effectViewModelEffectParameterDidChange(RVEffectViewModel*, const QVariantMap& info) override;
    void effectViewModelEffectDidResetParams(RVEffectViewModel*) override { updateUI(); }

    void keepAspectRatioPressed(bool pushed);
    void flipHPressed(bool pushed);
    void flipVPressed(bool pushed);
    // Opens the file panel; a chosen file goes to chooseTextureFile().
    void onChooseTexture();
    // A texture file the user chose: checked first, then cached and stored. False when refused
    // (too small, unreadable, or not cachable); the previous texture stays.
    bool chooseTextureFile(const QString& path);
    void updateTextureImage();

    // The file a stored texture names (optional data types 4, 5 and 6), through the edit's cache.
    QString resolvedTexturePath() const;
    QImage shownThumbnail() const { return m_shown; }
    int64_t progressRequestsCount() const { return m_progressRequestsCount; }
    // Thumbnail work queued and not yet handed back.
    bool isUpdatingTexture() const { return m_pending.load() > 0; }
    // The thumbnail of a file at a longer side, mirrored as asked; exposed for the thumbnail cache.
    static QImage mirrored(const QImage& image, bool flipH, bool flipV);

protected:
    void viewDidLoad() override;

private:
    struct ThumbnailCache {
        QString lastPath;
        QImage cgPreview;
        std::atomic<int> reads{0};   // files decoded, for telling a reused thumbnail from a new one
    };

    RVEffectParameterPtr parameter(const QString& id) const { return m_parametersDictionary.value(id); }
    void writeSwitch(const QString& id, bool pushed);
    void showProgress();
    void hideProgress();
    void logControls();

    QPointer<RVCorvaneSliderView> m_amountSlider, m_zoomSlider;
    QPointer<RVButton> m_keepAspectRatioButton, m_flipHButton, m_flipVButton, m_chooseTextureButton;
    QPointer<QLabel> m_textureView, m_progress;
    QHash<QString, RVEffectParameterPtr> m_parametersDictionary;
    RVImageEffectPtr m_configuredEffect;
    int64_t m_progressRequestsCount = 0;
    QThreadPool m_updateTextureQueue;
    std::shared_ptr<std::atomic<int>> m_generation = std::make_shared<std::atomic<int>>(0);
    std::atomic<int> m_pending{0};
    std::shared_ptr<ThumbnailCache> m_cache = std::make_shared<ThumbnailCache>();
    QImage m_shown;

public:
    int thumbnailReads() const { return m_cache->reads.load(); }
};
